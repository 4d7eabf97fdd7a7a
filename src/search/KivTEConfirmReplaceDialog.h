// The question asked at each match of a replace pass, placed beside the match. One exists at a
// time, for one pass.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    // The results of the four buttons.
    enum Answer { Cancel = QDialog::Rejected, Yes = 10, No, All };

    explicit TConfirmReplaceDialog(QWidget *owner = nullptr);
    ~TConfirmReplaceDialog() override;

    // Sets the question for the replacement text and moves the dialog beside the match: below
    // the match line (y1 to y2) unless that is in the lower third of the editor rectangle, then
    // above it; from x, kept inside the rectangle's right edge, or centred on a narrow rectangle.
    void PlaceNearMatch(const QRect &editorRect, int x, int y1, int y2, const QString &text);

    QLabel *Image1;
    QLabel *lblConfirmation;
    QPushButton *btnReplace;
    QPushButton *btnSkip;
    QPushButton *btnCancel;
    QPushButton *btnReplaceAll;
};

// The confirmation while a replace pass has one.
extern QPointer<TConfirmReplaceDialog> ConfirmReplaceDialog;

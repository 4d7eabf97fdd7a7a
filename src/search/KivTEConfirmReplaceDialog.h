// The question asked at each match of a replace pass, placed beside the match. One exists at a
// time, for one pass.
#pragma once

#include <QDialog>
#include <QMargins>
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
    // The rectangle is the dialog's own, frame included, so that the match line stays in view.
    void PlaceNearMatch(const QRect &editorRect, int x, int y1, int y2, const QString &text);
    // Where a dialog of `frameSize` (frame included) goes for a match.
    static QPoint placement(const QRect &editorRect, int x, int y1, int y2, QSize frameSize);

    QLabel *Image1;
    QLabel *lblConfirmation;
    QPushButton *btnReplace;
    QPushButton *btnSkip;
    QPushButton *btnCancel;
    QPushButton *btnReplaceAll;

protected:
    // Y, N and A answer without Alt, as in a message box.
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The window frame the desktop draws around the dialog; before the dialog has been shown,
    // that of the application's other windows.
    QMargins frameMargins() const;
    void place();

    QRect m_editorRect;
    int m_x = 0, m_y1 = 0, m_y2 = 0;
    QMargins m_placedWith;
    bool m_placing = false;
};

// The confirmation while a replace pass has one.
extern QPointer<TConfirmReplaceDialog> ConfirmReplaceDialog;

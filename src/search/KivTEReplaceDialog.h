// The replace dialog: the find dialog with a replacement text and its history below the search
// text.
#pragma once

#include "KivTESearchTextDialog.h"

class TTextReplaceDialog : public TTextSearchDialog
{
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget *owner);

    QString ReplaceText() const;
    void SetReplaceText(const QString &value);
    QString ReplaceTextHistory() const;
    void SetReplaceTextHistory(const QString &value);

    QLabel *Label2;
    QComboBox *cbReplaceText;

    void done(int result) override;
};

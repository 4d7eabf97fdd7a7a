// The replace dialog.
#include "KivTEReplaceDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

// Extends the find dialog with a second history combo for the replacement text, placed in row 1 of
// the grid whose row 0 holds the search text. The base constructor runs first, so the grid and
// cbSearchText already exist here. On OK, done() updates the replacement history and then lets the
// base class do the same for the search text and close.
TTextReplaceDialog::TTextReplaceDialog(QWidget *owner)
    : TTextSearchDialog(owner, QStringLiteral("TextReplaceDialog"))
{
    setWindowTitle(QStringLiteral("テキストの置換"));
    Label2 = new QLabel(QStringLiteral("置換文字列"), this);
    cbReplaceText = historyCombo(this, QStringLiteral("cbReplaceText"));
    cbReplaceText->setToolTip(QStringLiteral(
        "正規表現では \\0～\\9 と $0～$9 が一致したグループ、\\n が改行、\\t がタブ、"
        "\\\\ が \\、\\$ が $ になります"));
    Label2->setBuddy(cbReplaceText);
    textRows()->addWidget(Label2, 1, 0);
    textRows()->addWidget(cbReplaceText, 1, 1);
    setTabOrder(cbSearchText, cbReplaceText);
}

QString TTextReplaceDialog::ReplaceText() const
{
    return cbReplaceText->currentText();
}
void TTextReplaceDialog::SetReplaceText(const QString &value)
{
    cbReplaceText->setEditText(value);
}
QString TTextReplaceDialog::ReplaceTextHistory() const
{
    return history(cbReplaceText);
}
void TTextReplaceDialog::SetReplaceTextHistory(const QString &value)
{
    setHistory(cbReplaceText, value);
}

void TTextReplaceDialog::done(int result)
{
    // Cancelling leaves the history untouched.
    if (result == Accepted)
        moveTextToTop(cbReplaceText);
    TTextSearchDialog::done(result);
}

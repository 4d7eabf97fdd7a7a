// The replace confirmation.
#include "KivTEConfirmReplaceDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Builds a small fixed-size question dialog and places it near a match in the editor. Each button
// ends the dialog with its own answer code, which the caller gets as the dialog's result.
// PlaceNearMatch sets the text and position, and has to be called for each new match.
QPointer<TConfirmReplaceDialog> ConfirmReplaceDialog;

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(QStringLiteral("Confirm replace"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(328, 98);

    Image1 = new QLabel(this);
    Image1->setGeometry(16, 16, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setGeometry(60, 12, 241, 49);
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto button = [this](const QString &caption, int left, int answer) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(left, 66, 75, 25);
        // The answer is captured by value because the parameter is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return b;
    };
    btnReplace = button(QStringLiteral("はい(&Y)"), 8, Yes);
    btnSkip = button(QStringLiteral("いいえ(&N)"), 87, No);
    // Shares its code with QDialog::Rejected, so Escape and the close button also count as cancel.
    btnCancel = button(QStringLiteral("キャンセル"), 166, Cancel);
    btnReplaceAll = button(QStringLiteral("すべて(&A)"), 245, All);
    btnReplace->setDefault(true);
}

TConfirmReplaceDialog::~TConfirmReplaceDialog()
{
    // Clears the global only if it refers to this dialog, leaving one that points to another
    // untouched.
    if (ConfirmReplaceDialog == this)
        ConfirmReplaceDialog = nullptr;
}

// The dialog is a window of its own, so the rectangle and positions must be in screen coordinates.
void TConfirmReplaceDialog::PlaceNearMatch(const QRect &editorRect, int x, int y1, int y2,
                                           const QString &text)
{
    lblConfirmation->setText(QStringLiteral("この文字を \"%1\" に置き換えますか?").arg(text));
    const int w = width();
    const int h = height();
    const int editorWidth = editorRect.width();
    // QRect::right() would be one less than this edge.
    const int right = editorRect.x() + editorRect.width();
    int left;
    // With the width of 328, an editor at 100 that is 300 wide gives 86; one 800 wide with x at
    // 700 gives 572.
    if (editorWidth <= w)
        left = editorRect.x() - (w - editorWidth) / 2;
    else if (right < x + w)
        left = right - w;
    else
        left = x;
    const int lowerThird = editorRect.y() + qRound(editorRect.height() * 2 / 3.0);
    // For an editor at 100 that is 600 high the limit is 500: a match from 500 to 520 puts the
    // dialog at 398, one ending at 500 puts it at 504.
    const int top = y2 > lowerThird ? y1 - h - 4 : y2 + 4;
    move(left, top);
}

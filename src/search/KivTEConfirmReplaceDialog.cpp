// The replace confirmation.
#include "KivTEConfirmReplaceDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

// Asks about one match of a replace pass and hands back the answer as the dialog's result code:
// the buttons and the keys Y, N and A close it through done(). PlaceNearMatch stores the geometry
// of the match, and place() turns it into a position with the static placement(), using the frame
// margins known at that moment. The real frame may be known only after the window is shown, so
// moveEvent compares it with the margins last used and places the dialog again from the stored
// geometry.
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

    // The answer is captured by copy because the slot runs long after the constructor has
    // returned.
    auto button = [this](const QString &caption, int left, int answer) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(left, 66, 75, 25);
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return b;
    };
    btnReplace = button(QStringLiteral("はい(&Y)"), 8, Yes);
    btnSkip = button(QStringLiteral("いいえ(&N)"), 87, No);
    btnCancel = button(QStringLiteral("キャンセル"), 166, Cancel);
    btnReplaceAll = button(QStringLiteral("すべて(&A)"), 245, All);
    btnReplace->setDefault(true);
}

TConfirmReplaceDialog::~TConfirmReplaceDialog()
{
    // Reset here, the global is already null while the base classes are torn down. The test keeps
    // another instance from clearing it.
    if (ConfirmReplaceDialog == this)
        ConfirmReplaceDialog = nullptr;
}

void TConfirmReplaceDialog::PlaceNearMatch(const QRect &editorRect, int x, int y1, int y2,
                                           const QString &text)
{
    lblConfirmation->setText(QStringLiteral("この文字を \"%1\" に置き換えますか?").arg(text));
    m_editorRect = editorRect;
    m_x = x;
    m_y1 = y1;
    m_y2 = y2;
    place();
}

QPoint TConfirmReplaceDialog::placement(const QRect &editorRect, int x, int y1, int y2,
                                        QSize frameSize)
{
    const int w = frameSize.width();
    const int h = frameSize.height();
    const int editorWidth = editorRect.width();
    // Summed by hand because QRect::right() is x + width - 1.
    const int right = editorRect.x() + editorRect.width();
    int left;
    // With a frame 344 wide: an editor at x 100 and 200 wide gives 100 - 72 = 28; one 600 wide
    // ends at 700, so a match at x 500 is pulled back to 356.
    if (editorWidth <= w)
        left = editorRect.x() - (w - editorWidth) / 2;
    else if (right < x + w)
        left = right - w;
    else
        left = x;
    // An editor at y 100 and 600 high has its lower third from 500: a line ending at 510 puts the
    // dialog above, one ending at 300 puts it at 304.
    const int lowerThird = editorRect.y() + qRound(editorRect.height() * 2 / 3.0);
    const int top = y2 > lowerThird ? y1 - h - 4 : y2 + 4;
    return {left, top};
}

QMargins TConfirmReplaceDialog::frameMargins() const
{
    // Null margins mean "not known": a window that is hidden or has no native handle yet cannot
    // tell its frame.
    auto marginsOf = [](const QWidget *w) {
        return w && w->isVisible() && w->windowHandle() ? w->windowHandle()->frameMargins()
                                                        : QMargins();
    };
    QMargins own = marginsOf(this);
    if (!own.isNull())
        return own;
    for (const QWidget *w : {QApplication::activeWindow(), parentWidget()}) {
        const QMargins m = marginsOf(w ? w->window() : nullptr);
        if (!m.isNull())
            return m;
    }
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        const QMargins m = marginsOf(w);
        if (!m.isNull())
            return m;
    }
    return {};
}

void TConfirmReplaceDialog::place()
{
    // A visible dialog can get its move event inside move(); the flag keeps that event from
    // calling place() again.
    m_placing = true;
    m_placedWith = frameMargins();
    const QSize frame = size().grownBy(m_placedWith);
    move(placement(m_editorRect, m_x, m_y1, m_y2, frame));
    m_placing = false;
}

void TConfirmReplaceDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The desktop puts its frame around the dialog once it is shown; if it is not the frame
    // the dialog was placed for, place it again.
    if (!m_placing && isVisible() && !m_editorRect.isNull() && frameMargins() != m_placedWith)
        place();
}

void TConfirmReplaceDialog::keyPressEvent(QKeyEvent *event)
{
    // Shift is let through so that capitals answer too. Other keys go to QDialog, where Escape
    // rejects, which equals Cancel.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        switch (event->key()) {
        case Qt::Key_Y: done(Yes); return;
        case Qt::Key_N: done(No); return;
        case Qt::Key_A: done(All); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}

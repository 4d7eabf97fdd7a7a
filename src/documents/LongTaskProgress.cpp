// Progress for loading and saving large documents.
#include "LongTaskProgress.h"

#include "AppError.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// How often the windows get to paint while the work goes on.
constexpr qint64 kEventsEveryMs = 40;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// Keeps what the user types and clicks away from everything but the progress window while the
// work goes on. Esc cancels wherever it is pressed: the window manager may not yet have given
// the progress window the focus.
class InputGuard : public QObject
{
public:
    explicit InputGuard(const QPointer<QProgressDialog> &window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool activated = type == QEvent::WindowActivate;
        if (!activated && !isUserInput(type))
            return false;
        const QWidget *top = topLevelOf(watched);
        const bool shown = m_window && m_window->isVisible();
        if (activated) {
            // Another window of ours took the focus: the progress window takes it back.
            if (shown && top == watched && top != m_window && !isQuestion(top))
                m_window->activateWindow();
            return false;
        }
        if (isQuestion(top))
            return false;
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && shown
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_window->cancel();
            event->accept();
            return true;
        }
        if (top && top == m_window)
            return false;
        // A shortcut override taken here keeps the menus' shortcuts from running.
        event->accept();
        return true;
    }

private:
    static const QWidget *topLevelOf(QObject *watched)
    {
        if (auto *widget = qobject_cast<QWidget *>(watched))
            return widget->window();
        if (auto *window = qobject_cast<QWindow *>(watched))
            for (const QWidget *w : QApplication::topLevelWidgets())
                if (w->windowHandle() == window)
                    return w;
        return nullptr;
    }
    // A question the work itself asks: a modal window other than the progress window.
    bool isQuestion(const QWidget *top) const
    {
        return top && top != m_window && top->windowModality() != Qt::NonModal;
    }

    const QPointer<QProgressDialog> &m_window;
};

} // namespace

LongTaskProgress::LongTaskProgress(QWidget *owner, QString label, QString cancelled)
    : m_owner(owner)
    , m_label(std::move(label))
    , m_cancelled(std::move(cancelled))
{
    m_started.start();
    if (qApp)
        m_inputGuard = std::make_unique<InputGuard>(m_window);
}

LongTaskProgress::LongTaskProgress(TSynEdit *control, QString label, QString cancelled)
    : LongTaskProgress(static_cast<QWidget *>(control), std::move(label), std::move(cancelled))
{
    m_control = control;
    control->Lines()->SetProgressHandler([this](qint64 done, qint64 total) { step(done, total); });
}

LongTaskProgress::~LongTaskProgress()
{
    if (m_control)
        m_control->Lines()->SetProgressHandler({});
    m_inputGuard.reset();
    delete m_window.data();
}

QProgressDialog *LongTaskProgress::window() const
{
    return m_window;
}

void LongTaskProgress::step(qint64 done, qint64 total)
{
    const qint64 elapsed = m_started.elapsed();
    bool shownNow = false;
    if (!m_window && elapsed >= kShowAfterMs && done < total) {
        shownNow = true;
        m_window = new QProgressDialog(m_label, QString(), 0, 1000,
                                       m_owner ? m_owner->window() : nullptr);
        m_window->setWindowTitle(applicationTitle());
        // Only a click on it cancels: never Enter, nor Space with the focus on it.
        auto *cancel = new QPushButton(QStringLiteral("中止"), m_window);
        cancel->setAutoDefault(false);
        cancel->setDefault(false);
        cancel->setFocusPolicy(Qt::NoFocus);
        m_window->setCancelButton(cancel);
        // Nothing else takes input while the document is half there.
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setMinimumDuration(0);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        placeOverOwner();
        m_window->show();
        placeOverOwner(); // with the size it took on showing
        m_window->activateWindow();
    }
    if (m_window) {
        // A modal progress window handles the events itself whenever its value changes, so the
        // value moves only as often as the windows get to paint.
        if (shownNow || elapsed - m_lastEvents >= kEventsEveryMs) {
            m_lastEvents = elapsed;
            m_window->setValue(total > 0 ? int(done * 1000 / total) : 1000);
            QCoreApplication::processEvents();
        }
        if (m_window->wasCanceled())
            throw AppError(m_cancelled);
    } else if (elapsed - m_lastEvents >= kEventsEveryMs) {
        // Windows paint; what the user types waits until the document is there.
        m_lastEvents = elapsed;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void LongTaskProgress::placeOverOwner()
{
    // Over the window it works for, and wholly on that window's screen.
    m_window->adjustSize();
    const QWidget *owner = m_owner ? m_owner->window() : nullptr;
    const bool overOwner = owner && owner->isVisible();
    const QScreen *screen = overOwner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frameSize
        = m_window->isVisible() && m_window->frameGeometry() != m_window->geometry()
              ? m_window->frameGeometry().size()
              : m_window->size() + QSize(0, kTitleBarAllowance);
    QRect frame(QPoint(), frameSize);
    frame.moveCenter(overOwner ? owner->frameGeometry().center() : area.center());
    frame.moveLeft(
        qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width())));
    frame.moveTop(
        qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height())));
    m_window->move(frame.topLeft());
}

QString LongTaskProgress::loadingLabel(const QString &fileName)
{
    return QStringLiteral("%1 を読み込んでいます...").arg(fileName);
}

QString LongTaskProgress::loadCancelledMessage(const QString &fileName)
{
    return QStringLiteral("%1 の読み込みを中止しました").arg(fileName);
}

QString LongTaskProgress::savingLabel(const QString &fileName)
{
    return QStringLiteral("%1 を保存しています...").arg(fileName);
}

// The text says the file is unchanged, so it suits only a save that can still leave the target as
// it was.
QString LongTaskProgress::saveCancelledMessage(const QString &fileName)
{
    return QStringLiteral("%1 の保存を中止しました\r\n\r\nファイルは元のままです").arg(fileName);
}

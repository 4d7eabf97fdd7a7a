// Progress for loading and saving large documents.
#include "LongTaskProgress.h"

#include "KivError.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "UserPrompts.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

namespace {

// How often the windows get to paint while the work goes on.
constexpr qint64 kEventsEveryMs = 40;

} // namespace

LongTaskProgress::LongTaskProgress(QWidget *owner, QString label, QString cancelled)
    : m_owner(owner)
    , m_label(std::move(label))
    , m_cancelled(std::move(cancelled))
{
    // The delay before the window shows counts from here, so create the object right before the
    // work begins.
    m_started.start();
}

LongTaskProgress::LongTaskProgress(TSynEdit *control, QString label, QString cancelled)
    : LongTaskProgress(static_cast<QWidget *>(control), std::move(label), std::move(cancelled))
{
    m_control = control;
    control->Lines()->SetProgressHandler([this](qint64 done, qint64 total) { step(done, total); });
}

LongTaskProgress::~LongTaskProgress()
{
    // The handler captures this object, so it must be removed before the object goes, unless the
    // control has gone first.
    if (m_control)
        m_control->Lines()->SetProgressHandler({});
    // The owner's window may already have deleted its child; the pointer is then null and the
    // delete does nothing.
    delete m_window.data();
}

QProgressDialog *LongTaskProgress::window() const
{
    return m_window;
}

void LongTaskProgress::step(qint64 done, qint64 total)
{
    const qint64 elapsed = m_started.elapsed();
    // Work already complete gets no window, however long it took.
    if (!m_window && elapsed >= kShowAfterMs && done < total) {
        m_window = new QProgressDialog(m_label, QStringLiteral("中止"), 0, 1000,
                                       m_owner ? m_owner->window() : nullptr);
        m_window->setWindowTitle(applicationTitle());
        // Nothing else takes input while the document is half there.
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setMinimumDuration(0);
        // Without these two settings the dialog would reset and hide itself on reaching 1000.
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->show();
    }
    if (m_window) {
        // Scaled to thousandths so that large byte counts fit an int: 3,000,000 of 12,000,000
        // gives 250. A total of 0 counts as finished and avoids a division by zero.
        m_window->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        if (elapsed - m_lastEvents >= kEventsEveryMs) {
            m_lastEvents = elapsed;
            QCoreApplication::processEvents();
        }
        // Checked after the events are handled, so a press of the button takes effect in the same
        // step.
        if (m_window->wasCanceled())
            throw EKivError(m_cancelled);
    } else if (elapsed - m_lastEvents >= kEventsEveryMs) {
        // Windows paint; what the user types waits until the document is there.
        m_lastEvents = elapsed;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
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

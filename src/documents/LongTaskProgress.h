// Progress for loading and saving large documents: the windows keep painting while the work
// goes on, and work that takes longer than a moment shows a progress window whose "中止" button
// (or Esc) cancels it; nothing else does, Enter included. While the work goes on, nothing the
// user types or clicks reaches the document or the windows: before the progress window shows it
// waits until the work is done; once it shows, it is refused and the window keeps the focus.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;
class TSynEdit;

class LongTaskProgress
{
public:
    // `label` is shown in the progress window; `cancelled` is the message of the AppError
    // raised when the user cancels.
    LongTaskProgress(QWidget *owner, QString label, QString cancelled);
    // Reports the loads and saves of this control's text while it lives.
    LongTaskProgress(TSynEdit *control, QString label, QString cancelled);
    ~LongTaskProgress();
    LongTaskProgress(const LongTaskProgress &) = delete;
    LongTaskProgress &operator=(const LongTaskProgress &) = delete;

    // Reports the work done; raises AppError when the user has cancelled.
    void step(qint64 done, qint64 total);

    // The texts of loading and saving a file.
    static QString loadingLabel(const QString &fileName);
    static QString loadCancelledMessage(const QString &fileName);
    static QString savingLabel(const QString &fileName);
    static QString saveCancelledMessage(const QString &fileName);

    // How long work may run before the progress window shows.
    static constexpr int kShowAfterMs = 300;
    // The window once shown (tests press its button).
    QProgressDialog *window() const;

private:
    void placeOverOwner();
    // Room for the title bar that the window manager adds.
    static constexpr int kTitleBarAllowance = 30;

    QPointer<QWidget> m_owner;
    QPointer<TSynEdit> m_control;
    QString m_label;
    QString m_cancelled;
    QElapsedTimer m_started;
    qint64 m_lastEvents = 0;
    QPointer<QProgressDialog> m_window;
    std::unique_ptr<QObject> m_inputGuard;
};

// Scripted and recording stand-ins for the platform seams.
#include "TestDoubles.h"

#include "AppPaths.h"
#include "CodePages.h"
#include "RecoveryCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
// Answers prompts and file dialogs from queues that a test fills beforehand and records what the
// calls were given, so that no window waits for a user. The dialog functions record first and then
// take one answer through takeFront, which gives a fixed fallback once the queue is empty. The
// lifetime objects change state of the whole process, the settings folder and the file size limit,
// in their constructors and undo it in their destructors.
template <typename T> T takeFront(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T v = queue.front();
    queue.pop_front();
    return v;
}
} // namespace

MsgResult ScriptedUserPrompts::message(QWidget *, const QString &text, const QString &caption,
                                       MsgIcon icon, MsgButtons buttons, int)
{
    shown.append({text, caption, icon, buttons});
    // With no scripted answer the first button of the set counts as pressed: YesNoCancel gives
    // Yes, RetryCancel gives Retry, and a set not listed here gives Ok.
    MsgResult first = MsgResult::Ok;
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesCancel:
    case MsgButtons::YesNoCancel: first = MsgResult::Yes; break;
    case MsgButtons::RetryCancel: first = MsgResult::Retry; break;
    case MsgButtons::AbortRetryIgnore: first = MsgResult::Abort; break;
    default: break;
    }
    return takeFront(answers, first);
}

QStringList ScriptedFileDialogs::openFileNames(QWidget *, const QString &caption,
                                               const QString &dir, const QString &filter,
                                               int *filterIndex, bool)
{
    captions.append(caption);
    openDirs.append(dir);
    filters.append(filter);
    // Zero leaves the caller's own index alone. The value is not used up like a queued answer, so
    // it holds for later dialogs too.
    if (filterIndex && chosenFilterIndex)
        *filterIndex = chosenFilterIndex;
    return takeFront(openAnswers, QStringList());
}

QString ScriptedFileDialogs::saveFileName(QWidget *, const QString &caption,
                                          const QString &initialName, const QString &filter,
                                          int *filterIndex, const QString &)
{
    captions.append(caption);
    initialNames.append(initialName);
    filters.append(filter);
    if (filterIndex && chosenFilterIndex)
        *filterIndex = chosenFilterIndex;
    return takeFront(saveAnswers, QString());
}

QString ScriptedFileDialogs::saveFileName(QWidget *parent, const QString &caption,
                                          const QString &initialName, const QString &filter,
                                          int *filterIndex, const QString &defaultExt,
                                          QList<SaveChoice> &choices)
{
    // Copied before the loop below changes the indexes, so a test can see what was offered.
    presetChoices = choices;
    const QString answer
        = saveFileName(parent, caption, initialName, filter, filterIndex, defaultExt);
    // Answers are given by caption; the others stay as preset.
    for (SaveChoice &choice : choices) {
        const auto it = choiceAnswers.find(choice.caption);
        // The answer must equal an item's text exactly: indexOf gives -1 for a text that is not in
        // the list.
        if (it != choiceAnswers.end())
            choice.index = int(choice.items.indexOf(it->second));
    }
    return answer;
}

QString ScriptedFileDialogs::folder(QWidget *, const QString &caption, const QString &,
                                    const QString &)
{
    captions.append(caption);
    return takeFront(folderAnswers, QString());
}

TempSettingsDir::TempSettingsDir()
{
    AppPaths::setSettingsDir(m_dir.path());
}

TempSettingsDir::~TempSettingsDir()
{
    // Windows that went with modified text leave recovery copies beside the settings: the
    // worker finishes them before the folder is removed, or it would make the folder again.
    RecoveryCopies::instance().flush();
    // This runs before m_dir, a member, is destroyed and removes the folder, so the paths never
    // point into a removed one.
    AppPaths::setSettingsDir(QString());
}

void TempSettingsDir::writeSjis(const QString &name, const QString &text) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(CodePages::unicodeToSjis(text));
}

QString TempSettingsDir::readSjis(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? CodePages::sjisToDisplay(f.readAll()) : QString();
}

QString TempSettingsDir::writeBytes(const QString &name, const QByteArray &bytes) const
{
    return writeTestFile(file(name), bytes);
}

// The signal is ignored before the limit is lowered, because its default action ends the process.
// The earlier handler is kept for the destructor.
FileSizeLimit::FileSizeLimit(unsigned long bytes)
    : m_handler(std::signal(SIGXFSZ, SIG_IGN))
{
    struct rlimit limit
    {
    };
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_saved[0] = limit.rlim_cur;
    m_saved[1] = limit.rlim_max;
    // Only the soft limit is lowered: a process without privileges could not raise the hard limit
    // again afterwards.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "cannot limit the file size";
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit
    {
    };
    limit.rlim_cur = m_saved[0];
    limit.rlim_max = m_saved[1];
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The handler comes back after the limit, so that no write meets the low limit with the
    // default action in force.
    std::signal(SIGXFSZ, m_handler);
}

QString writeTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A short write counts as a failure too. ADD_FAILURE marks the test as failed but does not
    // stop it, so the path is returned in either case.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << qPrintable(path);
    return path;
}

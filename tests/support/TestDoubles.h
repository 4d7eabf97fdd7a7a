// Scripted and recording stand-ins for the platform seams, installed for one test's lifetime.
#pragma once

#include "FileDialogs.h"
#include "Shell.h"
#include "SoundPlayer.h"
#include "UserPrompts.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <map>

// Records every message and answers from a script (the first button's answer when empty).
class ScriptedUserPrompts : public UserPrompts
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
    };

    ScriptedUserPrompts() { UserPrompts::setInstance(this); }
    ~ScriptedUserPrompts() override { UserPrompts::setInstance(nullptr); }

    MsgResult message(QWidget *, const QString &text, const QString &caption, MsgIcon icon,
                      MsgButtons buttons, int) override;
    void beep(MsgIcon kind) override { beeps.append(kind); }

    std::deque<MsgResult> answers;
    QList<Shown> shown;
    QList<MsgIcon> beeps;
};

// Answers dialogs from scripted values.
class ScriptedFileDialogs : public FileDialogs
{
public:
    ScriptedFileDialogs() { FileDialogs::setInstance(this); }
    ~ScriptedFileDialogs() override { FileDialogs::setInstance(nullptr); }

    QStringList openFileNames(QWidget *, const QString &caption, const QString &,
                              const QString &filter, int *filterIndex, bool) override;
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &filter,
                         int *filterIndex, const QString &) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &initialName,
                         const QString &filter, int *filterIndex, const QString &defaultExt,
                         QList<SaveChoice> &choices) override;
    QString folder(QWidget *, const QString &caption, const QString &, const QString &) override;
    std::optional<QFont> font(QWidget *, const QFont &, const QString &, bool) override
    {
        return nextFont;
    }
    std::optional<QColor> color(QWidget *, const QColor &, const QString &) override
    {
        return nextColor;
    }
    bool printerSetup(QWidget *, QPrinter *) override { return printerSetupAnswer; }

    std::deque<QStringList> openAnswers; // an empty list: cancelled
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;
    std::optional<QFont> nextFont;
    std::optional<QColor> nextColor;
    bool printerSetupAnswer = false;
    int chosenFilterIndex = 0; // when non-zero, written back as the chosen filter
    QStringList captions;
    QStringList filters;
    QStringList initialNames;                 // of the save dialogs
    QStringList openDirs;                     // the folders the open dialogs started in
    QList<SaveChoice> presetChoices;          // as the last save dialog offered them
    std::map<QString, QString> choiceAnswers; // caption -> item chosen
};

class RecordingSoundPlayer : public SoundPlayer
{
public:
    RecordingSoundPlayer() { SoundPlayer::setInstance(this); }
    ~RecordingSoundPlayer() override { SoundPlayer::setInstance(nullptr); }
    void playAsync(const QString &waveFile) override { played.append(waveFile); }
    QStringList played;
};

class RecordingShell : public Shell
{
public:
    RecordingShell() { Shell::setInstance(this); }
    ~RecordingShell() override { Shell::setInstance(nullptr); }
    bool execute(const QString &verb, const QString &file, const QString &parameters,
                 const QString &) override
    {
        executed.append(verb + ' ' + file + ' ' + parameters);
        return true;
    }
    QIcon fileIcon(const QString &) override { return QIcon(); }
    // Records the program and its arguments, one list per start, and the folder it starts in.
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &directory) override
    {
        started.append(QStringList{program} + arguments);
        startedIn.append(directory);
        return startAnswer;
    }
    QStringList executed;
    QList<QStringList> started;
    QStringList startedIn;
    bool startAnswer = true;
};

// Writes the bytes as they are, making the file's folders first, and returns the path; a file
// that cannot be written fails the test.
QString writeTestFile(const QString &path, const QByteArray &bytes);

// While it lives, no file of this process may grow beyond `bytes`: a write past that fails with
// EFBIG (SIGXFSZ is ignored), as a full disk fails with ENOSPC.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long m_saved[2];
    void (*m_handler)(int);
};

// A temporary settings folder for one test; the settings paths point into it.
class TempSettingsDir
{
public:
    TempSettingsDir();
    ~TempSettingsDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes `text` as Shift-JIS (CR LF line ends are the caller's choice).
    void writeSjis(const QString &name, const QString &text) const;
    QString readSjis(const QString &name) const;
    // Writes the bytes as they are and returns the file's path.
    QString writeBytes(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};

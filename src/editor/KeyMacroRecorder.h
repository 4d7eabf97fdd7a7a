// Keystroke macros: records the key-map commands and the text a user enters on one editing
// control, plays them back on any control, and keeps them in a macro file of its own.
//
// The macro file is UTF-8 text. Its first line is "MivoEditor macro 1"; each further line is one
// step: "command " and the command's identifier (such as "ecDeleteLine"; ecGotoLine is followed
// by a blank and its place, "ecGotoLine 12:5"), or "text " and the
// text entered, with a backslash written "\\", a line feed "\n", a carriage return "\r", a tab
// "\t" and any other control character "\u" and four hex digits. Empty lines are ignored.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class TSynEdit;

class KeyMacroRecorder : public QObject
{
    Q_OBJECT
public:
    enum class State { Stopped, Recording, Playing, Paused };
    struct Step
    {
        int command = 0; // 0: `text` was entered; ecGotoLine: `text` is its place
        QString text;
        bool operator==(const Step &) const = default;
    };

    explicit KeyMacroRecorder(QObject *parent = nullptr);

    State state() const { return m_state; }
    bool hasMacro() const { return !m_steps.empty(); }
    const std::vector<Step> &steps() const { return m_steps; }
    TSynEdit *recordingOn() const { return m_editor; }

    // Starts a new recording on `editor`, dropping the macro held so far. It stops by itself
    // when the editor loses the focus to another window or control. Raises AppError while a
    // macro plays.
    void recordMacro(TSynEdit *editor);
    void stop();
    // While one lives, the focus leaving the recorded control for the dialog of a command the
    // recording takes in (go to line) does not end the recording.
    class DialogScope
    {
    public:
        explicit DialogScope(KeyMacroRecorder *recorder)
            : m_recorder(recorder)
        {
            ++m_recorder->m_dialogs;
        }
        ~DialogScope() { --m_recorder->m_dialogs; }
        DialogScope(const DialogScope &) = delete;
        DialogScope &operator=(const DialogScope &) = delete;

    private:
        KeyMacroRecorder *m_recorder;
    };

    // Recording pauses and goes on where it stopped.
    void pause();
    void resume();
    // Plays the macro on `editor` as one undo step. `progress` is told the steps done and their
    // number as it goes, and may raise AppError to stop it (what has played stays, as one undo
    // step). Raises AppError while recording.
    void playback(TSynEdit *editor, const std::function<void(qint64, qint64)> &progress = {});

    // The macro file's text, and its reading: AppError (naming what is wrong and the line)
    // for anything that is not a macro file; the macro held stays as it was.
    QByteArray toFileText() const;
    static std::vector<Step> parseFileText(const QByteArray &text);
    // Writes the macro file safely (the old file stays when writing fails).
    void saveToFile(const QString &fileName) const;
    void loadFromFile(const QString &fileName);

signals:
    void stateChanged(KeyMacroRecorder::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(State state);
    void record(int command, const QString &text);

    State m_state = State::Stopped;
    std::vector<Step> m_steps;
    QPointer<TSynEdit> m_editor;
    QMetaObject::Connection m_connection;
    int m_dialogs = 0; // live DialogScopes
};

// Recording, playing, saving and loading keystroke macros.
#include "KeyMacroRecorder.h"

#include "AppError.h"
#include "CarefulSave.h"
#include "EditorCommandNumbers.h"
#include "TSynEdit.h"

#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QIODevice>

namespace {

// Turns what an editor reports as processed into a list of steps, plays that list back, and reads
// and writes it as text. While recording, the editor's commandProcessed signal feeds record() and
// an event filter watches for the focus leaving. The state decides what is allowed: recording is
// refused during playback, and playback during a recording, paused or not. toFileText() and
// parseFileText() are a pair, so a change to the format or the escapes has to be made in both.
const QByteArray kHeader = "MivoEditor macro 1";
// A macro file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 16 << 20;

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// What a message quotes from a line: never so much that the message cannot be read.
QString quoted(const QString &text)
{
    constexpr qsizetype kShown = 40;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

// Returns the error instead of throwing it, so that callers write the throw themselves. The line
// number is filled in first, so a percent sign in `why` is not taken for a place marker.
AppError badLine(int line, const QString &why)
{
    return AppError(
        QStringLiteral("マクロファイルとして読めません (%1 行目: %2)").arg(line).arg(why));
}

QString unescaped(const QString &text, int line)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has nothing
        // to escape and is refused.
        if (++i >= text.size())
            throw badLine(line, QStringLiteral("\\ で終わっています"));
        switch (text[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            const QString hex = text.mid(i + 1, 4);
            bool ok = false;
            const ushort code = hex.toUShort(&ok, 16);
            if (hex.size() != 4 || !ok)
                throw badLine(line, QStringLiteral("\\u の後に16進4桁がありません"));
            out += QChar(code);
            // Stops on the last of the four digits; the loop's own increment then moves past it.
            i += 4;
            break;
        }
        default: throw badLine(line, QStringLiteral("不明なエスケープ \\%1").arg(text[i]));
        }
    }
    return out;
}

} // namespace

KeyMacroRecorder::KeyMacroRecorder(QObject *parent)
    : QObject(parent)
{}

void KeyMacroRecorder::setState(State state)
{
    // Listeners hear of real changes only. The new state is stored before the signal, so a slot
    // that asks state() gets it.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void KeyMacroRecorder::recordMacro(TSynEdit *editor)
{
    if (m_state == State::Playing)
        throw AppError(QStringLiteral("マクロの再生中は記録できません"));
    if (!editor)
        return;
    // Ends a recording still running, which takes the filter and the connection off its editor.
    // Without this a restart on the same editor would record each command twice.
    stop();
    m_steps.clear();
    m_editor = editor;
    m_connection = connect(editor, &TSynEdit::commandProcessed, this, &KeyMacroRecorder::record);
    editor->installEventFilter(this);
    // Comes last, so that listeners find recordingOn() already set.
    setState(State::Recording);
}

void KeyMacroRecorder::stop()
{
    if (m_state == State::Stopped)
        return;
    // The pointer is null when the recorded editor has been destroyed meanwhile.
    if (m_editor)
        m_editor->removeEventFilter(this);
    disconnect(m_connection);
    m_editor = nullptr;
    setState(State::Stopped);
}

// Only the state changes: the connection and the filter stay, so record() drops what arrives, and
// losing the focus still ends a paused recording.
void KeyMacroRecorder::pause()
{
    if (m_state == State::Recording)
        setState(State::Paused);
}

void KeyMacroRecorder::resume()
{
    if (m_state == State::Paused)
        setState(State::Recording);
}

// Typing "a" and then "b" gives one step {0, "ab"}; a command in between starts a new text step
// after it.
void KeyMacroRecorder::record(int command, const QString &text)
{
    if (m_state != State::Recording)
        return;
    // Text typed a key at a time is kept as one step.
    if (command == 0 && !m_steps.empty() && m_steps.back().command == 0)
        m_steps.back().text += text;
    else
        m_steps.push_back({command, text});
}

bool KeyMacroRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // A recording belongs to its control: it ends when the focus goes elsewhere, but not for a
    // menu that opens over it (such as the one that ends the recording), nor for the dialog of a
    // command it records.
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason && m_dialogs == 0)
            stop();
    }
    // The event is only watched, so the editor still receives it.
    return QObject::eventFilter(watched, event);
}

void KeyMacroRecorder::playback(TSynEdit *editor,
                                const std::function<void(qint64, qint64)> &progress)
{
    if (m_state == State::Recording || m_state == State::Paused)
        throw AppError(QStringLiteral("マクロの記録中は再生できません"));
    // A playback started from within a playback does nothing.
    if (!editor || m_state == State::Playing)
        return;
    setState(State::Playing);
    // Brings the state back to Stopped on each way out, also when `progress` or a command throws.
    // It is declared before `playing` and so destroyed after it: the playback scope on the editor
    // has closed when listeners hear of the stop.
    struct Done
    {
        KeyMacroRecorder *recorder;
        ~Done() { recorder->setState(State::Stopped); }
    } done{this};
    const std::vector<Step> steps = m_steps; // a step cannot change the macro it comes from
    const TSynEdit::macroPlayback playing(*editor);
    const qint64 total = qint64(steps.size());
    for (qint64 i = 0; i < total; ++i) {
        // Called before the step runs: three steps report 0, 1 and 2 of 3, and 3 of 3 is not
        // reported.
        if (progress)
            progress(i, total);
        editor->playCommand(steps[size_t(i)].command, steps[size_t(i)].text);
    }
}

// The argument follows the first blank after the identifier, which is where parseFileText() splits
// the line, so it may hold blanks itself.
QByteArray KeyMacroRecorder::toFileText() const
{
    QByteArray out = kHeader + '\n';
    for (const Step &step : m_steps) {
        if (step.command == 0)
            out += "text " + escaped(step.text).toUtf8() + '\n';
        else if (step.text.isEmpty())
            out += "command " + SynEditCommands::CommandToIdent(step.command).toUtf8() + '\n';
        else // a command with its argument, such as the place of ecGotoLine
            out += "command " + SynEditCommands::CommandToIdent(step.command).toUtf8() + ' '
                   + escaped(step.text).toUtf8() + '\n';
    }
    return out;
}

std::vector<KeyMacroRecorder::Step> KeyMacroRecorder::parseFileText(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    // Trimming lets a header line that ends in CR LF pass.
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        throw AppError(
            QStringLiteral("マクロファイルではありません (1 行目が \"%1\" ではありません)")
                .arg(QString::fromLatin1(kHeader)));
    std::vector<Step> steps;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const int number = int(i + 1);
        const QString decoded = QString::fromUtf8(line);
        // Invalid bytes decode to a replacement character, so encoding the text again gives
        // different bytes and shows them up.
        if (decoded.toUtf8() != line || decoded.contains(QChar(0)))
            throw badLine(number, QStringLiteral("UTF-8 の文字ではありません"));
        if (decoded.startsWith(QLatin1String("text "))) {
            steps.push_back({0, unescaped(decoded.mid(5), number)});
        } else if (decoded.startsWith(QLatin1String("command "))) {
            const QString rest = decoded.mid(8);
            // For "command ecGotoLine 12:5" the blank is at 10 in `rest`, which gives the
            // identifier "ecGotoLine" and the argument "12:5".
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            const QString ident = blank < 0 ? rest : rest.left(blank);
            int command = 0;
            // Command 0 is refused because a step with 0 means entered text.
            if (!SynEditCommands::IdentToCommand(ident, command) || command == 0)
                throw badLine(number, QStringLiteral("不明なコマンド %1").arg(quoted(ident)));
            QString argument = blank < 0 ? QString() : unescaped(rest.mid(blank + 1), number);
            int line = 0, column = 0;
            // The place is parsed only to check it; the step keeps the argument as text.
            if (command == ecGotoLine && !TSynEdit::parseLinePlace(argument, line, column))
                throw badLine(number, QStringLiteral("ecGotoLine の行番号がありません"));
            if (command != ecGotoLine && !argument.isEmpty())
                throw badLine(number, QStringLiteral("%1 は引数を取りません").arg(quoted(ident)));
            steps.push_back({command, argument});
        } else {
            throw badLine(number, QStringLiteral("text でも command でもありません"));
        }
    }
    return steps;
}

void KeyMacroRecorder::saveToFile(const QString &fileName) const
{
    CarefulSave file(fileName);
    file.device().write(toFileText());
    file.commit();
}

void KeyMacroRecorder::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("ファイル %1 を開けません (%2)").arg(fileName, file.errorString()));
    if (file.size() > kMaxFileSize)
        throw AppError(
            QStringLiteral("%1 はマクロファイルではありません (大きすぎます)").arg(fileName));
    std::vector<Step> steps;
    try {
        // The limit on the read holds even if the file has grown since its size was checked.
        steps = parseFileText(file.read(kMaxFileSize + 1));
    } catch (const AppError &e) {
        throw AppError(fileName + QStringLiteral(": ") + e.message());
    }
    // Reached only once the whole file has parsed, so a bad file leaves both a running recording
    // and the held macro alone.
    stop();
    m_steps = std::move(steps);
}

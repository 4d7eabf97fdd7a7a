// Keystroke macros: what a recording keeps, playing it on another control, the macro file and
// files that are not macro files, and the end of a recording when its control loses the focus.
#include "KeyMacroRecorder.h"
#include "AppError.h"
#include "EditorCommandNumbers.h"
#include "EditorFixture.h"
#include "TestDoubles.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Checks keystroke macros from recording to playback. Key clicks and input method commits sent to
// the fixture's editor become steps in the shared recorder, which the tests compare, play back on
// this or another control, and write to or read from a macro file in a temporary directory. A step
// pairs a command number with a text, and number 0 marks plain text. Order matters: recordMacro,
// then the input, then stop, because playback throws while a recording goes on.
class KeyMacroRecorderTest : public EditorFixture
{
protected:
    void commit(const QString &text)
    {
        // sendEvent delivers the event before it returns, so the event can live on the stack and
        // the text is in the editor when the next key is sent.
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(editor, &input);
    }
    // Types, enters a line break by its key, commits Japanese through the input method, selects
    // a character back and deletes the line before.
    void recordSample()
    {
        recorder.recordMacro(editor);
        QTest::keyClicks(editor, "ab");
        QTest::keyClick(editor, Qt::Key_Return);
        commit(QStringLiteral("日本語"));
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier); // delete line
        recorder.stop();
    }
    KeyMacroRecorder recorder;
    QTemporaryDir dir;
};

TEST_F(KeyMacroRecorderTest, RecordsCommandsAndTextAndPlaysThemOnAnotherControl)
{
    QSignalSpy states(&recorder, &KeyMacroRecorder::stateChanged);
    recordSample();
    // The two key clicks join into one text step, "ab", while the line break between them and the
    // Japanese text keeps that text in a step of its own. These commands carry an empty text
    // because they need no argument.
    const std::vector<KeyMacroRecorder::Step> expected = {{0, "ab"},
                                                          {ecLineBreak, ""},
                                                          {0, QStringLiteral("日本語")},
                                                          {ecSelLeft, ""},
                                                          {ecDeleteLine, ""}};
    EXPECT_EQ(recorder.steps(), expected);
    EXPECT_EQ(states.count(), 2); // recording, stopped
    const QString recorded = editor->text();

    TSynEdit other;
    recorder.playback(&other);
    EXPECT_EQ(other.text(), recorded);
    EXPECT_EQ(recorder.state(), KeyMacroRecorder::State::Stopped);
    EXPECT_TRUE(recorder.steps() == expected); // playing does not record
}

TEST_F(KeyMacroRecorderTest, APlaybackIsOneUndoStepAndATextStepOneInsertion)
{
    setText("12345\nxyz");
    // With group undo off, the single undo step checked below has to come from the playback and
    // not from the control joining neighbouring edits.
    editor->setOptions(editor->Options() & ~eoBit(eoGroupUndo));
    // Played from the start of "12345", the steps give "abc12345", then "abc12345日本" at the line's
    // end. The caret goes down, overwriting is switched on, and "OVER" replaces "xyz" from the
    // line's start, with its "R" added after the last replaced letter.
    writeTestFile(dir.filePath("m.mvm"),
                  "MivoEditor macro 1\ntext abc\ncommand ecLineEnd\ntext \xE6\x97\xA5\xE6\x9C\xAC\n"
                  "command ecDown\ncommand ecOverwriteMode\ncommand ecLineStart\ntext OVER\n");
    recorder.loadFromFile(dir.filePath("m.mvm"));
    int insertions = 0;
    // Scintilla reports SC_MOD_BEFOREINSERT once ahead of an insertion, so this counts insertions
    // and not characters: the nine characters of the three text steps must give 3.
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor, [&](int, int type) {
        if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT)
            ++insertions;
    });
    QSignalSpy changed(editor, &QsciScintilla::textChanged);
    recorder.playback(editor);
    // Overwriting stops at the end of the line.
    EXPECT_EQ(editor->text(), QStringLiteral("abc12345日本\nOVER"));
    EXPECT_EQ(insertions, 3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(editor->CanUndo());
    editor->undo();
    EXPECT_EQ(editor->text(), QStringLiteral("12345\nxyz"));
    EXPECT_FALSE(editor->CanUndo());
}

TEST_F(KeyMacroRecorderTest, AStoppedPlaybackKeepsWhatPlayedAsOneUndoStep)
{
    setText("");
    QByteArray file = "MivoEditor macro 1\n";
    for (int i = 0; i < 100; ++i)
        file += "text a\ncommand ecLineBreak\n";
    writeTestFile(dir.filePath("m.mvm"), file);
    recorder.loadFromFile(dir.filePath("m.mvm"));
    std::vector<qint64> reported;
    EXPECT_THROW(recorder.playback(editor,
                                   [&](qint64 done, qint64 total) {
                                       // The first report comes with 0 done, before a step has
                                       // played. Throwing at 10 is therefore the eleventh report,
                                       // with ten steps played: five times "a" and a line break.
                                       // The total is 200 because each of the 100 rounds writes
                                       // two steps.
                                       reported.push_back(done);
                                       EXPECT_EQ(total, 200);
                                       if (done == 10)
                                           throw AppError(QStringLiteral("stopped"));
                                   }),
                 AppError);
    EXPECT_EQ(reported.size(), 11u);
    // Carriage returns are taken out so that the comparison holds whether the control breaks lines
    // with CR LF or LF.
    EXPECT_EQ(editor->text().remove(QLatin1Char('\r')), QStringLiteral("a\na\na\na\na\n"));
    EXPECT_EQ(recorder.state(), KeyMacroRecorder::State::Stopped);
    // The exception must still close the undo step: if it did not cover the ten steps played, one
    // undo would leave some of them behind.
    editor->undo();
    EXPECT_EQ(editor->text(), QString());
}

TEST_F(KeyMacroRecorderTest, TheMacroFileReadsBackWhatWasWritten)
{
    recordSample();
    recorder.saveToFile(dir.filePath("m.mvm"));
    QFile file(dir.filePath("m.mvm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change to the header, the keywords or the UTF-8 encoding shows
    // up here, even if the reader and the writer still agree with each other.
    EXPECT_EQ(file.readAll(), "MivoEditor macro 1\ntext ab\ncommand ecLineBreak\n"
                              "text \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\ncommand ecSelLeft\n"
                              "command ecDeleteLine\n");
    KeyMacroRecorder loaded;
    loaded.loadFromFile(dir.filePath("m.mvm"));
    EXPECT_EQ(loaded.steps(), recorder.steps());

    // Control characters and backslashes survive the file.
    const std::vector<KeyMacroRecorder::Step> odd = {{0, QStringLiteral("a\\b\tc\nd\re\x01")}};
    EXPECT_EQ(
        KeyMacroRecorder::parseFileText("MivoEditor macro 1\ntext a\\\\b\\tc\\nd\\re\\u0001\n"),
        odd);
}

// Going to a line is a step with its place; it plays back on another control and survives the
// file.
TEST_F(KeyMacroRecorderTest, GoingToALineIsRecordedWithItsPlace)
{
    editor->setText(QStringLiteral("a\nbcdef\nc\n"));
    recorder.recordMacro(editor);
    editor->gotoLine(2, 4);
    QTest::keyClicks(editor, "X");
    editor->gotoLineCentred(1, 1); // placing the caret from code is no step
    recorder.stop();
    const std::vector<KeyMacroRecorder::Step> expected
        = {{ecGotoLine, QStringLiteral("2:4")}, {0, QStringLiteral("X")}};
    EXPECT_EQ(recorder.steps(), expected);
    EXPECT_EQ(recorder.toFileText(), "MivoEditor macro 1\ncommand ecGotoLine 2:4\ntext X\n");
    EXPECT_EQ(KeyMacroRecorder::parseFileText(recorder.toFileText()), expected);

    TSynEdit other;
    other.setText(QStringLiteral("1\n22222\n"));
    recorder.playback(&other);
    EXPECT_EQ(other.text(), QStringLiteral("1\n222X22\n"));
}

TEST_F(KeyMacroRecorderTest, ARecordingGoesOnThroughTheDialogOfACommandItRecords)
{
    recorder.recordMacro(editor);
    {
        // The scope covers just this block. The same focus event is sent inside and after it, so
        // the scope alone decides whether the recording goes on.
        const KeyMacroRecorder::DialogScope dialog(&recorder);
        QFocusEvent toDialog(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(editor, &toDialog);
        EXPECT_EQ(recorder.state(), KeyMacroRecorder::State::Recording);
    }
    QFocusEvent elsewhere(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor, &elsewhere);
    EXPECT_EQ(recorder.state(), KeyMacroRecorder::State::Stopped);
}

TEST_F(KeyMacroRecorderTest, WhatIsNotAMacroFileIsRefusedAndTheMacroHeldStays)
{
    recordSample();
    // A copy, since the recorder's own steps are what a failed load might change.
    const auto held = recorder.steps();
    // The binary case gives its length, 28, because the bytes contain a zero, at which a
    // QByteArray made from a plain literal would end.
    const QByteArray cases[] = {
        "",                                                          // empty
        "some other file\ntext a\n",                                 // wrong first line
        "MivoEditor macro 1\ncommand ecNoSuchThing\n",               // unknown command
        "MivoEditor macro 1\ncommand ecGotoLine\n",                  // a place missing
        "MivoEditor macro 1\ncommand ecGotoLine 0:1\n",              // no such line
        "MivoEditor macro 1\ncommand ecUndo 3\n",                    // takes no argument
        "MivoEditor macro 1\ntext a\\q\n",                           // unknown escape
        "MivoEditor macro 1\ntext a\\\n",                            // cut after a backslash
        "MivoEditor macro 1\ntext a\\u12\n",                         // cut inside \u
        "MivoEditor macro 1\nplay everything\n",                     // neither kind of step
        QByteArray("MivoEditor macro 1\ntext \xFF\xFE\x00\x01", 28), // binary
    };
    for (const QByteArray &bytes : cases) {
        writeTestFile(dir.filePath("bad.mvm"), bytes);
        EXPECT_THROW(recorder.loadFromFile(dir.filePath("bad.mvm")), AppError) << bytes.constData();
        // Most cases have a good first line and fail after it, so the loader may replace the steps
        // it holds only once the whole file has been read.
        EXPECT_EQ(recorder.steps(), held);
    }
    EXPECT_THROW(recorder.loadFromFile(dir.filePath("missing.mvm")), AppError);
    writeTestFile(dir.filePath("huge.mvm"), "MivoEditor macro 1\n" + QByteArray(17 << 20, 'x'));
    EXPECT_THROW(recorder.loadFromFile(dir.filePath("huge.mvm")), AppError);
    EXPECT_EQ(recorder.steps(), held);
    // A message quotes no more of a line than can be read.
    writeTestFile(dir.filePath("long.mvm"),
                  "MivoEditor macro 1\ncommand " + QByteArray(15 << 20, 'x') + '\n');
    // Caught by hand because the message itself is checked; ADD_FAILURE covers the case that
    // nothing is thrown.
    try {
        recorder.loadFromFile(dir.filePath("long.mvm"));
        ADD_FAILURE() << "a command of 15 MB was taken";
    } catch (const AppError &e) {
        EXPECT_LT(e.message().size(), 300);
    }
}

TEST_F(KeyMacroRecorderTest, ARecordingEndsWhenItsControlLosesTheFocusButNotForAMenu)
{
    recorder.recordMacro(editor);
    // The reason in the event decides: a popup taking the focus keeps the recording going, a mouse
    // click elsewhere ends it.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(editor, &menu);
    EXPECT_EQ(recorder.state(), KeyMacroRecorder::State::Recording);
    EXPECT_THROW(recorder.playback(editor), AppError); // not while recording
    QFocusEvent elsewhere(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(editor, &elsewhere);
    EXPECT_EQ(recorder.state(), KeyMacroRecorder::State::Stopped);
    // Typed after the recording has ended, so it must leave no step; nothing was typed during the
    // recording either.
    QTest::keyClicks(editor, "x");
    EXPECT_TRUE(recorder.steps().empty());
}

} // namespace

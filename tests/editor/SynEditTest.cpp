// The editing control: lossless Shift-JIS loading and saving, the decoder path, reloading in a
// charset, text entering the document, the caret column and the modified flag.
#include "AppError.h"
#include "EditorCommandNumbers.h"
#include "IconvText.h"
#include "KeepEncoding.h"
#include "KivCharSetList.h"
#include "SjisStringList.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <Qsci/qscilexercpp.h>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/resource.h>

namespace {

class SynEditTest : public ::testing::Test
{
    // The design's own behaviour: documents are Shift-JIS text.
    KeepEncodingScope m_design{false};

protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        return writeTestFile(m_dir.filePath(name), bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Loads bytes into a fresh editor and returns what saving writes.
    QByteArray roundTrip(const QByteArray &bytes, bool autoDecode = false)
    {
        TSynEdit editor;
        editor.SetAutoDecode(autoDecode);
        editor.LoadFromFile(write("in.txt", bytes));
        const QString out = m_dir.filePath("out.txt");
        editor.SaveToFile(out);
        EXPECT_EQ(editor.Lines()->Text(), read(out));
        return read(out);
    }

    QTemporaryDir m_dir;
    ScriptedUserPrompts m_prompts;
};

TEST_F(SynEditTest, ShiftJisFilesComeBackByteForByte)
{
    QByteArray allPairs;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            allPairs.append(char(a)).append(char(b));
    const QByteArray cases[] = {
        QByteArray(),
        "\r\n",
        "plain\r\nlines\r\n",
        "mixed\r\nbreaks\nand\rlone\r\r\n\n",
        "no final break",
        QByteArray("zero\0bytes\0\0kept\r\n", 19),
        "\x82\xA0\x82\xA2\x88\x9F",         // あい亜
        "\xED\x40\x87\x90\xFA\x5C\xEE\xEF", // duplicate codes, NEC and IBM extensions
        "\x80\xA0\xFD\xFE\xFF\x82\r\n\x82", // bytes that are no character, lead bytes alone
        allPairs,
    };
    for (const QByteArray &bytes : cases)
        EXPECT_EQ(roundTrip(bytes), bytes) << bytes.left(40).toHex().constData();

    // With detection on, a Shift-JIS file is detected as such and kept as well.
    const QByteArray sjis = "\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7\n\xED\x40\n";
    EXPECT_EQ(roundTrip(sjis, true), sjis);
}

TEST_F(SynEditTest, LargeFilesAreCutBetweenCharacters)
{
    // Over several transfer blocks: one long line of kanji (no byte that could end a line), then
    // random bytes; a pair straddles every block boundary somewhere.
    QByteArray kanji;
    kanji.append('x');
    while (kanji.size() < (3 << 20))
        kanji.append("\x88\x9F");
    EXPECT_EQ(roundTrip(kanji), kanji);

    std::mt19937 rng(99);
    QByteArray noise(3 << 20, Qt::Uninitialized);
    for (char &c : noise)
        c = char(rng());
    EXPECT_EQ(roundTrip(noise), noise);
}

TEST_F(SynEditTest, LineBreakKindIsTakenOverTheWholeFileAndUsedForNewLines)
{
    struct Case
    {
        QByteArray bytes;
        LineBreakKind kind;
    } cases[] = {
        {"a\rb\r", LineBreakKind::CR},     {"a\nb\n", LineBreakKind::LF},
        {"a\r\nb", LineBreakKind::CRLF},   {"a\nb\rc", LineBreakKind::CRLF},
        {"a\nb\r\n", LineBreakKind::CRLF}, {"none", LineBreakKind::CRLF},
    };
    for (const Case &c : cases) {
        TSynEdit editor;
        editor.LoadFromFile(write("kind.txt", c.bytes));
        EXPECT_EQ(editor.LineBreak(), c.kind) << c.bytes.constData();
        // A new line typed at the end gets the file's kind; the breaks read stay as they were.
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
        const QByteArray added = c.kind == LineBreakKind::CR   ? "\r"
                                 : c.kind == LineBreakKind::LF ? "\n"
                                                               : "\r\n";
        EXPECT_EQ(editor.Lines()->Text(), c.bytes + added) << c.bytes.constData();
    }
}

TEST_F(SynEditTest, LinesAreShiftJisDerivedFromTheControl)
{
    TSynEdit editor;
    EXPECT_EQ(editor.Lines()->Count(), 0);
    editor.LoadFromFile(write("l.txt", QByteArray("\x82\xA0\0b\r\n\xED\x40\n", 9)));
    ASSERT_EQ(editor.Lines()->Count(), 3);
    EXPECT_EQ(editor.Lines()->Strings(0), QByteArray("\x82\xA0\0b", 4));
    EXPECT_EQ(editor.Lines()->Strings(1), QByteArray("\xED\x40"));
    EXPECT_EQ(editor.Lines()->Strings(2), QByteArray());
    EXPECT_EQ(editor.Lines()->Strings(3), QByteArray());
}

TEST_F(SynEditTest, SelectAllPutsTheCaretAtTheEnd)
{
    TSynEdit editor;
    editor.setText(QStringLiteral("one\nあい"));
    for (bool byCommand : {false, true}) {
        editor.setCaretXY({1, 1});
        if (byCommand)
            editor.executeCommand(ecSelectAll);
        else
            editor.selectAll();
        EXPECT_TRUE(editor.selAvail());
        EXPECT_EQ(editor.caretXY(), (BufferCoord{5, 2})) << byCommand; // after the two characters
        EXPECT_EQ(editor.selectedText(), QStringLiteral("one\nあい"));
    }
}

TEST_F(SynEditTest, NewEditorState)
{
    TSynEdit editor;
    EXPECT_FALSE(editor.AutoDecode());
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("SJIS"));
    EXPECT_EQ(editor.Lines()->CharsetId(), 0);
    EXPECT_EQ(editor.LineBreak(), LineBreakKind::CRLF);
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.property("AutoDecode"), QVariant(false));
    editor.setProperty("AutoDecode", true);
    EXPECT_TRUE(editor.Lines()->AutoDecode());
}

TEST_F(SynEditTest, DetectedFilesGoThroughTheirDecoder)
{
    // UTF-8 with LF breaks and a final break: decoded, joined with the document's kind (CR LF for
    // a new editor), no final break.
    TSynEdit editor;
    editor.SetAutoDecode(true);
    editor.LoadFromFile(write("u8.txt", "\xEF\xBB\xBF\xE3\x81\x82\nB\n"));
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("UTF8"));
    EXPECT_EQ(editor.Lines()->CharsetId(), -65001);
    EXPECT_EQ(editor.LineBreak(), LineBreakKind::CRLF);
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("\x82\xA0\r\nB"));
    EXPECT_FALSE(editor.Modified());

    // The decoder path keeps the kind the document had: an LF Shift-JIS file first.
    TSynEdit unix;
    unix.SetAutoDecode(true);
    unix.LoadFromFile(write("lf.txt", "a\nb\n"));
    EXPECT_EQ(unix.LineBreak(), LineBreakKind::LF);
    unix.LoadFromFile(write("euc.txt", "\xA4\xA2\r\n\xA4\xA4\r\n"));
    EXPECT_EQ(unix.DecoderName(), QStringLiteral("EUC"));
    EXPECT_EQ(unix.LineBreak(), LineBreakKind::LF);
    EXPECT_EQ(unix.Lines()->Text(), QByteArray("\x82\xA0\n\x82\xA2"));

    // Detection off: every file is Shift-JIS bytes.
    TSynEdit plain;
    plain.LoadFromFile(write("u8bom.txt", "\xEF\xBB\xBF\xE3\x81\x82"));
    EXPECT_EQ(plain.DecoderName(), QStringLiteral("SJIS"));
    EXPECT_EQ(plain.Lines()->CharsetId(), 932);
    EXPECT_EQ(plain.Lines()->Text(), QByteArray("\xEF\xBB\xBF\xE3\x81\x82"));
    EXPECT_TRUE(m_prompts.shown.isEmpty());
}

// Files of several blocks go through the decoders a block at a time, on two threads; the
// document is what the decoder's lines joined by CR LF give, in the usual control and in one
// without style bytes.
TEST_F(SynEditTest, LargeDecodedFilesLoadBlockByBlock)
{
    QString text;
    std::mt19937 rng(5);
    const QString words[]
        = {QStringLiteral("日本語"), QStringLiteral("テキスト"), QStringLiteral("ｶﾅ"),
           QStringLiteral("ascii "), QStringLiteral("\r\n"),     QStringLiteral("\n"),
           QStringLiteral("〜"),     QStringLiteral("¥"),        QStringLiteral("\r")};
    while (text.size() < (3 << 19))
        text += words[rng() % std::size(words)];
    text += QStringLiteral("\n\n");
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const struct
    {
        int32_t row;
        QByteArray bytes;
    } cases[] = {{-6, utf16},
                 {65001, text.toUtf8()},
                 {-932, QByteArray::fromStdString(iconvFromUtf8("EUC-JP", text.toStdString()))}};
    const TCharSetList rows;
    for (const auto &c : cases) {
        ASSERT_GT(c.bytes.size(), 2 << 20);
        const QString path = write("big.txt", c.bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        SjisStringList lines;
        rows.FindById(c.row)->CreateDecoder(path)->LoadFromStream(file, lines);
        const QByteArray expected = QByteArray::fromStdString(lines.text("\r\n"));
        for (bool styles : {true, false}) {
            TSynEdit editor;
            // Style bytes only where something highlights the text.
            if (styles)
                editor.setLexer(new QsciLexerCPP(&editor));
            else
                editor.Lines()->UseDocumentWithoutStyles();
            editor.SetAutoDecode(true);
            editor.LoadFromFile(path);
            EXPECT_EQ(editor.Lines()->CharsetId(), c.row);
            EXPECT_TRUE(editor.Lines()->Text() == expected) << c.row << " styles " << styles;
            EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS)
                          & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE,
                      styles ? 0 : long(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
        }
    }
}

TEST_F(SynEditTest, DocumentWithoutStylesKeepsTheSettings)
{
    TSynEdit editor;
    editor.LoadFromFile(write("lf.txt", "a\nb"));
    editor.Lines()->UseDocumentWithoutStyles();
    EXPECT_EQ(editor.Lines()->Count(), 0);
    EXPECT_EQ(editor.LineBreak(), LineBreakKind::LF);
    EXPECT_EQ(editor.eolMode(), QsciScintilla::EolUnix);
    EXPECT_TRUE(editor.isUtf8());
    editor.LoadFromFile(write("sjis.txt", "\x82\xA0\xED\x40\r\n"));
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("\x82\xA0\xED\x40\r\n"));
    EXPECT_EQ(editor.caretXY(), (BufferCoord{1, 1}));
}

TEST_F(SynEditTest, UnreadableCharsetEmptiesTheDocumentWithAMessage)
{
    TSynEdit editor;
    editor.SetAutoDecode(true);
    editor.LoadFromFile(write("old.txt", "old text"));
    editor.LoadFromFile(write("u32.txt", QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8)));
    ASSERT_EQ(m_prompts.shown.size(), 1);
    EXPECT_EQ(m_prompts.shown[0].text, QStringLiteral("このファイルタイプは対応していません"));
    EXPECT_EQ(editor.Lines()->Count(), 0);
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("U32L"));
    EXPECT_EQ(editor.Lines()->CharsetId(), -8);
}

TEST_F(SynEditTest, ReloadWithCharset)
{
    const QString euc = write("euc.txt", "\xA4\xA2\n\xA4\xA4");
    TSynEdit editor;
    editor.LoadFromFile(write("lf.txt", "x\ny"));
    ASSERT_EQ(editor.LineBreak(), LineBreakKind::LF);

    // Always through a decoder; the kind recorded for saving stays.
    editor.ReloadWithCharset(-932, euc);
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("EUC"));
    EXPECT_EQ(editor.Lines()->CharsetId(), -932);
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("\x82\xA0\n\x82\xA2"));

    // The same id again does nothing.
    editor.insert(QStringLiteral("edited"));
    editor.ReloadWithCharset(-932, euc);
    EXPECT_TRUE(editor.Lines()->Text().startsWith("edited"));

    // The Shift-JIS row uses the plain loader; a file gone makes the document empty silently.
    editor.ReloadWithCharset(932, m_dir.filePath("gone.txt"));
    EXPECT_EQ(editor.Lines()->Count(), 0);
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("SJIS"));
    EXPECT_TRUE(m_prompts.shown.isEmpty());

    // A row without a decoder: the message, an empty document, its short name.
    editor.ReloadWithCharset(euc.isEmpty() ? 0 : 65000, euc);
    EXPECT_EQ(m_prompts.shown.size(), 1);
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("UTF7"));
    EXPECT_EQ(editor.Lines()->CharsetId(), 65000);

    // An id with no row at all is treated the same way, with a short name that says so.
    editor.ReloadWithCharset(12345, euc);
    EXPECT_EQ(m_prompts.shown.size(), 2);
    EXPECT_EQ(editor.Lines()->Count(), 0);
    EXPECT_EQ(editor.DecoderName(), TSynEditStringJPList::UnknownDecoderName());
    EXPECT_EQ(editor.Lines()->CharsetId(), 12345);

    // A decoder's error leaves lines, name and id as they were.
    editor.ReloadWithCharset(-932, euc);
    EXPECT_THROW(editor.ReloadWithCharset(-2, m_dir.filePath("gone.txt")), AppError);
    EXPECT_EQ(editor.DecoderName(), QStringLiteral("EUC"));
    EXPECT_EQ(editor.Lines()->CharsetId(), -932);
    EXPECT_EQ(editor.Lines()->Count(), 2);
}

TEST_F(SynEditTest, TextEnteringTheDocumentKeepsToShiftJis)
{
    TSynEdit editor;
    // Pasted: characters without a Shift-JIS form become "?", escape characters stay.
    QApplication::clipboard()->setText(QStringLiteral("aé😀あｱ〜") + QChar(0xF780));
    editor.paste();
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("a??\x82\xA0\xB1\x81\x60\x80"));
    EXPECT_EQ(editor.text(), QStringLiteral("a??あｱ～") + QChar(0xF780))
        << "the screen shows what is saved";

    // Typed, and committed by an input method.
    editor.clear();
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(&editor, &key);
    // A key may bring several characters at once (compose sequences, some layouts).
    QKeyEvent several(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("日本é"));
    QApplication::sendEvent(&editor, &several);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("漢字😀"));
    QApplication::sendEvent(&editor, &composed);
    EXPECT_EQ(editor.text(), QStringLiteral("?日本?漢字?"));
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("?\x93\xFA\x96\x7B?\x8A\xBF\x8E\x9A?"));
}

TEST_F(SynEditTest, CaretColumnCountsShiftJisBytes)
{
    TSynEdit editor;
    editor.LoadFromFile(write("c.txt", "\x82\xA0"
                                       "a\xB1\x80\r\nnext"));
    EXPECT_EQ(editor.caretXY(), (BufferCoord{1, 1}));
    editor.SendScintilla(QsciScintillaBase::SCI_LINEEND);
    EXPECT_EQ(editor.caretXY(), (BufferCoord{6, 1})); // あ 2 + a 1 + ｱ 1 + 80 1
    editor.setCaretXY({3, 1});
    EXPECT_EQ(editor.caretX(), 3);
    editor.setCaretXY({2, 1}); // inside あ: before it
    EXPECT_EQ(editor.caretX(), 1);
    editor.setCaretXY({99, 2});
    EXPECT_EQ(editor.caretXY(), (BufferCoord{5, 2}));
}

TEST_F(SynEditTest, ModifiedFlagFollowsEditsAndSaves)
{
    TSynEdit editor;
    editor.LoadFromFile(write("m.txt", "text"));
    EXPECT_FALSE(editor.Modified());
    editor.insert(QStringLiteral("more "));
    EXPECT_TRUE(editor.Modified());
    editor.SaveToFile(m_dir.filePath("m2.txt"));
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(read(m_dir.filePath("m2.txt")), QByteArray("more text"));
    editor.SetModified(true);
    EXPECT_TRUE(editor.Modified());
    editor.LoadFromFile(m_dir.filePath("m2.txt"));
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.SendScintilla(QsciScintillaBase::SCI_CANUNDO)) << "loading is not an edit";
}

TEST_F(SynEditTest, FailedSaveLeavesTheOldFileAndTheModifiedState)
{
    const QString target = write("keep.txt", "old contents\r\n");
    TSynEdit editor;
    editor.insert(QString(100000, QChar('x')));
    ASSERT_TRUE(editor.Modified());

    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        editor.SaveToFile(target);
        ADD_FAILURE() << "the save did not fail";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().startsWith(target)) << e.message().toStdString();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(read(target), QByteArray("old contents\r\n"));
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";

    // A folder that does not exist.
    EXPECT_THROW(editor.SaveToFile(m_dir.filePath("no/such/dir.txt")), AppError);
    EXPECT_TRUE(editor.Modified());
}

TEST_F(SynEditTest, MissingFileIsAClearError)
{
    TSynEdit editor;
    try {
        editor.LoadFromFile(m_dir.filePath("missing.txt"));
        ADD_FAILURE();
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing.txt")));
    }
}

} // namespace

// Loading and saving report their progress to the end; a cancel part-way leaves an empty
// document that cannot be saved over the file, or the old file when saving.
TEST_F(SynEditTest, ProgressReachesTheEndAndACancelChangesNothing)
{
    QByteArray sjis, utf8;
    for (int i = 0; i < 150000; ++i) {
        sjis += QByteArray("\x82\xA0\x82\xA2 line ") + QByteArray::number(i) + "\r\n";
        utf8 += QByteArray("\xE3\x81\x82\xE3\x81\x84 line ") + QByteArray::number(i) + "\n";
    }
    ASSERT_GT(sjis.size(), 2 << 20);
    for (const QByteArray &bytes : {sjis, utf8}) {
        const QString path = write("progress.txt", bytes);
        TSynEdit editor;
        editor.SetAutoDecode(true);
        QList<std::pair<qint64, qint64>> steps;
        editor.Lines()->SetProgressHandler([&steps](qint64 done, qint64 total) {
            steps.append({done, total});
        });
        editor.LoadFromFile(path);
        ASSERT_GT(steps.size(), 2);
        EXPECT_EQ(steps.last().first, steps.last().second);
        for (qsizetype i = 1; i + 1 < steps.size(); ++i)
            EXPECT_LT(steps[i].first, steps[i].second);

        // Cancelled part-way: nothing of the text stays, and it cannot be saved over the file.
        editor.Lines()->SetProgressHandler([](qint64 done, qint64 total) {
            if (done * 4 >= total * 3 && done < total) // while the text goes in
                throw AppError(QStringLiteral("cancelled"));
        });
        EXPECT_THROW(editor.LoadFromFile(path), AppError);
        EXPECT_EQ(editor.Lines()->Count(), 0);
        EXPECT_TRUE(editor.ReadOnly());
        EXPECT_TRUE(editor.Lines()->Undecoded());
        EXPECT_EQ(read(path), bytes);
    }

    // A save cancelled part-way leaves the old file and the document modified.
    const QString path = write("save.txt", sjis);
    TSynEdit editor;
    editor.LoadFromFile(path);
    editor.insert(QStringLiteral("more"));
    ASSERT_TRUE(editor.Modified());
    int calls = 0;
    editor.Lines()->SetProgressHandler([&calls](qint64, qint64) {
        if (++calls == 2)
            throw AppError(QStringLiteral("cancelled"));
    });
    EXPECT_THROW(editor.SaveToFile(path), AppError);
    EXPECT_EQ(read(path), sjis);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

// A text past the limit goes into a document without style bytes; a smaller one gets styles
// (and the highlighter) back. Read-only and line breaks survive the change of document.
TEST_F(SynEditTest, HugeTextsDropTheStyleBytes)
{
    const qint64 saved = TSynEditStringJPList::stylesLimit();
    TSynEditStringJPList::setStylesLimit(1000);
    const auto restore = qScopeGuard([saved] { TSynEditStringJPList::setStylesLimit(saved); });
    const QByteArray big = QByteArray("\x82\xA0\x82\xA2\n").repeated(400);
    TSynEdit editor;
    auto *lexer = new QsciLexerCPP(&editor);
    editor.setLexer(lexer);
    auto options = [&] { return editor.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS); };

    editor.LoadFromFile(write("big.txt", big));
    // With the large line index too: positions past 2 GiB display right.
    EXPECT_EQ(options(), long(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE
                              | QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE));
    EXPECT_EQ(editor.LineBreak(), LineBreakKind::LF);
    EXPECT_EQ(editor.Lines()->Text(), big);

    editor.SetReadOnly(true);
    editor.LoadFromFile(write("small.txt", "int a;\r\n"));
    EXPECT_EQ(options(), 0);
    EXPECT_TRUE(editor.ReadOnly());
    EXPECT_EQ(editor.lexer(), lexer);
    EXPECT_EQ(editor.Lines()->Text(), QByteArray("int a;\r\n"));
    EXPECT_EQ(editor.eolMode(), QsciScintilla::EolWindows);
}

// The control's line index after inserts of every kind of break, into the middle of a CR LF pair
// and next to breaks already there, matches the lines of the text it ends up with.
TEST_F(SynEditTest, LineStartsFollowBreaksInsertedInPieces)
{
    using SB = QsciScintillaBase;
    auto starts = [](const std::string &text) {
        std::vector<long> s{0};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (text[i] == '\r' || text[i] == '\n')
                s.push_back(long(i + 1));
        }
        return s;
    };
    const struct
    {
        long at; // -1: at the end
        const char *piece;
    } inserts[] = {
        {0, "one\r\ntwo\nthree\rfour"},
        {4, "\n"},
        {4, "\r"},
        {-1, "\r"},
        {-1, "\nfive\r\r\n\n"},
        {0, "\n\r"},
        {3, "x\ry\nz"},
        {-1, "end"},
        {7, "\r\n\r\n"},
        {-1, "\r\r\r"},
        {-1, "\n"},
        {2, "あい\rう\n"},
    };
    TSynEdit editor;
    std::string text;
    for (const auto &c : inserts) {
        const long at = c.at < 0 ? long(text.size()) : c.at;
        editor.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(at), c.piece);
        text.insert(size_t(at), c.piece);
        const std::vector<long> expected = starts(text);
        std::vector<long> actual;
        for (long line = 0; line < editor.SendScintilla(SB::SCI_GETLINECOUNT); ++line)
            actual.push_back(
                editor.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
        EXPECT_EQ(actual, expected) << "after inserting at " << at;
    }
}

// A text loaded while nothing highlights it has no style bytes; a highlighter set afterwards
// gets them and styles the text as if it had been there during the load, edits included.
TEST_F(SynEditTest, StyleBytesComeWithTheHighlighter)
{
    using SB = QsciScintillaBase;
    const QByteArray text = "int a; /* note */\r\nchar *s = \"x\"; // end\r\n";
    auto styles = [](TSynEdit &e) {
        e.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
        QByteArray out;
        for (long pos = 0; pos < e.SendScintilla(SB::SCI_GETLENGTH); ++pos)
            out.append(char(e.SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))));
        return out;
    };
    auto options = [](TSynEdit &e) { return e.SendScintilla(SB::SCI_GETDOCUMENTOPTIONS); };

    TSynEdit styledFirst;
    styledFirst.setLexer(new QsciLexerCPP(&styledFirst));
    styledFirst.LoadFromFile(write("a.c", text));
    EXPECT_EQ(options(styledFirst), 0);
    const QByteArray expected = styles(styledFirst);
    ASSERT_NE(expected, QByteArray(expected.size(), '\0')) << "the lexer styles this text";

    TSynEdit later;
    later.LoadFromFile(write("b.c", text));
    EXPECT_EQ(options(later), long(SB::SC_DOCUMENTOPTION_STYLES_NONE));
    EXPECT_EQ(styles(later), QByteArray(expected.size(), '\0'));
    later.setLexer(new QsciLexerCPP(&later));
    EXPECT_EQ(options(later), 0);
    EXPECT_EQ(styles(later), expected);
    EXPECT_EQ(later.Lines()->Text(), text);

    // Edits after that keep text and styles in step.
    for (TSynEdit *e : {&styledFirst, &later}) {
        e->SendScintilla(SB::SCI_INSERTTEXT, 0UL, "// top\r\n");
        e->SendScintilla(SB::SCI_DELETERANGE, 20UL, 3L);
    }
    EXPECT_EQ(styles(later), styles(styledFirst));

    // Loading a plain text once the highlighter is gone drops the style bytes again.
    later.setLexer(nullptr);
    later.LoadFromFile(write("c.txt", "plain\r\n"));
    EXPECT_EQ(options(later), long(SB::SC_DOCUMENTOPTION_STYLES_NONE));
    EXPECT_EQ(later.Lines()->Text(), QByteArray("plain\r\n"));
}

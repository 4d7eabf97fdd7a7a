// Large documents: no work over the whole text for an edit or a caret move, and everything the
// editor keeps up with an edit still kept up. The size limit is lowered so that small texts count.
#include "EditorFixture.h"
#include "TestDoubles.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

using SB = QsciScintillaBase;

// After-change notices of inserts and deletes: the control's accessibility support counts the
// characters from the start of the document to the change for each of them, before any slot
// sees it. Counting the notices counts that work.
class ChangeNotices : public QObject
{
public:
    explicit ChangeNotices(TSynEdit *editor)
    {
        connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int, int type, const char *, int, int, int, int, int, int, int) {
                    if (type & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT))
                        ++count;
                });
    }
    int count = 0;
};

class LargeDocumentTest : public EditorFixture
{
protected:
    static constexpr qint64 kLimit = 1000;
    void SetUp() override
    {
        m_savedLimit = TSynEdit::largeDocumentLimit();
        TSynEdit::setLargeDocumentLimit(kLimit);
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        TSynEdit::setLargeDocumentLimit(m_savedLimit);
    }
    // Lines of ten characters and a line break: 12 bytes each.
    static QByteArray lines(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "0123456789\r\n";
        return text;
    }
    void setLarge() { setText(lines(100).constData()); } // 1200 bytes
    // Text as a key press brings it (keyClicks takes Latin-1 only).
    void typeText(const QString &s)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
        QApplication::sendEvent(editor, &press);
        settle();
    }
    QAccessibleInterface *accessible() const
    {
        return QAccessible::queryAccessibleInterface(editor);
    }
    int noticesFor(const std::function<void()> &action)
    {
        ChangeNotices notices(editor);
        action();
        settle();
        return notices.count;
    }

private:
    qint64 m_savedLimit = 0;
};

TEST_F(LargeDocumentTest, EditsInALargeDocumentSendNoAfterChangeNotices)
{
    setText("small");
    ASSERT_FALSE(editor->isLargeDocument());
    EXPECT_EQ(noticesFor([&] { type(QStringLiteral("x")); }), 1) << "a small document has them";

    setLarge();
    ASSERT_TRUE(editor->isLargeDocument());
    key(Qt::Key_End, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("貼り付け\r\n"));
    const struct
    {
        const char *what;
        std::function<void()> action;
    } cases[] = {
        {"typing", [&] { typeText(QStringLiteral("日")); }},
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"Backspace", [&] { key(Qt::Key_Backspace); }},
        {"paste over a selection",
         [&] {
             key(Qt::Key_Left, Qt::ShiftModifier);
             key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"undo", [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
        {"redo", [&] { key(Qt::Key_Y, Qt::ControlModifier); }},
    };
    for (const auto &c : cases) {
        const QString before = editor->text();
        EXPECT_EQ(noticesFor(c.action), 0) << c.what;
        EXPECT_NE(editor->text(), before) << c.what << " changed nothing";
    }
}

TEST_F(LargeDocumentTest, AccessibleObjectFollowsTheDocumentSize)
{
    setText("short");
    ASSERT_NE(accessible(), nullptr);
    EXPECT_NE(accessible()->textInterface(), nullptr) << "full text interface for a small document";

    // Growing past the limit by an edit.
    editor->SendScintilla(SB::SCI_DOCUMENTEND);
    const QByteArray more = lines(90);
    editor->SendScintilla(SB::SCI_ADDTEXT, (unsigned long)more.size(), more.constData());
    settle();
    EXPECT_TRUE(editor->isLargeDocument());
    ASSERT_NE(accessible(), nullptr);
    EXPECT_EQ(accessible()->textInterface(), nullptr);
    EXPECT_EQ(accessible()->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible()->state().editable);

    // Below the limit but above half of it the document stays large, so that typing around
    // the limit does not switch back and forth.
    editor->SendScintilla(SB::SCI_SETSEL, 0UL, long(kLimit * 2 / 5));
    key(Qt::Key_Delete);
    EXPECT_TRUE(editor->isLargeDocument());
    EXPECT_EQ(accessible()->textInterface(), nullptr);
    editor->SendScintilla(SB::SCI_SETSEL, 0UL, long(kLimit * 2 / 5));
    key(Qt::Key_Delete);
    EXPECT_FALSE(editor->isLargeDocument());
    EXPECT_NE(accessible()->textInterface(), nullptr);

    // Loading a large file.
    QTemporaryDir dir;
    const QString path = writeTestFile(dir.filePath(QStringLiteral("large.txt")), lines(200));
    editor->LoadFromFile(path);
    settle();
    EXPECT_TRUE(editor->isLargeDocument());
    EXPECT_EQ(accessible()->textInterface(), nullptr);
    EXPECT_EQ(noticesFor([&] { type(QStringLiteral("a")); }), 0);
}

TEST_F(LargeDocumentTest, EditingALargeDocumentKeepsUndoModifiedStatusAndGutter)
{
    setLarge();
    editor->SetModified(false);
    editor->Gutter()->SetVisible(true);
    editor->Gutter()->SetShowLineNumbers(true);
    editor->Gutter()->SetAutoSize(true);
    editor->Gutter()->SetDigitCount(2);
    settle();
    const int narrowGutter = editor->gutterWidth();
    QSignalSpy changed(editor, &QsciScintilla::textChanged);
    QSignalSpy status(editor, &TSynEdit::statusChanged);

    key(Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("日"));
    typeText(QStringLiteral("本"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(editor->Modified());
    EXPECT_TRUE(editor->CanUndo());
    EXPECT_EQ(caret(), (BufferCoord{5, 101})); // two double-byte characters
    bool reportedModified = false;
    for (const QList<QVariant> &args : status)
        reportedModified |= (args.at(0).toInt() & scModified) != 0;
    EXPECT_TRUE(reportedModified);

    // Line 1000 widens the line numbers.
    for (int i = 0; i < 900; ++i)
        editor->SendScintilla(SB::SCI_NEWLINE);
    settle();
    EXPECT_EQ(sci(SB::SCI_GETLINECOUNT), 1001);
    EXPECT_GT(editor->gutterWidth(), narrowGutter);

    // Undo and redo, down to the unmodified text.
    while (editor->CanUndo())
        editor->undo();
    settle();
    EXPECT_EQ(editor->text().toUtf8(), lines(100));
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(editor->CanRedo());
    editor->redo();
    settle();
    EXPECT_TRUE(editor->text().contains(QStringLiteral("日本")));
    EXPECT_TRUE(editor->Modified());
}

TEST_F(LargeDocumentTest, UndoLimitHoldsInALargeDocument)
{
    setLarge();
    editor->setMaxUndo(2);
    // Three separate steps (a caret move between them keeps them apart).
    for (const char *word : {"a", "b", "c"}) {
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Home);
        type(QString::fromLatin1(word));
    }
    int undone = 0;
    while (editor->CanUndo() && undone < 5) {
        editor->undo();
        ++undone;
    }
    settle();
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(line(100), QStringLiteral("a")) << "the last line was \"cba\"";
}

TEST_F(LargeDocumentTest, UndoAndRedoAcrossTheSizeLimitKeepEveryStep)
{
    setText("text");
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral("a"));
    QApplication::clipboard()->setText(QString::fromLatin1(lines(100)));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(editor->isLargeDocument());

    const struct
    {
        void (TSynEdit::*step)();
        const char *text;
        bool large;
    } steps[] = {
        {&TSynEdit::undo, "texta", false}, {&TSynEdit::undo, "text", false},
        {&TSynEdit::redo, "texta", false}, {&TSynEdit::redo, nullptr, true},
        {&TSynEdit::undo, "texta", false},
    };
    for (const auto &s : steps) {
        ASSERT_TRUE(s.step == &TSynEdit::undo ? editor->CanUndo() : editor->CanRedo());
        (editor->*s.step)();
        settle();
        if (s.text) {
            EXPECT_EQ(text(), QString::fromLatin1(s.text));
        }
        EXPECT_EQ(editor->isLargeDocument(), s.large);
    }
    EXPECT_TRUE(editor->CanUndo());
    EXPECT_TRUE(editor->CanRedo());
}

} // namespace

namespace {

// Columns as the control counts them: characters, tabs to the next stop, from the line's start.
long columnCounted(QsciScintillaBase &ed, long pos)
{
    const long line = ed.SendScintilla(SB::SCI_LINEFROMPOSITION, (unsigned long)pos);
    const long tab = ed.SendScintilla(SB::SCI_GETTABWIDTH);
    long column = 0;
    for (long i = ed.SendScintilla(SB::SCI_POSITIONFROMLINE, (unsigned long)line); i < pos;) {
        const long ch = ed.SendScintilla(SB::SCI_GETCHARAT, (unsigned long)i);
        column = ch == '\t' ? (column / tab + 1) * tab : column + 1;
        i = ed.SendScintilla(SB::SCI_POSITIONAFTER, (unsigned long)i);
    }
    return column;
}

} // namespace

// The control counts a column on from the last one it counted; edits before that place, undo,
// redo and another tab width must not leave a stale count.
TEST(LongLineColumnTest, ColumnsStayRightAfterEditsBeforeTheLastOneCounted)
{
    QsciScintillaBase ed;
    ed.SendScintilla(SB::SCI_SETCODEPAGE, long(SB::SC_CP_UTF8));
    QByteArray line = "first line\n";
    for (int i = 0; i < 2000; ++i)
        line += i % 5 == 0 ? "\t日本語x" : "abcかな";
    ed.SendScintilla(SB::SCI_SETTEXT, line.constData());
    const long start = ed.SendScintilla(SB::SCI_POSITIONFROMLINE, 1UL);
    long caret = start + 9000;
    const auto check = [&](const char *step) {
        const long length = ed.SendScintilla(SB::SCI_GETLENGTH);
        caret = std::min(caret, length);
        caret = ed.SendScintilla(SB::SCI_POSITIONBEFORE, (unsigned long)caret + 1);
        // From the caret first and last: a step starts from its column and is checked there.
        for (long pos : {caret, caret + 1, start + 5, length, caret + 300, caret - 7, caret}) {
            pos = std::clamp(pos, start, length);
            pos = ed.SendScintilla(SB::SCI_POSITIONBEFORE, (unsigned long)pos + 1);
            EXPECT_EQ(ed.SendScintilla(SB::SCI_GETCOLUMN, (unsigned long)pos),
                      columnCounted(ed, pos))
                << step << " at " << pos - start;
        }
    };
    check("first count");
    struct Step
    {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"typing at the caret", [&] { ed.SendScintilla(SB::SCI_INSERTTEXT, caret, "日x"); }},
        {"backspace", [&] { ed.SendScintilla(SB::SCI_DELETERANGE, caret - 1, 1L); }},
        {"a tab a little before", [&] { ed.SendScintilla(SB::SCI_INSERTTEXT, caret - 40, "\t"); }},
        {"typing before that tab", [&] { ed.SendScintilla(SB::SCI_INSERTTEXT, caret - 60, "x"); }},
        {"deleting a tab a little before",
         [&] { ed.SendScintilla(SB::SCI_DELETERANGE, caret - 40, 1L); }},
        {"text far before", [&] { ed.SendScintilla(SB::SCI_INSERTTEXT, start + 10, "長い"); }},
        {"a line break before", [&] { ed.SendScintilla(SB::SCI_INSERTTEXT, caret - 100, "\n"); }},
        {"undo", [&] { ed.SendScintilla(SB::SCI_UNDO); }},
        {"undo again", [&] { ed.SendScintilla(SB::SCI_UNDO); }},
        {"redo", [&] { ed.SendScintilla(SB::SCI_REDO); }},
        {"another tab width", [&] { ed.SendScintilla(SB::SCI_SETTABWIDTH, 4UL); }},
    };
    for (const Step &step : steps) {
        check(step.name); // counted once more, so that the step starts from a kept column
        step.run();
        check(step.name);
    }
}

// Find and replace in the active document: the four commands and their enabling, the find and
// replace dialogs with their histories and templates, the search run with its not-found flags,
// and the replace confirmation beside the match.
#include "AccessibleWalk.h"
#include "AppPaths.h"
#include "CommandList.h"
#include "DocumentsWorld.h"
#include "EventSounds.h"
#include "IniFile.h"
#include "KivTEConfirmReplaceDialog.h"
#include "KivTEDataModule.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "KivTEReplaceDialog.h"
#include "KivTESearchState.h"
#include "TSynEdit.h"
#include "TSynEditRegexSearch.h"

#include "PageControl.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixed paths handed out by the sound source in SetUp, so that sounds.played can be compared with
// the kind of sound expected.
const QString kAlert = QStringLiteral("/alert.wav");
const QString kClick = QStringLiteral("/click.wav");

// Runs the search commands against real editors in a visible page control. The dialogs are modal,
// so the helpers queue their input before they start a command; enabled states are read only after
// a refresh.
class SearchCommandsTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        // SearchState is shared by the whole program. It is reset here and again in TearDown, so
        // that texts, options and histories from one case don't reach the next.
        SearchState = TSearchState();
        setEventSoundSource([](int kind) {
            return kind == skAlert ? kAlert : kind == skClick ? kClick : QStringLiteral("/n.wav");
        });
        pages.resize(600, 400);
        pages.show();
    }
    void TearDown() override
    {
        // Deleting a page takes it out of the control, so index 0 is the next page until none is
        // left. The editors go before the base class tears down what they were built on.
        while (pages.count())
            delete pages.widget(0);
        SearchState = TSearchState();
        DocumentsWorld::TearDown();
    }

    // A document holding `text`, active as if it had the focus.
    TEditor *document(const QString &text)
    {
        IEditorItemPtr e = EditorList->CreateTabSheet(&pages);
        e->Open(QString());
        auto *editor = static_cast<TEditor *>(e.data());
        // The text is set directly, as no file is named. Activation and the pending events follow,
        // and the sounds are cleared last so that a case hears only what its own commands play.
        editor->Form->SynEditor->setText(text);
        editor->Form->ActivateCommands(true);
        QApplication::processEvents();
        sounds.played.clear();
        return editor;
    }
    static TSynEdit *control(TEditor *e) { return e->Form->SynEditor; }
    bool enabled(const char *name)
    {
        // The enabled state is worked out during an update pass; without it isEnabled() would give
        // the answer of the previous pass.
        CommandList::UpdateAllLists();
        return module->Action(QString::fromLatin1(name))->isEnabled();
    }
    // Calls the handler directly and doesn't look at the enabled state; cases that care ask
    // enabled() themselves.
    void run(const char *name) { module->Action(QString::fromLatin1(name))->OnExecute(); }

    // Runs `command`, which opens a dialog; `fill` sets it up, then OK (or Cancel) closes it.
    void withDialog(const char *command, const std::function<void(TTextSearchDialog *)> &fill,
                    bool ok = true)
    {
        // The timer has to be set before the command runs, because run() doesn't return until the
        // modal dialog closes. The dialog's own event loop fires it. The captured references stay
        // valid, as this function is still waiting in run() at that time.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TTextSearchDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(dialog);
            (ok ? dialog->btnOK : dialog->btnCancel)->click();
        });
        run(command);
    }
    void find(const QString &text, bool regex = false)
    {
        withDialog("actSearchFind", [&](TTextSearchDialog *d) {
            d->SetSearchText(text);
            d->SetSearchRegularExpression(regex);
        });
    }

    PageControl pages;
};

TEST_F(SearchCommandsTest, CommandsCarryTheirCaptionsHintsAndShortcuts)
{
    struct Row
    {
        const char *name, *caption, *hint, *shortcut;
    };
    const Row rows[] = {
        {"actSearchFind", "検索(&F)...", "テキストを検索", "Ctrl+F"},
        {"actSearchFindNext", "次を検索(&N)", "次候補を検索", "F3"},
        {"actSearchFindPrev", "前を検索(&P)", "前候補を検索", "Shift+F3"},
        {"actSearchReplace", "置換(&R)...", "テキストの置換", "Ctrl+H"},
    };
    for (const Row &r : rows) {
        Command *c = module->Action(QString::fromLatin1(r.name));
        ASSERT_NE(c, nullptr) << r.name;
        EXPECT_EQ(c->Category, QStringLiteral("Search"));
        EXPECT_EQ(c->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(c->statusTip(), QString::fromUtf8(r.hint)) << r.name;
        EXPECT_EQ(c->shortcut(), QKeySequence(QString::fromLatin1(r.shortcut)));
        // No document was created in this case, so each of the four must be off.
        EXPECT_FALSE(enabled(r.name)) << "no active document";
    }
}

TEST_F(SearchCommandsTest, EmptyAndReadOnlyDocumentsDisableWhatTheyCannotDo)
{
    // Line breaks alone count as an empty document: even with a search text at hand, all four
    // commands stay off until real characters arrive.
    TEditor *e = document(QStringLiteral("\r\n\r\n"));
    SearchState.SearchText = QStringLiteral("a");
    for (const char *name :
         {"actSearchFind", "actSearchFindNext", "actSearchFindPrev", "actSearchReplace"})
        EXPECT_FALSE(enabled(name)) << name;
    control(e)->setText(QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_TRUE(enabled("actSearchFind"));
    EXPECT_TRUE(enabled("actSearchFindNext"));
    EXPECT_TRUE(enabled("actSearchReplace"));
    // Read-only takes away replacing but not finding.
    control(e)->SetReadOnly(true);
    QApplication::processEvents();
    EXPECT_FALSE(enabled("actSearchReplace"));
    EXPECT_TRUE(enabled("actSearchFind"));
}

TEST_F(SearchCommandsTest, NextAndPreviousFollowTheNotFoundFlags)
{
    TEditor *e = document(QStringLiteral("ab ab"));
    // The first match covers columns 1 and 2 of "ab ab". It is selected, and the dialog's click is
    // the only sound.
    find(QStringLiteral("ab"));
    EXPECT_EQ(control(e)->selectedText(), QStringLiteral("ab"));
    EXPECT_TRUE(SearchState.FromCaret) << "the next dialog starts from the caret";
    EXPECT_EQ(sounds.played, QStringList({kClick}));

    // F3 finds the second, then nothing: F3 goes off, Shift+F3 still works and turns it back on.
    run("actSearchFindNext");
    EXPECT_EQ(control(e)->caretXY(), BufferCoord({6, 1}));
    run("actSearchFindNext");
    EXPECT_EQ(sounds.played.last(), kAlert);
    EXPECT_FALSE(control(e)->hasSelectedText());
    EXPECT_FALSE(enabled("actSearchFindNext"));
    EXPECT_TRUE(enabled("actSearchFindPrev"));
    run("actSearchFindPrev");
    // Going back from column 6 finds the same second match again, but a backward match leaves the
    // caret at its start, column 4.
    EXPECT_EQ(control(e)->caretXY(), BufferCoord({4, 1}));
    EXPECT_TRUE(enabled("actSearchFindNext"));

    // A failed dialog search leaves both off until a dialog search succeeds; editing does not
    // bring them back.
    find(QStringLiteral("zz"));
    EXPECT_FALSE(enabled("actSearchFindNext"));
    EXPECT_FALSE(enabled("actSearchFindPrev"));
    control(e)->insert(QStringLiteral("zz"));
    EXPECT_FALSE(enabled("actSearchFindNext"));
    // The successful search above switched this on. Clearing it frees the next dialog search from
    // the caret, which the failed search and the insertion have left somewhere in the line.
    SearchState.FromCaret = false;
    find(QStringLiteral("ab"));
    EXPECT_TRUE(enabled("actSearchFindNext"));
    EXPECT_TRUE(enabled("actSearchFindPrev"));
}

TEST_F(SearchCommandsTest, OkWithAnEmptyTextSearchesNothingAndDisablesNextAndPrevious)
{
    TEditor *e = document(QStringLiteral("ab ab"));
    find(QStringLiteral("ab"));
    find(QString());
    // The selection is the one the first search made. An empty text neither moves nor clears it,
    // yet it does switch off both repeat commands.
    EXPECT_EQ(control(e)->selectedText(), QStringLiteral("ab")) << "no search ran";
    EXPECT_FALSE(enabled("actSearchFindNext"));
    EXPECT_FALSE(enabled("actSearchFindPrev"));
}

TEST_F(SearchCommandsTest, AOneLineSelectionBecomesTheSearchText)
{
    struct Row
    {
        int fromLine, fromIndex, toLine, toIndex;
        const char *expected;
    };
    const Row rows[] = {{0, 1, 0, 3, "bc"}, {0, 1, 1, 1, "old"}};
    for (const Row &r : rows) {
        TEditor *e = document(QStringLiteral("abcd\r\nefgh"));
        SearchState.SearchText = QStringLiteral("old");
        control(e)->setSelection(r.fromLine, r.fromIndex, r.toLine, r.toIndex);
        QString shown;
        // Cancelled after reading, since only what the dialog proposes matters here.
        withDialog(
            "actSearchFind", [&](TTextSearchDialog *d) { shown = d->SearchText(); }, false);
        EXPECT_EQ(shown, QString::fromUtf8(r.expected));
    }
}

TEST_F(SearchCommandsTest, HistoryKeepsTenEntriesNewestFirstWithoutCaseTwins)
{
    document(QStringLiteral("abc"));
    // "ABC" differs from the new "abc" only in case, so it is dropped and the new spelling goes to
    // the front: abc, x, y.
    SearchState.SearchHistory = QStringLiteral("x\r\nABC\r\ny");
    find(QStringLiteral("abc"));
    EXPECT_EQ(SearchState.SearchHistory, QStringLiteral("abc\r\nx\r\ny"));

    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QString::number(i);
    SearchState.SearchHistory = eleven.join(QStringLiteral("\r\n"));
    // "1" is already first and isn't doubled. The list is cut to ten, so 1 to 10 stay and 11, the
    // oldest, falls off. The document holds no "1", which shows that a search enters the history
    // even when it finds nothing.
    find(QStringLiteral("1"));
    EXPECT_EQ(SearchState.SearchHistory, eleven.mid(0, 10).join(QStringLiteral("\r\n")));
}

TEST_F(SearchCommandsTest, TypedTextIsSearchedAsTypedWhateverTheHistoryHolds)
{
    TEditor *e = document(QStringLiteral("INT int"));
    SearchState.SearchHistory = QStringLiteral("INT\r\nx");
    SearchState.CaseSensitive = true;
    // Typed key by key rather than set through SetSearchText, because only real typing could let
    // the combo box complete or replace "int" with the "INT" of its history.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TTextSearchDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cbSearchText->setEditText(QString());
        QTest::keyClicks(dialog->cbSearchText->lineEdit(), QStringLiteral("int"));
        QTest::keyClick(dialog->cbSearchText->lineEdit(), Qt::Key_Return);
        // Return may have accepted the dialog already; OK is clicked only if it is still open.
        if (dialog->isVisible())
            dialog->btnOK->click();
    });
    run("actSearchFind");
    EXPECT_EQ(SearchState.SearchText, QStringLiteral("int"));
    EXPECT_EQ(SearchState.SearchHistory, QStringLiteral("int\r\nx"));
    // "int" stands at columns 5 to 7, so the caret ends at 8. Had "INT" been searched instead, it
    // would stand at 4.
    EXPECT_EQ(control(e)->caretXY(), BufferCoord({8, 1}));
}

TEST_F(SearchCommandsTest, NextAndPreviousGoOnInsideTheSelectionSearched)
{
    TEditor *e = document(QStringLiteral("ab ab ab ab"));
    // The matches start at indexes 0, 3, 6 and 9. The selection from 2 to 11 leaves out the first.
    control(e)->setSelection(0, 2, 0, 11); // the last three
    withDialog("actSearchFind", [](TTextSearchDialog *d) {
        d->SetSearchText(QStringLiteral("ab"));
        d->SetSearchInSelectionOnly(true);
        d->SetSearchBackwards(true);
    });
    // Gives the start index of the selected match, or -1 when nothing is selected. Both ends write
    // to the same line variable, as the text has a single line.
    auto matchAt = [&] {
        int line = 0, from = 0, to = 0;
        control(e)->getSelection(&line, &from, &line, &to);
        return control(e)->hasSelectedText() ? from : -1;
    };
    // A backward search in the selection begins at its end, so the last match comes first.
    EXPECT_EQ(matchAt(), 9);
    run("actSearchFindPrev");
    EXPECT_EQ(matchAt(), 6);
    run("actSearchFindNext");
    // After a backward match the caret stands at the match's start, so searching forward from the
    // caret would hit index 6 again. The search has to begin behind the match. It also shows that
    // "next" goes forward although the dialog asked for backward.
    EXPECT_EQ(matchAt(), 9) << "forward from the match, not the match again";
    run("actSearchFindNext");
    EXPECT_EQ(sounds.played.last(), kAlert) << "nothing after it in the selection";
    // The failed search left no match selected, so the three steps back land on 9, 6 and 3.
    for (int i = 0; i < 3; ++i)
        run("actSearchFindPrev");
    EXPECT_EQ(matchAt(), 3);
    run("actSearchFindPrev");
    EXPECT_EQ(sounds.played.last(), kAlert) << "the first ab lies outside the selection";
}

TEST_F(SearchCommandsTest, RegexBoxShowsTemplatesAndClearEmptiesTheText)
{
    document(QStringLiteral("abc"));
    QString afterClear = QStringLiteral("unset");
    QString afterToken;
    // Each variable starts with a value the checks would refuse, so a dialog that never ran can't
    // pass. Visibility is noted while the dialog is open, since a closed dialog shows none of its
    // children.
    bool shownWithBox = false, shownWithoutBox = true;
    withDialog(
        "actSearchFind",
        [&](TTextSearchDialog *d) {
            EXPECT_EQ(d->cbRegTplt->count(), TTextSearchDialog::kTemplateCount);
            d->cbRegularExpression->setChecked(true);
            shownWithBox = d->GroupBox1->isVisible();
            d->SetSearchText(QStringLiteral("abc"));
            // Emits the signal a user's choice would send. Entry 7 takes the place of "abc"
            // instead of being added to it, and entry 0 empties the field.
            d->cbRegTplt->activated(7);
            afterToken = d->SearchText();
            d->cbRegTplt->activated(0);
            afterClear = d->SearchText();
            d->cbRegularExpression->setChecked(false);
            shownWithoutBox = d->GroupBox1->isVisible();
        },
        false);
    EXPECT_TRUE(shownWithBox);
    EXPECT_FALSE(shownWithoutBox);
    EXPECT_EQ(afterToken, QStringLiteral("[a-zA-Z_][a-zA-Z_0-9]*"));
    EXPECT_EQ(afterClear, QString());
}

TEST(SearchTemplatesTest, EachTemplateMatchesItsExample)
{
    // Each row holds a text and the exact part its template must select, listed in the order of
    // kTemplates. The text around the match shows where it has to stop: "x = -12.5;" gives
    // "-12.5", with the sign but without the semicolon.
    const char *examples[TTextSearchDialog::kTemplateCount][2] = {
        {"", ""},
        {"ip 10.0.255.1 x", "10.0.255.1"},
        {"see http://example.com:80/a/b#top now", "http://example.com:80/a/b#top"},
        {"x = -12.5;", "-12.5"},
        {"say 'hi' ok", "'hi'"},
        {"say \"hi\" ok", "\"hi\""},
        {"at 12:30 pm", "12:30"},
        {"1 _name2 +", "_name2"},
    };
    TSynEdit edit;
    TSynEditRegexSearch regex;
    edit.setSearchEngine(&regex);
    // Entry 0 is the one that clears the text and has no pattern to try.
    for (int i = 1; i < TTextSearchDialog::kTemplateCount; ++i) {
        edit.setText(QString::fromUtf8(examples[i][0]));
        const QString pattern = QString::fromUtf8(TTextSearchDialog::kTemplates[i].pattern);
        ASSERT_EQ(edit.searchReplace(pattern, QString(), SearchOption::EntireScope), 1) << i;
        EXPECT_EQ(edit.selectedText(), QString::fromUtf8(examples[i][1])) << i;
    }
}

TEST_F(SearchCommandsTest, AMalformedPatternFindsNothingAndSaysNothing)
{
    TEditor *e = document(QStringLiteral("ab(c"));
    // "b(" does occur literally in "ab(c", so a fallback to plain search would select it. As a
    // regular expression its group is never closed, so nothing may be found.
    find(QStringLiteral("b("), true);
    EXPECT_FALSE(control(e)->hasSelectedText());
    EXPECT_EQ(sounds.played, QStringList({kClick})) << "no alert sound";
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(e->NotFoundForward) << "flags as the dialog left them";
}

// Answers each confirmation with the next button of `answers` and records where it stood.
struct ConfirmationScript
{
    // Pointers to the dialog's button members, used up from the front, so a script can be written
    // before any dialog exists.
    QList<QPushButton * TConfirmReplaceDialog::*> answers;
    QList<QPoint> places;
    QSet<QObject *> instances;
    QTimer timer;

    ConfirmationScript()
    {
        // With an interval of 0 the timer fires whenever the event loop is idle, including the
        // loop of the modal confirmation. Ticks without an open confirmation, or without an answer
        // left, do nothing, so a script must hold an answer for each question it expects.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *d = qobject_cast<TConfirmReplaceDialog *>(QApplication::activeModalWidget());
            if (!d || answers.isEmpty())
                return;
            // Place and instance are noted before the click, which may already close or move the
            // dialog. The pointers serve only to count distinct dialogs.
            places << d->pos();
            instances << d;
            (d->*answers.takeFirst())->click();
        });
        timer.start();
    }
};

TEST_F(SearchCommandsTest, ReplaceAsksBesideEachMatchWithOneConfirmationPerPass)
{
    TEditor *e = document(QStringLiteral("cat cat cat cat"));
    ConfirmationScript script;
    // The first match is replaced, the second skipped, and the third answer covers the third and
    // fourth: three questions for four matches, giving "犬 cat 犬 犬".
    script.answers = {&TConfirmReplaceDialog::btnReplace, &TConfirmReplaceDialog::btnSkip,
                      &TConfirmReplaceDialog::btnReplaceAll};
    withDialog("actSearchReplace", [](TTextSearchDialog *d) {
        d->SetSearchText(QStringLiteral("cat"));
        static_cast<TTextReplaceDialog *>(d)->SetReplaceText(QStringLiteral("犬"));
    });
    EXPECT_EQ(control(e)->text(), QStringLiteral("犬 cat 犬 犬"));
    EXPECT_EQ(script.places.size(), 3);
    EXPECT_EQ(script.instances.size(), 1);
    EXPECT_TRUE(ConfirmReplaceDialog.isNull()) << "gone with the pass";
    EXPECT_EQ(SearchState.ReplaceHistory, QStringLiteral("犬"));
    // A single undo takes back the whole pass, however many matches it replaced.
    control(e)->undo();
    EXPECT_EQ(control(e)->text(), QStringLiteral("cat cat cat cat"));

    // Cancel ends the pass and keeps what was replaced.
    script.answers = {&TConfirmReplaceDialog::btnReplace, &TConfirmReplaceDialog::btnCancel};
    // Lets the second pass start at the top again. The dialog is accepted as it opens, because it
    // still holds "cat" and "犬" from the first pass.
    SearchState.FromCaret = false;
    withDialog("actSearchReplace", [](TTextSearchDialog *) {});
    EXPECT_EQ(control(e)->text(), QStringLiteral("犬 cat cat cat"));
}

TEST_F(SearchCommandsTest, EqualSearchAndReplaceTextsNeverAsk)
{
    TEditor *e = document(QStringLiteral("cat cat"));
    ConfirmationScript script;
    withDialog("actSearchReplace", [](TTextSearchDialog *d) {
        d->SetSearchText(QStringLiteral("cat"));
        static_cast<TTextReplaceDialog *>(d)->SetReplaceText(QStringLiteral("cat"));
    });
    EXPECT_TRUE(script.places.isEmpty());
    EXPECT_EQ(control(e)->text(), QStringLiteral("cat cat"));
    // Replacing a text by itself must not leave an undo step either.
    EXPECT_FALSE(control(e)->CanUndo());
}

TEST(ConfirmReplaceTest, PlacesItselfBesideTheMatch)
{
    struct Row
    {
        const char *name;
        QRect editor;
        int x, y1, y2;
        QSize frame;
        QPoint expected;
    };
    // The dialog is 328 x 98 inside; a desktop frame makes it 336 x 119.
    const QSize bare(328, 98), framed(336, 119);
    // The editor spans x 100 to 700 and y 100 to 400. Below a match the dialog goes 4 under y2:
    // 135 + 4 = 139. Above, it ends 4 over y1: 300 - 98 - 4 = 198, or 300 - 119 - 4 = 177 with a
    // frame. At x = 600 it would pass the right edge, so it moves to 700 - 328 = 372, or 700 - 336
    // = 364. An editor 201 wide is narrower than the dialog, which is centred on it: 100 - 127 / 2
    // = 37 in whole numbers.
    const Row rows[] = {
        {"below a match high up", {100, 100, 600, 300}, 150, 120, 135, bare, {150, 139}},
        {"above a match in the lower third", {100, 100, 600, 300}, 150, 300, 315, bare, {150, 198}},
        {"above, clear of the frame", {100, 100, 600, 300}, 150, 300, 315, framed, {150, 177}},
        {"right edges aligned near the right",
         {100, 100, 600, 300},
         600,
         120,
         135,
         bare,
         {372, 139}},
        {"right frame edge aligned", {100, 100, 600, 300}, 600, 120, 135, framed, {364, 139}},
        {"centred on a narrow editor", {100, 100, 201, 300}, 150, 120, 135, bare, {37, 139}},
        {"narrow as wide as the dialog", {100, 100, 328, 300}, 150, 120, 135, bare, {100, 139}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TConfirmReplaceDialog::placement(r.editor, r.x, r.y1, r.y2, r.frame), r.expected)
            << r.name;
    TConfirmReplaceDialog dialog;
    // The same match as in the second row, now through the real window. The question names the
    // replacement text, not the text found.
    dialog.PlaceNearMatch({100, 100, 600, 300}, 150, 300, 315, QStringLiteral("x"));
    EXPECT_EQ(dialog.pos(), QPoint(150, 198)) << "no frame offscreen";
    EXPECT_EQ(dialog.lblConfirmation->text(), QStringLiteral("この文字を \"x\" に置き換えますか?"));
}

TEST(ConfirmReplaceTest, PlainLettersAnswerAsTheButtonsDo)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int answer;
    } cases[] = {
        {Qt::Key_Y, Qt::NoModifier, TConfirmReplaceDialog::Yes},
        {Qt::Key_N, Qt::NoModifier, TConfirmReplaceDialog::No},
        {Qt::Key_A, Qt::NoModifier, TConfirmReplaceDialog::All},
        {Qt::Key_A, Qt::ShiftModifier, TConfirmReplaceDialog::All},
        {Qt::Key_Escape, Qt::NoModifier, TConfirmReplaceDialog::Cancel},
    };
    for (const auto &c : cases) {
        // A new dialog for each key, since every answer closes it. The result starts at -1 so that
        // a key that does nothing shows up as a mismatch.
        TConfirmReplaceDialog dialog;
        int result = -1;
        QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
        dialog.show();
        // Shortcuts are matched only in an active window, so the key has to wait for the
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Through the window, as the desktop delivers keys, so that shortcuts take part.
        QTest::keyClick(dialog.windowHandle(), c.key, c.modifiers);
        EXPECT_EQ(result, c.answer) << c.key << " " << int(c.modifiers);
    }
}

} // namespace

namespace {

TEST_F(SearchCommandsTest, DialogsComeBackWhereTheyWereLeft)
{
    document(QStringLiteral("abc"));
    for (const char *command : {"actSearchFind", "actSearchReplace"}) {
        // Cancelling is enough: the position is kept however the dialog closes. The second opening
        // reads it back.
        withDialog(
            command, [](TTextSearchDialog *d) { d->move(123, 77); }, false);
        QPoint reopened;
        withDialog(
            command, [&](TTextSearchDialog *d) { reopened = d->pos(); }, false);
        EXPECT_EQ(reopened, QPoint(123, 77)) << command;
    }
    // Find and replace keep their positions in sections of their own; one coordinate is checked in
    // each.
    const IniFile ini(AppPaths::settingsFile());
    EXPECT_EQ(ini.readInteger(QStringLiteral("TextSearchDialog"), QStringLiteral("Left"), 0), 123);
    EXPECT_EQ(ini.readInteger(QStringLiteral("TextReplaceDialog"), QStringLiteral("Top"), 0), 77);
}

// What a screen reader reads in the find and replace dialogs, in order: each field by its label,
// the options and buttons by their captions.
TEST_F(SearchCommandsTest, ScreenReadersReadTheDialogsByName)
{
    document(QStringLiteral("abc"));
    QStringList find, replace;
    withDialog(
        "actSearchFind",
        [&](TTextSearchDialog *d) {
            d->SetSearchRegularExpression(true); // the templates show
            find = AccessibleWalk::readOut(d);
        },
        false);
    withDialog(
        "actSearchReplace", [&](TTextSearchDialog *d) { replace = AccessibleWalk::readOut(d); },
        false);
    // The captions in the order the walk meets them, each after its kind of control. An editable
    // combo box is read twice, once as the box and once as its text field, both by the same label.
    const QStringList options
        = {"CheckBox 大文字と小文字の区分", "CheckBox 単語単位", "CheckBox 現在位置から",
           "CheckBox 選択範囲で検索",       "CheckBox 正規表現", "RadioButton 前方検索",
           "RadioButton 後方検索"};
    const QStringList text = {"ComboBox 検索文字列", "EditableText 検索文字列"};
    const QStringList buttons = {"Button 実行", "Button 中止"};
    const QStringList templates = {"ComboBox 正規表現テンプレート"};
    const QStringList replaceText = {"ComboBox 置換文字列", "EditableText 置換文字列"};
    EXPECT_EQ(find, text + options + templates + buttons);
    // The regular expression option set in the cancelled find dialog doesn't carry over, so no
    // templates are read here. The replacement field comes last, after the buttons.
    EXPECT_EQ(replace, text + options + buttons + replaceText);
}

} // namespace

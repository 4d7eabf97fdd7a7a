// The editor options dialog: page marks and the confirming buttons, the panels shown and
// hidden, applying to open editors, saving, the failed save, and the key-assignment editor.
#include "DocumentsWorld.h"
#include "KeyAssignmentEditor.h"
#include "KivButtonEX.h"
#include "KivNumEditCtrl.h"
#include "KivSpinNumEdit.h"
#include "KivTEEditorIntf.h"
#include "KivTEEditorOptionForm.h"
#include "KivTESynEditProps.h"
#include "PageControl.h"
#include "TSynEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Exercises the editor options dialog against the shared stored properties and real editors opened
// in a local page control. A test first puts the stored properties into a known state, then builds
// the form, changes controls and emits OnClick of a button instead of running the dialog modally.
// Results are checked in up to three places: the stored properties, the properties of the open
// editors and the ini file. The key-assignment editor is tested both through the form, where it
// does open modally, and on its own with a small key map.
class EditorOptionFormTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        settings.Load();
    }
    void TearDown() override
    {
        // Deleting a page takes it out of the control, so index 0 is the next one until none is
        // left. The editors have to go before the base class tears down the world they were
        // created in.
        while (pages.count())
            delete pages.widget(0);
        DocumentsWorld::TearDown();
    }
    // A reference to the live properties, not a snapshot: after an update it shows the new values.
    // Tests that need the old ones copy them or compute their expectation before emitting OnClick.
    const EditorProperties &stored() const { return settings.EditorProps->properties(); }
    // Changes a copy and hands it back whole, so that setProperties sees one complete set. Call it
    // before building the form, whose controls and comparisons start from the stored values.
    void store(const std::function<void(EditorProperties &)> &change)
    {
        EditorProperties p = stored();
        change(p);
        settings.EditorProps->setProperties(p);
    }
    TSynEdit *openEditor()
    {
        IEditorItemPtr e = EditorList->CreateTabSheet(&pages);
        e->Open(QString());
        return e->GetEditControl();
    }
    // Tells whether the dialog offers to apply, checking on the way that both confirming buttons
    // agree; the answer itself is the update button's state.
    bool confirmable(TFormOptEditor &form)
    {
        EXPECT_EQ(form.SaveButton->isEnabled(), form.UpdateButton->isEnabled());
        return form.UpdateButton->isEnabled();
    }
    PageControl pages;
};

TEST_F(EditorOptionFormTest, MarksFollowTheDifferencesFromTheStoredProperties)
{
    // Both values are chosen so that the test can move away from them: bold can be unticked, and
    // the format is not the one at index 0 of the list.
    store([](EditorProperties &p) {
        p.font.Style = fsBold;
        p.scrollHintFormat = shfTopToBottom;
    });
    TFormOptEditor form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("エディタオプション"));
    EXPECT_FALSE(confirmable(form));

    // Tab width there and back.
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgControl);
    const int width = stored().tabWidth;
    // Picks a width sure to differ from the stored one: 4 when that is 8, otherwise 8.
    form.TabWidth->SetValue(width == 8 ? 4 : 8);
    EXPECT_EQ(form.PageMark(TFormOptEditor::pgControl), 1);
    EXPECT_TRUE(confirmable(form));
    form.TabWidth->SetValue(width);
    EXPECT_EQ(form.PageMark(TFormOptEditor::pgControl), 0);
    EXPECT_FALSE(confirmable(form));

    // Bold taken off a bold font; the scroll-hint format changed; each marks the page alone.
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgColorFont);
    form.FontStyle[0]->setChecked(false);
    EXPECT_EQ(form.PageMark(TFormOptEditor::pgColorFont), 1);
    // Only the font style had changed, so restoring it must leave nothing to confirm before the
    // next difference is tried.
    form.FontStyle[0]->setChecked(true);
    EXPECT_FALSE(confirmable(form));
    form.ScrollHintFormat->setCurrentIndex(0);
    EXPECT_EQ(form.PageMark(TFormOptEditor::pgColorFont), 1);

    // The key page hides the confirming buttons; they come back as they were.
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgKeys);
    EXPECT_TRUE(form.UpdateButton->isHidden());
    EXPECT_TRUE(form.SaveButton->isHidden());
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgOptions);
    EXPECT_FALSE(form.UpdateButton->isHidden());
    // The scroll-hint format is still changed, so the buttons have to return enabled and not
    // merely visible.
    EXPECT_TRUE(confirmable(form));

    // Closing changes nothing.
    const EditorProperties before = stored();
    emit form.CloseButton->OnClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(stored() == before);
}

TEST_F(EditorOptionFormTest, PanelsFollowTheirCheckBoxes)
{
    store([](EditorProperties &p) {
        p.gutter.visible = true;
        p.gutter.showLineNumbers = false;
        p.gutter.useFontStyle = true;
    });
    TFormOptEditor form;
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgGutter);
    EXPECT_FALSE(form.GutterOptions->isHidden());
    EXPECT_TRUE(form.LineNumberPanel->isHidden());
    EXPECT_FALSE(form.UseTextFont->isChecked()); // the gutter's font is the text's when unchecked
    form.ShowLineNumbers->setChecked(true);
    EXPECT_FALSE(form.LineNumberPanel->isHidden());
    EXPECT_FALSE(form.GutterFontPanel->isHidden());
    form.UseTextFont->setChecked(true);
    EXPECT_TRUE(form.GutterFontPanel->isHidden());
    form.GutterVisible->setChecked(false);
    EXPECT_TRUE(form.GutterOptions->isHidden());

    // Hidden flags are offered nowhere but pass through as they were.
    EXPECT_TRUE(form.Options[eoEnhanceEndKey]->isHidden());
    // This option is shown, unlike the one above, but cannot be switched.
    EXPECT_FALSE(form.Options[eoDropFiles]->isEnabled());
    EXPECT_EQ(form.Options[eoEnhanceEndKey]->isChecked(), stored().hasOption(eoEnhanceEndKey));
}

TEST_F(EditorOptionFormTest, KeepsOneFixedSizeOnEveryPage)
{
    TFormOptEditor form;
    form.show();
    // Taken once the dialog is shown, as the reference for every page. Minimum and maximum both
    // equal to it mean that neither the user nor a page with larger contents can resize the
    // dialog.
    const QSize size = form.size();
    for (int page = 0; page < TFormOptEditor::PageCount; ++page) {
        form.PageControl1->setCurrentIndex(page);
        QApplication::processEvents(); // the layouts settle
        EXPECT_EQ(form.minimumSize(), size) << page;
        EXPECT_EQ(form.maximumSize(), size) << page;
    }
}

TEST_F(EditorOptionFormTest, CursorListShowsCaptionsAndStoresTheNames)
{
    store([](EditorProperties &p) { p.gutter.cursor = -21; }); // crHandPoint
    TFormOptEditor form;
    EXPECT_EQ(form.GutterCursor->currentText(), QStringLiteral("リンクの選択 (指)"));
    for (int i = 0; i < form.GutterCursor->count(); ++i)
        EXPECT_FALSE(form.GutterCursor->itemText(i).startsWith(QLatin1String("cr")));
    EXPECT_FALSE(confirmable(form));
    // The list shows captions but carries the cursor names as item data, so the entry is looked up
    // by name. Applying turns the name into the stored number: crIBeam becomes -4, as -21 was
    // shown as the hand's caption.
    form.GutterCursor->setCurrentIndex(form.GutterCursor->findData(QStringLiteral("crIBeam")));
    emit form.UpdateButton->OnClick();
    EXPECT_EQ(stored().gutter.cursor, -4);
}

TEST_F(EditorOptionFormTest, UpdateGivesOpenEditorsTheValuesWithoutWritingTheFile)
{
    TSynEdit *a = openEditor();
    TSynEdit *b = openEditor();
    // Makes one editor differ from the stored properties, to show below that an update overwrites
    // this too.
    a->SetReadOnly(true);
    const QString file = dir.file(QStringLiteral("MivoEditor.ini"));
    // The file may not exist yet; that counts as empty here and in the comparison at the end, so
    // the test holds either way.
    const QByteArray before = QFile::exists(file) ? [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }()
                                                  : QByteArray();

    TFormOptEditor form;
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgControl);
    form.TabWidth->SetValue(stored().tabWidth + 3);
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgOptions);
    form.Options[eoTabsToSpaces]->setChecked(!stored().hasOption(eoTabsToSpaces));
    // Both expectations are worked out before the click, because stored() returns the new values
    // afterwards and adding 3 again would be wrong.
    const int width = stored().tabWidth + 3;
    const bool spaces = !stored().hasOption(eoTabsToSpaces);
    emit form.UpdateButton->OnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    EXPECT_EQ(stored().tabWidth, width);
    for (TSynEdit *control : {a, b}) {
        EXPECT_EQ(control->properties().tabWidth, width);
        EXPECT_EQ(control->properties().hasOption(eoTabsToSpaces), spaces);
    }
    EXPECT_FALSE(a->properties().readOnly); // the stored value, copied like the others
    QFile f(file);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
}

TEST_F(EditorOptionFormTest, SaveWritesWhatTheNextStartReads)
{
    TSynEdit *control = openEditor();
    TFormOptEditor form;
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgControl);
    form.ExtraLineSpacing->SetValue(3);
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgGutter);
    form.ShowLineNumbers->setChecked(!stored().gutter.showLineNumbers);
    const bool numbers = !stored().gutter.showLineNumbers;
    emit form.SaveButton->OnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(control->properties().extraLineSpacing, 3);

    // A second settings object reads the file afresh, so the values can only come from what was
    // written, not from the memory of the first.
    TAppIniData next;
    next.Load();
    EXPECT_EQ(next.EditorProps->properties().extraLineSpacing, 3);
    EXPECT_EQ(next.EditorProps->properties().gutter.showLineNumbers, numbers);
}

TEST_F(EditorOptionFormTest, AFailedSaveKeepsTheDialogOpenAndTheEditorsAsTheyWere)
{
    TSynEdit *control = openEditor();
    const int width = control->properties().tabWidth;
    QFile::remove(dir.file(QStringLiteral("MivoEditor.ini")));
    // A directory under the file's name makes the write fail on any platform, with no need to play
    // with permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MivoEditor.ini"))); // where the file was
    TFormOptEditor form;
    form.PageControl1->setCurrentIndex(TFormOptEditor::pgControl);
    form.TabWidth->SetValue(width + 1);
    emit form.SaveButton->OnClick();
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(form.result(), 0); // neither accepted nor rejected: still open
    // The editor keeps its old width: a failed save must not leave open editors with values the
    // file never received.
    EXPECT_EQ(control->properties().tabWidth, width);
}

TEST_F(EditorOptionFormTest, EditedKeysReplaceTheMapOnlyOnOk)
{
    TFormOptEditor form;
    const int count = stored().keystrokes.Count();
    ASSERT_GT(count, 0);
    // Queues the answer before EditKeys is called, since that call blocks in the editor's modal
    // loop. The timer fires inside that loop, finds the editor as the active modal widget, removes
    // the first assignment and closes it either way. Queued after EditKeys, it would never get to
    // run.
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto *editor = qobject_cast<KeyAssignmentEditor *>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("キー割り当て エディタ"));
            editor->removeAssignment(0);
            ok ? editor->accept() : editor->reject();
        });
    };
    answer(false);
    form.EditKeys();
    EXPECT_EQ(stored().keystrokes.Count(), count);

    answer(true);
    form.EditKeys();
    EXPECT_EQ(stored().keystrokes.Count(), count - 1);
    ASSERT_EQ(form.KeyList->topLevelItemCount(), count - 1);
    // Numbers are padded to four places and run on without a gap: the row after the removed one
    // has become number 1.
    EXPECT_EQ(form.KeyList->topLevelItem(0)->text(0), QStringLiteral("   1"));
    EXPECT_EQ(form.KeyList->topLevelItem(count - 2)->text(0),
              QStringLiteral("%1").arg(count - 1, 4));
    EXPECT_FALSE(confirmable(form)); // a new key map alone marks no page
}

TEST_F(EditorOptionFormTest, KeyEditorRefusesKeysAnotherCommandUses)
{
    KeyStrokes keys;
    keys.Clear();
    const int ctrlK = KeyStrokes::ShortCut(Qt::Key_K, Qt::ControlModifier);
    const int ctrlB = KeyStrokes::ShortCut(Qt::Key_B, Qt::ControlModifier);
    const int ctrlJ = KeyStrokes::ShortCut(Qt::Key_J, Qt::ControlModifier);
    // The two starting entries cover both shapes of assignment: Ctrl+J alone, and Ctrl+K followed
    // by Ctrl+B. A second key of 0 means there is none.
    ASSERT_TRUE(keys.Add({ecUndo, ctrlJ, 0}));
    ASSERT_TRUE(keys.Add({ecRedo, ctrlK, ctrlB}));
    KeyAssignmentEditor editor(keys);

    struct Case
    {
        KeyStroke stroke;
        bool accepted;
        const char *named; // the command the message names
    };
    // All cases run against the same editor, so the accepted one stands last; placed earlier, it
    // would be in the map the later ones are checked against. The rule they trace: a single key
    // may not equal or begin another assignment, while pairs may share their first key if the
    // second differs.
    const Case cases[] = {
        {{ecCopy, ctrlJ, 0}, false, "ecUndo"},     // the same key
        {{ecCopy, ctrlK, 0}, false, "ecRedo"},     // begins another's pair
        {{ecCopy, ctrlJ, ctrlB}, false, "ecUndo"}, // a pair begun by a single key
        {{ecCopy, ctrlK, ctrlB}, false, "ecRedo"}, // the same pair
        {{ecCopy, 0, 0}, false, nullptr},          // no key
        {{ecCopy, ctrlK, ctrlJ}, true, nullptr},   // another pair on the same first key
    };
    for (const Case &c : cases) {
        prompts.shown.clear();
        EXPECT_EQ(editor.addAssignment(c.stroke), c.accepted)
            << KeyStrokes::ShortCutToText(c.stroke.ShortCut).toStdString();
        // A refusal is reported by exactly one message, an accepted assignment by none.
        EXPECT_EQ(prompts.shown.size(), c.accepted ? 0 : 1);
        if (c.named) {
            EXPECT_TRUE(prompts.shown.value(0).text.contains(QLatin1String(c.named)));
        }
    }
    // Two entries to begin with plus the one accepted; the refused ones left nothing behind.
    EXPECT_EQ(editor.keystrokes().Count(), 3);
    EXPECT_EQ(editor.List->topLevelItem(2)->text(1), QStringLiteral("Ctrl+K, Ctrl+J"));

    // An assignment changed to its own keys is no clash.
    EXPECT_TRUE(editor.changeAssignment(0, {ecCopy, ctrlJ, 0}));
    // Replaced in place, ecUndo giving way to ecCopy. That command now has two assignments, Ctrl+J
    // and Ctrl+K, Ctrl+J: only keys clash, not commands.
    EXPECT_EQ(editor.keystrokes().Items(0).Command, ecCopy);
}

} // namespace

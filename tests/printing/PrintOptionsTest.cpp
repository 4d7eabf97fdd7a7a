// The print options dialog and the header/footer item editor: refused margins and band heights,
// the line-number options, the item grid with add, edit and delete, "デフォルトとして保存" one
// part per press, and the item editor's "OK" enabling.
#include "AccessibleWalk.h"
#include "AppPaths.h"
#include "ColorBox.h"
#include "FontSubstitutes.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivNumEditCtrl.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppIniData.h"
#include "KivTEFHItemEditForm.h"
#include "KivTEPreviewForm.h"
#include "KivTEPrintOptionForm.h"
#include "KivTableGrid.h"
#include "TSynEditPrint.h"
#include "TSynEditPrintPreview.h"
#include "TestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Joins one component, one preview and a PDF printer, and points the global settings at the
// fixture's own. Forms from makeForm() work on these shared objects, so a test changes a field and
// then looks at the component, the preview or the settings file.
class PrintOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FontSubstitutes::install();
        // A global pointer to a member of this fixture, set before any form is made.
        AppIniData = &settings;
        // The tests count on these items: two in the header and two in the footer.
        settings.PrintSettings->CreateBuiltInItems();
        // The flag is global and would otherwise carry over from the test before.
        PrintSettingsChanged = false;
        // PDF output needs no installed printer, and the fixed A4 full page makes the page counts
        // independent of the machine.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("行%1 日本語").arg(i + 1);
        print.setSource(PrintSource::fromLines(lines));
        preview.SetSynEditPrint(&print);
        preview.SetLayoutDevice(&printer);
    }
    void TearDown() override
    {
        // The settings object dies with the fixture after this, so the global pointer must not
        // keep its address.
        AppIniData = nullptr;
        PrintSettingsChanged = false;
    }
    // The form works on the fixture's component and preview through raw pointers, so it must be
    // gone before they are. The tests keep it in a local variable, which ends first.
    std::unique_ptr<TFormOptionPrint> makeForm()
    {
        auto form = std::make_unique<TFormOptionPrint>();
        form->SetSynEditPrint(&print);
        form->SetPreview(&preview);
        return form;
    }
    static void leave(QWidget *field)
    {
        // Sent straight to the field, so the check on leaving runs without a shown window or real
        // keyboard focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
    }
    QString settingsText() const
    {
        // Reads the file anew on each call, so a test can compare its content between two saves. A
        // file that cannot be opened gives an empty string.
        QFile f(AppPaths::settingsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declared before the settings, so it is set up first and removed last.
    TempSettingsDir dir;
    TAppIniData settings;
    ScriptedUserPrompts prompts;
    RecordingSoundPlayer sounds;
    QPrinter printer{QPrinter::HighResolution};
    TSynEditPrint print;
    TSynEditPrintPreview preview;
};

TEST_F(PrintOptionsTest, MarginsAndBandHeightsAreCheckedWhenTheFieldIsLeft)
{
    struct Case
    {
        const char *field;
        double typed;
        const char *refusal; // nullptr: accepted
        // A pointer to member lets one table check whichever margin the row's field belongs to.
        double PrintMargins::*property;
        double taken;
    };
    // A top or bottom margin may not go below its band's 20 mm, the left one not below the gutter,
    // and a band not beyond its margin of 25 mm. For the sheet, 280 + 25 exceeds A4's 297 mm, and
    // 190 + 20 + 5 exceeds 210. A refused row expects the default back.
    const Case cases[] = {
        {"KivNumTopMarg", 15, "ヘッダ範囲より大きな値を設定してください", &PrintMargins::Top, 25},
        {"KivNumBottomMarg", 19, "フッタ範囲より大きな値を設定してください", &PrintMargins::Bottom,
         25},
        {"KivNumLeftMarg", 4, "ガターより大きな値を設定してください", &PrintMargins::Left, 20},
        {"KivNumHeaderHeight", 25.5, "トップマージンより小さな値を設定してください",
         &PrintMargins::Header, 20},
        {"KivNumFooderHeight", 30, "ボトムマージンより小さな値を設定してください",
         &PrintMargins::Footer, 20},
        {"KivNumTopMarg", 280, "余白が大きすぎます\r\n\r\n本文を印字する範囲がなくなります",
         &PrintMargins::Top, 25}, // no room left for text on A4
        {"KivNumRightMarg", 190, "余白が大きすぎます\r\n\r\n本文を印字する範囲がなくなります",
         &PrintMargins::Right, 15},
        {"KivNumTopMarg", 30.7, nullptr, &PrintMargins::Top, 30}, // margins take whole mm
        {"KivNumHeaderHeight", 12.5, nullptr, &PrintMargins::Header, 12.5},
        {"KivNumRightMarg", 5, nullptr, &PrintMargins::Right, 5},
        {"KivNumInteernalMagin", 1.5, nullptr, &PrintMargins::HFInternalMargin, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Each row starts from the defaults, so an accepted value cannot affect the next one. The
        // gutter of 5 is what makes a left margin of 4 too small.
        print.Margins = PrintMargins();
        print.Margins.Gutter = 5;
        PrintSettingsChanged = false;
        prompts.shown.clear();
        auto form = makeForm();
        auto *field = form->findChild<TKivNumEditCtrl *>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        field->SetValue(c.typed);
        leave(field);
        EXPECT_EQ(print.Margins.*c.property, c.taken);
        // The field must show what the component took: the old value after a refusal, and 30 after
        // 30.7 was typed.
        EXPECT_EQ(field->Value(), c.taken);
        if (c.refusal) {
            ASSERT_EQ(prompts.shown.size(), 1);
            EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.refusal));
            // A refused value changes nothing, so it must not count as something to save.
            EXPECT_FALSE(PrintSettingsChanged);
        } else {
            EXPECT_TRUE(prompts.shown.isEmpty());
            EXPECT_TRUE(PrintSettingsChanged);
        }
    }
}

TEST_F(PrintOptionsTest, LineNumberOptionsFollowTheBoxAndTheFirstNumberSetsTheOffset)
{
    auto form = makeForm();
    // isVisible() is true only when the parents are shown too, so the form has to be on screen for
    // the checks below.
    form->show();
    EXPECT_FALSE(form->LineNumberOptions->isVisible());
    form->CheckLinNo->setChecked(true);
    EXPECT_TRUE(form->LineNumberOptions->isVisible());
    EXPECT_TRUE(print.LineNumbers);
    EXPECT_EQ(form->KivSpinNumLineOffset->IntValue(), 1);
    // The field holds the first number printed while the component stores what is added to a count
    // from 1, so 11 becomes an offset of 10 and 1 becomes 0.
    form->KivSpinNumLineOffset->SetValue(11);
    EXPECT_EQ(print.LineOffset, 10);
    form->KivSpinNumLineOffset->SetValue(1);
    EXPECT_EQ(print.LineOffset, 0);
    form->CheckLinNo->setChecked(false);
    EXPECT_FALSE(form->LineNumberOptions->isVisible());
    EXPECT_TRUE(PrintSettingsChanged);
}

TEST_F(PrintOptionsTest, ChangesReachThePreviewAtOnce)
{
    auto form = makeForm();
    const int pages = preview.PageCount();
    // A bottom margin of 120 mm instead of 25 leaves 152 mm of the sheet for text instead of 247,
    // so the 200 lines need more pages.
    form->KivNumBottomMarg->SetValue(120);
    leave(form->KivNumBottomMarg);
    EXPECT_GT(preview.PageCount(), pages);
    // Index 1 turns the band controls to the footer. The box ticked next is added to the footer's
    // line and leaves the header's frame alone.
    form->ComboSelHeaderFooter->setCurrentIndex(1);
    form->CheckFrameRect->setChecked(true);
    EXPECT_EQ(print.Footer.FrameTypes, ftLine | ftBox);
    EXPECT_EQ(print.Header.FrameTypes, ftLine);
    form->ColorBoxPrevBGColor->SetSelected(0x0000FF);
    // The signal is raised by hand, as a user's choice would raise it, so that the form passes the
    // colour on to the preview.
    emit form->ColorBoxPrevBGColor->OnChange();
    EXPECT_EQ(preview.Color(), 0x0000FF);
    EXPECT_TRUE(settings.PrintSettings->IsModified());
}

TEST_F(PrintOptionsTest, FooterItemsDeletedWithConfirmationUntilNoneIsLeft)
{
    auto form = makeForm();
    form->ComboSelHeaderFooter->setCurrentIndex(1);
    // Row 0 is the heading, so two items make three rows. Cells are addressed by column first,
    // then row.
    ASSERT_EQ(form->KivTableGrid1->RowCount(), 3);
    EXPECT_EQ(form->KivTableGrid1->GetCellText(1, 1), QStringLiteral("ＭＳ ゴシック/8/[]"));
    EXPECT_EQ(form->KivTableGrid1->GetCellText(2, 2), QStringLiteral("中央"));

    // One answer for each call of DeleteItem, used in this order: the first is cancelled and
    // leaves both items, the next two each remove one.
    prompts.answers = {MsgResult::Cancel, MsgResult::Yes, MsgResult::Yes};
    form->DeleteItem();
    EXPECT_EQ(settings.PrintSettings->FooterCount(), 2);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("フッタデータ（(C) Your Company Name)\r\n\r\nが削除されます\r\n\r\n"
                             "実行しますか？"));
    EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::YesCancel);
    form->DeleteItem();
    form->DeleteItem();
    // The settings' list and the component's items must both be empty, as the form keeps the two
    // in step.
    EXPECT_EQ(settings.PrintSettings->FooterCount(), 0);
    EXPECT_TRUE(print.Footer.Items.isEmpty());
    // With no items left, row 1 shows a placeholder. There is nothing to edit or delete then, so
    // only adding stays enabled.
    EXPECT_EQ(form->KivTableGrid1->GetCellText(0, 1), QStringLiteral("未設定"));
    EXPECT_FALSE(form->ActHFEdit->isEnabled());
    EXPECT_FALSE(form->ActHFDelete->isEnabled());
    EXPECT_TRUE(form->ActHFAdd->isEnabled());
}

TEST_F(PrintOptionsTest, AddedAndEditedItemsReachTheComponent)
{
    auto form = makeForm();
    bool confirm = false;
    // Stands in for the modal editor. It changes the item before answering, so a cancelled call
    // also shows that the altered item is dropped.
    form->EditItemDialog = [&confirm](QWidget *, THeaderFooterItem *item) {
        item->Text += QStringLiteral("!");
        return confirm;
    };
    form->AddItem(); // cancelled: nothing added
    EXPECT_EQ(settings.PrintSettings->HeaderCount(), 2);
    confirm = true;
    form->AddItem();
    ASSERT_EQ(settings.PrintSettings->HeaderCount(), 3);
    // A new item starts as "NewText", and the handler adds the "!".
    EXPECT_EQ(settings.PrintSettings->HeaderItem(2)->Text, QStringLiteral("NewText!"));
    EXPECT_EQ(settings.PrintSettings->HeaderItem(2)->Alignment, 2);
    EXPECT_EQ(print.Header.Items.size(), 3);
    EXPECT_EQ(form->KivTableGrid1->GetCellText(0, 3), QStringLiteral("NewText!"));

    // Column 0 of row 1, the first row below the heading, which is item 0.
    form->KivTableGrid1->SelectCell(0, 1);
    form->EditItem();
    EXPECT_EQ(print.Header.Items[0].Text, QStringLiteral("$TITLE$!"));
}

TEST_F(PrintOptionsTest, SaveAsDefaultWritesTheItemListsFirstThenTheProperties)
{
    settings.PrintSettings->SaveToFile(); // the built-in items stored: nothing modified
    auto form = makeForm();
    EXPECT_FALSE(form->ActDataSave->isEnabled());
    // A text with both a slash and a backslash, since the stored form uses the slash between
    // fields and the backslash for escapes.
    form->EditItemDialog = [](QWidget *, THeaderFooterItem *item) {
        item->Text = QStringLiteral("a/b\\c");
        return true;
    };
    form->KivTableGrid1->SelectCell(0, 1);
    form->EditItem();
    // Together with the edited item this leaves two parts to save, the item lists and the
    // component's properties.
    form->KivNumLeftMarg->SetValue(33);
    leave(form->KivNumLeftMarg);
    EXPECT_TRUE(form->ActDataSave->isEnabled());

    form->ActDataSave->trigger();
    QString text = settingsText();
    // In the file a slash becomes "\." and a backslash is doubled, so a/b\c is stored as a\.b\\c
    // and the slash after it ends the field.
    EXPECT_TRUE(text.contains(QStringLiteral("HD_0=a\\.b\\\\c/"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[SynEditPrint]")));
    // The margin is still unsaved after the first press, so action and button stay enabled for a
    // second one.
    EXPECT_TRUE(form->ActDataSave->isEnabled());
    EXPECT_TRUE(form->KivButtonEX1->isEnabled());

    form->ActDataSave->trigger();
    text = settingsText();
    // The properties are stored as one row of hexadecimal digits. The optional \r accepts either
    // line ending.
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\[SynEditPrint\\]\\r?\\nProps=[0-9A-F]+"))))
        << text.toStdString();
    // Only the second press clears the flag, and with both parts stored there is nothing left to
    // save.
    EXPECT_FALSE(PrintSettingsChanged);
    EXPECT_FALSE(form->ActDataSave->isEnabled());
    EXPECT_FALSE(form->KivButtonEX1->isEnabled());
}

TEST_F(PrintOptionsTest, PreviewOpensTheDialogOwnedByItself)
{
    TFormPreview window(nullptr, &print, &printer);
    window.show();
    ASSERT_TRUE(window.ActOptSetting->isEnabled());
    bool opened = false;
    QWidget *owner = nullptr;
    // Opening the dialog blocks trigger() in the dialog's own event loop, so the timer is set
    // beforehand. It fires inside that loop, notes the parent and rejects the dialog, which lets
    // trigger() return.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<TFormOptionPrint *>(QApplication::activeModalWidget())) {
            opened = true;
            owner = dialog->parentWidget();
            dialog->reject();
        }
    });
    window.ActOptSetting->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(owner, &window);
}

TEST(HFItemEditTest, OkIsEnabledOnlyWhileSomethingDiffers)
{
    ScriptedFileDialogs dialogs;
    THeaderFooterItem item;
    item.Text = QStringLiteral("$PAGENUM$");
    item.Font = defaultBandFont();
    item.Font.Color = 0x0000FF;
    item.Alignment = 2;
    TFormHFItemEdit editor;
    editor.EditItem(&item);
    EXPECT_FALSE(editor.KivButtonEX1->isEnabled());

    editor.KivEditCtrl1->SetText(QStringLiteral("$PAGENUM$x"));
    EXPECT_TRUE(editor.KivButtonEX1->isEnabled());
    // Typing the original text back disables the button again: the fields are compared with the
    // item, not merely watched for changes.
    editor.KivEditCtrl1->SetText(QStringLiteral("$PAGENUM$"));
    EXPECT_FALSE(editor.KivButtonEX1->isEnabled());
    editor.CheckFontItelic->setChecked(true);
    EXPECT_TRUE(editor.KivButtonEX1->isEnabled());
    // Italic is taken back before the line number changes, so that only one field differs in each
    // check.
    editor.CheckFontItelic->setChecked(false);
    editor.KivSpinLinNo->SetValue(2);
    EXPECT_TRUE(editor.KivButtonEX1->isEnabled());
    editor.KivSpinLinNo->SetValue(1);
    EXPECT_FALSE(editor.KivButtonEX1->isEnabled());

    // The font dialog gives name, size and style back and leaves the colour alone; a size past
    // the field's range shows the bound.
    QFont chosen(QStringLiteral("IPAMincho"));
    chosen.setPointSize(28);
    chosen.setBold(true);
    dialogs.nextFont = chosen;
    // The 28 points chosen exceed the field's upper bound of 20, so 20 is shown and later stored.
    editor.chooseFont();
    EXPECT_EQ(editor.KivEditFontName->Text(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(editor.KivNumFontSize->IntValue(), 20);
    EXPECT_TRUE(editor.CheckFontBold->isChecked());
    EXPECT_EQ(editor.ColorBoxFontColor->Selected(), 0x0000FF);
    EXPECT_TRUE(editor.KivButtonEX1->isEnabled());

    // The item takes the edited values here. Its colour and alignment were never touched and must
    // come through unchanged.
    emit editor.KivButtonEX1->OnClick();
    EXPECT_TRUE(editor.Accepted);
    EXPECT_EQ(item.Font.Name, QStringLiteral("IPAMincho"));
    EXPECT_EQ(item.Font.size(), 20);
    EXPECT_EQ(item.Font.Style, 1);
    EXPECT_EQ(item.Font.Color, 0x0000FF);
    EXPECT_EQ(item.Alignment, 2);
}

TEST(HFItemEditTest, CancelLeavesTheItemAsItWas)
{
    THeaderFooterItem item;
    item.Text = QStringLiteral("x");
    item.Font = defaultBandFont();
    // The editor gets a pointer to the item itself, so a copy is needed to show that cancelling
    // wrote nothing to it.
    const THeaderFooterItem before = item;
    TFormHFItemEdit editor;
    editor.EditItem(&item);
    editor.KivEditCtrl1->SetText(QStringLiteral("changed"));
    emit editor.KivButtonEX2->OnClick();
    EXPECT_FALSE(editor.Accepted);
    EXPECT_EQ(item, before);
}

// What a screen reader hears of the print options and the item editor: every control a user
// reaches has a name.
TEST_F(PrintOptionsTest, EveryControlHasAName)
{
    auto form = makeForm();
    form->show();
    // Lets the events caused by showing the form be handled before its controls are walked.
    QApplication::processEvents();
    // The walk returns the unnamed controls as text, so comparing with an empty string makes a
    // failure print which ones they are.
    EXPECT_EQ(AccessibleWalk::unnamed(form.get()).toStdString(), "");
    TFormHFItemEdit editor;
    editor.show();
    QApplication::processEvents();
    EXPECT_EQ(AccessibleWalk::unnamed(&editor).toStdString(), "");
}

} // namespace

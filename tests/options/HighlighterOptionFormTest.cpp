// The highlighter options dialog: the language table, switching a language on and off (saved at
// once, its row coloured, the open dialog's filter rebuilt) and the attribute table.
#include "DocumentsWorld.h"
#include "KivMRUManager.h"
#include "KivTEEditorIntf.h"
#include "KivTEHighlighterOptionForm.h"
#include "KivTableGrid.h"
#include "PageControl.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Opens a Pascal document while its language is off, then switches the language on and off in the
// dialog and checks after each step that the settings file, the file dialog's filter, the
// attribute table and the open document have all followed. The dialog stays open throughout, so
// nothing here depends on closing or confirming it.
class HighlighterOptionFormTest : public DocumentsWorld
{
};

TEST_F(HighlighterOptionFormTest, SwitchingALanguageIsSavedAtOnce)
{
    PageControl pages;
    IEditorItemPtr open = EditorList->CreateTabSheet(&pages);
    open->Open(writeFile(QStringLiteral("open.pas"), "begin end."));
    TSynEdit *control = open->GetEditControl();
    // No highlighter yet, so the one found later can only come from the switch in the dialog.
    ASSERT_EQ(SyntaxHighlighter::highlighterOf(control), nullptr);
    TFormOptHighlighter form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("構文強調設定"));
    // A fresh installation: the first language selected, stopped, its attributes hidden.
    ASSERT_TRUE(form.Selected());
    // Index 1 is the stopped state and index 0 the running one, as in the chooseState() calls
    // below.
    EXPECT_EQ(form.StateList->currentIndex(), 1);
    EXPECT_TRUE(form.AttributeTable->isHidden());
    int pascal = -1;
    // The search starts below row 0; if nothing matches, pascal stays -1 and the assertion after
    // the loop ends the test.
    for (int row = 1; row < form.KivTableHighlighter->RowCount(); ++row)
        if (form.KivTableHighlighter->GetCellText(0, row) == QStringLiteral("Object Pascal"))
            pascal = row;
    ASSERT_GT(pascal, 0);
    EXPECT_EQ(form.KivTableHighlighter->GetCellText(1, pascal), "(*.pas;*.pp;*.dpr;*.dpk;*.inc)");

    form.selectRow(pascal);
    form.chooseState(0);
    EXPECT_TRUE(form.Selected()->enabled());
    EXPECT_FALSE(form.AttributeTable->isHidden());
    const QString ini = dir.readSjis("HighLighter.ini");
    EXPECT_TRUE(ini.startsWith("[SynPasSyn1]\r\nEnabled=1\r\n")) << ini.toStdString();
    EXPECT_TRUE(module->dlgFileOpen->Filter.contains("*.pas"));
    EXPECT_EQ(SyntaxHighlighter::highlighterOf(control), form.Selected())
        << "the open document too";

    form.chooseState(1);
    // Switching off removes the language's whole section instead of writing Enabled=0.
    EXPECT_FALSE(dir.readSjis("HighLighter.ini").contains("SynPasSyn1"));
    EXPECT_FALSE(module->dlgFileOpen->Filter.contains("*.pas"));
    EXPECT_TRUE(form.AttributeTable->isHidden());
    EXPECT_EQ(SyntaxHighlighter::highlighterOf(control), nullptr);
    delete pages.widget(0);
}

} // namespace

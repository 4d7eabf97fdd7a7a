// The stored editor properties given to editors: the fresh values and a changed set reach the
// control; the gutter's gradient and the text stay the editor's own.
#include "EditorPropertiesSample.h"
#include "EditorPropertiesStream.h"
#include "IniFile.h"
#include "KivTEAppIniData.h"
#include "KivTESynEditProps.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorPropsAssignTest, TheFreshFontIsTheOneEveryNewEditorDrawsWith)
{
    TempSettingsDir dir;
    TAppIniData data;
    data.Load();
    TSynEdit editor;
    data.EditorProps->AssignTo(&editor);
    EXPECT_EQ(editor.Font().Name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_GT(editor.gutterWidth(), 30); // line numbers in the text font
}

TEST(EditorPropsAssignTest, AssignToCopiesThePropertiesButNotTheGradientOrTheText)
{
    TempSettingsDir dir;
    EditorProperties changed = everyPropertyChanged();
    changed.gutter.gradient = false;
    TSynEditProps props;
    props.setProperties(changed);

    TSynEdit editor;
    editor.setText("kept");
    editor.SetGutterGradient(true);
    props.AssignTo(&editor);
    EXPECT_TRUE(editor.Gutter()->Gradient());
    editor.Gutter()->SetGradient(false);
    EXPECT_EQ(EditorPropertiesStream::write(editor.properties()),
              EditorPropertiesStream::write(props.properties()));
    EXPECT_TRUE(editor.properties() == props.properties());
    EXPECT_EQ(editor.text(), "kept");
}

} // namespace

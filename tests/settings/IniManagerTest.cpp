// The INI manager: checked names, whole-section writes.
#include "IniFile.h"
#include "KivIniManager.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>

namespace {

// One test loads a Shift-JIS file over keys that already hold defaults, changes one key, saves the
// section and checks the file on disk through a separate IniFile. The other misuses section and
// key names and checks both the null results and the messages caught by the scripted prompts. Both
// share a helper that declares a section with its six keys. The temporary settings folder is made
// before the manager, and the keys are declared before LoadAll runs.
TIniSettingSection *fileSearchSection(TKivIniManager &manager)
{
    // AddSection gives null for a name already present, so this helper can run only once per
    // manager.
    TIniSettingSection *s = manager.AddSection("FileSearch");
    const QString empty;
    s->AddKey("IsFolderSearch")->ResetValue(true);
    s->AddKey("SearchFolder")->ResetValue(empty);
    s->AddKey("SearchFilter")->ResetValue(empty);
    s->AddKey("SearchSubFolder")->ResetValue(false);
    s->AddKey("CaseSencitive")->ResetValue(false);
    s->AddKey("WholeWord")->ResetValue(false);
    return s;
}

TEST(IniManagerTest, LoadsWithDefaultsAndWritesTheWholeSection)
{
    TempSettingsDir dir;
    dir.writeSjis("MivoEditor.ini",
                  QStringLiteral("[FileSearch]\r\nSearchFolder=/home/ユーザー\r\n"));
    TKivIniManager manager;
    TIniSettingSection *s = fileSearchSection(manager);
    // The file holds only SearchFolder, so IsFolderSearch must still be true from its ResetValue
    // afterwards.
    manager.LoadAll();
    EXPECT_EQ(s->Key("SearchFolder")->asString(), QStringLiteral("/home/ユーザー"));
    EXPECT_TRUE(s->Key("IsFolderSearch")->asBool());
    s->Key("WholeWord")->SetValue(true);
    s->SaveToFile();
    IniFile ini(dir.file("MivoEditor.ini"));
    // The file began with one key, so finding six in declared order shows that untouched keys are
    // written too.
    EXPECT_EQ(ini.readSection("FileSearch"),
              QStringList({"IsFolderSearch", "SearchFolder", "SearchFilter", "SearchSubFolder",
                           "CaseSencitive", "WholeWord"}));
    EXPECT_EQ(ini.readString("FileSearch", "IsFolderSearch", ""), "True");
    EXPECT_EQ(ini.readString("FileSearch", "WholeWord", ""), "True");
}

TEST(IniManagerTest, MisusedNamesAreReported)
{
    TempSettingsDir dir;
    ScriptedUserPrompts prompts;
    TKivIniManager manager;
    TIniSettingSection *s = fileSearchSection(manager);
    EXPECT_EQ(manager.AddSection("FileSearch"), nullptr);
    EXPECT_EQ(s->AddKey("WholeWord"), nullptr);
    EXPECT_EQ(s->Key("Nope"), nullptr);
    EXPECT_EQ(manager.Section("filesearch"), nullptr); // letter case counts
    EXPECT_EQ(s->FindKey("Nope", true), nullptr);
    // Five misuses give four messages: FindKey with true returns null silently. The assertion also
    // stops the test before a missing entry is indexed.
    ASSERT_EQ(prompts.shown.size(), 4);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("セクション名の重複\r\n\r\nFileSearch"));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("キー名の重複\r\n\r\nWholeWord"));
    EXPECT_EQ(prompts.shown[2].text, QStringLiteral("未定義キーの呼び出し\r\n\r\nNope"));
    EXPECT_EQ(prompts.shown[3].text,
              QStringLiteral("未定義セクションの呼び出し\r\n\r\nfilesearch"));
    EXPECT_EQ(prompts.shown[0].caption, "TKivIniManager");
    EXPECT_EQ(prompts.shown[0].icon, MsgIcon::Error);
}

} // namespace

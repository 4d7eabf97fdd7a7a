// The settings folder option and the file arguments.
#include "AppPaths.h"
#include <QCoreApplication>

#include <QDir>
#include <gtest/gtest.h>

TEST(AppPathsTest, SettingsDirOptionIsTakenOutOfTheFileArguments)
{
    AppPaths::init({"prog", "a.txt", "--settings-dir", "/tmp/x", "b.txt", "--settings-dir=/tmp/y"});
    EXPECT_EQ(AppPaths::fileArguments(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(AppPaths::settingsDir(), "/tmp/y");
    EXPECT_EQ(AppPaths::settingsFile(), "/tmp/y/MivoEditor.ini");
    EXPECT_EQ(AppPaths::highlighterFile(), "/tmp/y/HighLighter.ini");

    qputenv(AppPaths::kSettingsDirEnv, "/tmp/fromenv");
    AppPaths::init({"prog"});
    EXPECT_EQ(AppPaths::settingsDir(), "/tmp/fromenv");
    qunsetenv(AppPaths::kSettingsDirEnv);
    AppPaths::init({"prog"});
    EXPECT_EQ(AppPaths::settingsDir(), QCoreApplication::applicationDirPath());
}

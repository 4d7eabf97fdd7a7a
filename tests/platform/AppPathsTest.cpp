// The settings folder option, the choice of the settings folder, and the file arguments.
#include "AppPaths.h"
#include "AppError.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks how the settings folder is found, from the command line, the environment, the program's
// folder or the user's configuration folder, and what happens when it cannot be written. AppPaths
// holds its result for the whole process, so each test sets the state it needs with init() or
// setSettingsDir() before asking for paths. Environment variables are process-wide too and are put
// back after use.
TEST(AppPathsTest, SettingsDirOptionIsTakenOutOfTheFileArguments)
{
    // Both spellings are accepted, and the separate value /tmp/x is taken out along with its
    // option. The later option wins, which gives /tmp/y.
    AppPaths::init({"prog", "a.txt", "--settings-dir", "/tmp/x", "b.txt", "--settings-dir=/tmp/y"});
    EXPECT_EQ(AppPaths::fileArguments(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(AppPaths::settingsDir(), "/tmp/y");
    EXPECT_EQ(AppPaths::settingsFile(), "/tmp/y/MivoEditor.ini");
    EXPECT_EQ(AppPaths::highlighterFile(), "/tmp/y/HighLighter.ini");
    // The first "--" ends the options and is dropped; what follows is a file name, even a second
    // "--".
    AppPaths::init({"prog", "--", "--settings-dir=z", "--"});
    EXPECT_EQ(AppPaths::fileArguments(), QStringList({"--settings-dir=z", "--"}));

    qputenv(AppPaths::kSettingsDirEnv, "/tmp/fromenv");
    AppPaths::init({"prog"});
    EXPECT_EQ(AppPaths::settingsDir(), "/tmp/fromenv");
    qunsetenv(AppPaths::kSettingsDirEnv);
    // init() has to run again, since the folder is worked out there from the environment.
    AppPaths::init({"prog"});
    // The tests run from the build folder, which is writable.
    EXPECT_EQ(AppPaths::settingsDir(), QCoreApplication::applicationDirPath());
}

TEST(AppPathsTest, SettingsFolderChoice)
{
    QTemporaryDir root;
    const QString portable = root.filePath("portable/bin");
    const QString installed = root.filePath("usr/bin");
    QDir().mkpath(portable);
    QDir().mkpath(root.filePath("usr/share/applications"));
    QDir().mkpath(installed);
    // This entry, at ../share/applications seen from usr/bin, is what marks that folder as an
    // installation; portable/bin has none beside it. An empty file is enough.
    QFile entry(root.filePath("usr/share/applications/%1.desktop").arg(AppPaths::kDesktopId));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
    const QString user = root.filePath("config/MivoEditor");

    // Whether the folder is writable is passed in as a flag, so the read-only rows need no real
    // permissions and hold for root too. The order is option, variable, program folder if writable
    // and not an installation, then the user's folder.
    const struct
    {
        const char *what;
        QString option, variable, programDir;
        bool writable;
        QString expected;
    } cases[] = {
        {"writable program folder", {}, {}, portable, true, portable},
        {"read-only program folder", {}, {}, portable, false, user},
        {"writable bin folder of an installation", {}, {}, installed, true, user},
        {"read-only bin folder of an installation", {}, {}, installed, false, user},
        {"variable before the program folder", {}, "/v", portable, true, "/v"},
        {"option before the variable", "/o", "/v", installed, false, "/o"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppPaths::chooseSettingsDir(c.option, c.variable, c.programDir, c.writable),
                  c.expected)
            << c.what;

    // A relative or missing XDG_CONFIG_HOME means ~/.config.
    qputenv("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(AppPaths::userConfigDir(), QDir::homePath() + "/.config/MivoEditor");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AppPaths::userConfigDir(), QDir::homePath() + "/.config/MivoEditor");
    // A null value means the variable was not set before, and the qunsetenv() above has already
    // restored that.
    if (!oldConfig.isNull())
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(AppPathsTest, ReadOnlySettingsFolderDropsWritesInsteadOfFailingEachOne)
{
    QTemporaryDir root;
    const QString dir = root.filePath("config/MivoEditor");
    AppPaths::setSettingsDir(dir);
    // A missing folder is created on first use.
    EXPECT_TRUE(AppPaths::prepareSettingsDir());
    EXPECT_TRUE(QDir(dir).exists());
    EXPECT_FALSE(AppPaths::settingsReadOnly());

    // A folder that cannot be made (its parent is a file) counts as read-only.
    QFile file(root.filePath("plain"));
    // A plain file as parent stops the folder from being made even for root, whom permission bits
    // would not hold back.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AppPaths::setSettingsDir(root.filePath("plain/MivoEditor"));
    EXPECT_FALSE(AppPaths::prepareSettingsDir());
    EXPECT_TRUE(AppPaths::settingsReadOnly());
    IniFile ini(AppPaths::settingsFile());
    EXPECT_NO_THROW(ini.writeString("General", "UseSound", "True"));
    // Files elsewhere still report a failed write.
    IniFile other(root.filePath("plain/other.ini"));
    // This path fails for the same reason, but it is not the settings file, so the error reaches
    // the caller.
    EXPECT_THROW(other.writeString("General", "UseSound", "True"), AppError);

    AppPaths::setSettingsDir(dir);
    // Choosing another folder clears the read-only state left by the failed one.
    EXPECT_FALSE(AppPaths::settingsReadOnly());
}

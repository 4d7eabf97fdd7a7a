// The settings model: defaults, loading, writing only what changed, and the built-in print items.
#include "AppError.h"
#include "EventSounds.h"
#include "IniFile.h"
#include "KivTEAppIniData.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the settings model against a real settings file in a temporary folder: a test writes the
// file, calls Load, then looks at the options or at what saving leaves on disk. TempSettingsDir
// comes first in each test, so that the model finds that folder and not the user's own. The
// General and PrintSettings groups are saved separately, and an option's Modified flag decides
// whether it is written. The text below is the exact file a first start leaves behind.
const char *const kBuiltInItems
    = "[PrintHeader]\r\n"
      "HeaderCount=2\r\n"
      "HD_0=$TITLE$/128/0/-16/ＭＳ ゴシック/0/96/12/0/1/0\r\n"
      "HD_1=Print Date: $DATE$. Time: $TIME$/128/0/-11/ＭＳ ゴシック/0/96/8/0/1/1\r\n"
      "[PrintFooter]\r\n"
      "FooterCount=2\r\n"
      "FT_0=(C) Your Company Name/128/12632256/-11/ＭＳ ゴシック/0/96/8/0/1/0\r\n"
      "FT_1=$PAGENUM$\\.$PAGECOUNT$/128/0/-13/ＭＳ ゴシック/0/96/10/0/1/2\r\n";

TEST(AppIniDataTest, FirstStartWritesOnlyTheBuiltInPrintItems)
{
    TempSettingsDir dir;
    TAppIniData data;
    data.Load();
    // There is no [General] section, because options still at their defaults are not written.
    EXPECT_EQ(dir.readSjis("MivoEditor.ini"), QString::fromUtf8(kBuiltInItems));
    EXPECT_FALSE(data.PrintSettings->IsModified());
    EXPECT_TRUE(data.generalBool("IsTabApp"));
    EXPECT_EQ(data.generalInt("MRUMax"), 10);
    EXPECT_TRUE(data.generalBool("PreferUTF8"));
    EXPECT_EQ(data.generalInt("RecoveryInterval"), 30);
    EXPECT_TRUE(data.generalBool("WatchFileChanges"));
    EXPECT_EQ(data.PrintSettings->Find("PrevBgColor")->asInt(), -16777204);

    // Loading again finds the items and writes nothing.
    TAppIniData again;
    again.Load();
    ASSERT_EQ(again.PrintSettings->FooterCount(), 2);
    // In the file a slash separates the fields of an item, so a slash within the text is stored as
    // a backslash and a dot.
    EXPECT_EQ(again.PrintSettings->FooterItem(1)->Text, "$PAGENUM$/$PAGECOUNT$");
    EXPECT_EQ(again.PrintSettings->FooterItem(1)->Font.Height, -13);
    EXPECT_EQ(dir.readSjis("MivoEditor.ini"), QString::fromUtf8(kBuiltInItems));
}

TEST(AppIniDataTest, ValuesReadFromTheFile)
{
    TempSettingsDir dir;
    // Mixes good values with some that cannot be read as their option's type, such as abc for a
    // boolean.
    dir.writeSjis("MivoEditor.ini", "[General]\r\nIsTabApp=false\r\nMRUMax=5\r\nUseSound=abc\r\n"
                                    "ShortCutSize=x\r\nDupliStat=1\r\npreferutf8=0\r\n"
                                    "[PrintHeader]\r\nHeaderCount=1\r\n"
                                    "HD_0=a\\\\b\\.c/128/255/-13/F/0/96/9/3/2/1\r\n");
    TAppIniData data;
    data.Load();
    EXPECT_FALSE(data.generalBool("IsTabApp"));
    EXPECT_EQ(data.generalInt("MRUMax"), 5);
    EXPECT_FALSE(data.generalBool("UseSound")); // cannot be read: the default
    EXPECT_EQ(data.generalInt("ShortCutSize"), 0);
    EXPECT_TRUE(data.generalBool("DupliStat"));
    // The file spells this key in lower case, so keys are found whatever their case.
    EXPECT_FALSE(data.generalBool("PreferUTF8"));
    // Header items but no footer items: no built-in items are added.
    ASSERT_EQ(data.PrintSettings->HeaderCount(), 1);
    EXPECT_EQ(data.PrintSettings->FooterCount(), 0);
    const THeaderFooterItem &item = *data.PrintSettings->HeaderItem(0);
    // Two escapes are undone here: a doubled backslash becomes one, and a backslash with a dot
    // becomes a slash.
    EXPECT_EQ(item.Text, "a\\b/c");
    EXPECT_EQ(item.Font.Color, 255);
    // The stored height of -13 is not used: 9 * 96 / 72 is 12, and the minus sign marks a
    // character height.
    EXPECT_EQ(item.Font.Height, -12); // from the size, 9 points at 96 per inch
    EXPECT_EQ(item.Font.Style, 3);
    EXPECT_EQ(item.LineNumber, 2);
    EXPECT_EQ(item.Alignment, 1);
    // Writing puts the escapes back and stores the height worked out from the size, not the one
    // that was read.
    EXPECT_EQ(item.toItemString(), "a\\\\b\\.c/128/255/-12/F/0/96/9/3/2/1");
}

// A hand-edited file with absurd numbers: each is taken as the nearest value its option allows,
// and lists are read by the keys that are there, not by walking up to a stored count.
TEST(AppIniDataTest, AbsurdNumbersAreClampedAndCountsDoNotDriveReading)
{
    TempSettingsDir dir;
    dir.writeSjis("MivoEditor.ini",
                  "[General]\r\nMRUMax=999999999\r\nShortCutSize=-7\r\nRecoveryInterval=99999\r\n"
                  "[PrintHeader]\r\nHeaderCount=2000000000\r\nHD_1=b/0/0/-13/F/0/96/9/0/1/0\r\n"
                  "hd_0=a/0/0/-13/F/0/96/9/0/1/0\r\nHD_07=x/0/0/-13/F/0/96/9/0/1/0\r\n"
                  "[PrintFooter]\r\nFooterCount=1\r\nFT_0=f/0/0/-13/F/0/96/9/0/1/0\r\n"
                  "FT_1=beyond the count/0/0/-13/F/0/96/9/0/1/0\r\n"
                  "[MRU]\r\nMRU_40=/beyond.txt\r\nMRU_1=/b.txt\r\nMRU_0=/a.txt\r\n");
    TAppIniData data;
    data.Load();
    // Each number goes to the nearer end of its range: 999999999 down to 30, -7 up to 0 and 99999
    // down to 3600.
    EXPECT_EQ(data.generalInt("MRUMax"), 30);
    EXPECT_EQ(data.generalInt("ShortCutSize"), 0);
    EXPECT_EQ(data.generalInt("RecoveryInterval"), 3600);
    // The huge count asks for more than there is, so the keys decide. hd_0 is taken in spite of
    // its case, while HD_07 with its leading zero is not an item.
    ASSERT_EQ(data.PrintSettings->HeaderCount(), 2);
    // Items are ordered by the number in the key: HD_1 comes first in the file but second in the
    // list.
    EXPECT_EQ(data.PrintSettings->HeaderItem(0)->Text, "a");
    EXPECT_EQ(data.PrintSettings->HeaderItem(1)->Text, "b");
    // The count still works as an upper bound, so FT_1 is left out although its key is there.
    ASSERT_EQ(data.PrintSettings->FooterCount(), 1);
    EXPECT_EQ(data.PrintSettings->FooterItem(0)->Text, "f");
}

TEST(AppIniDataTest, SavingWritesOnlyChangedKeysInTheirTextForm)
{
    TempSettingsDir dir;
    // With one print item present, Load adds no built-in items and so leaves the file as it is.
    dir.writeSjis("MivoEditor.ini",
                  "[PrintFooter]\r\nFooterCount=1\r\nFT_0=x/128/0/-13/F/0/96/10/0/1/0\r\n");
    TAppIniData data;
    data.Load();
    data.General->Find("UseSound")->SetValue(false); // equal: nothing changes
    data.General->SaveToFile();
    EXPECT_FALSE(dir.readSjis("MivoEditor.ini").contains("[General]"));

    data.General->Find("UseSound")->SetValue(true);
    data.General->Find("MRUMax")->SetValue(20);
    // Modified records that a value was set to something else, not that it differs from the
    // default, so the key is written with 10.
    data.General->Find("MRUMax")->SetValue(10); // back to the default: still written
    data.General->Find("PreferUTF8")->SetValue(false);
    data.General->SaveToFile();
    IniFile ini(dir.file("MivoEditor.ini"));
    // The keys appear in the options' own order, not in the order they were set above.
    EXPECT_EQ(ini.readSection("General"), QStringList({"MRUMax", "UseSound", "PreferUTF8"}));
    EXPECT_EQ(ini.readString("General", "UseSound", ""), "True");
    EXPECT_EQ(ini.readString("General", "PreferUTF8", ""), "False");
    EXPECT_EQ(ini.readString("General", "MRUMax", ""), "10");
    EXPECT_FALSE(data.General->Find("UseSound")->Modified);
}

TEST(AppIniDataTest, AFailedWriteKeepsTheFailedAndLaterKeysModified)
{
    TempSettingsDir dir;
    TAppIniData data;
    data.Load();
    data.General->Find("TABMulti")->SetValue(false);
    data.General->Find("DupliStat")->SetValue(true);
    // A folder where the file should be makes every write fail.
    QFile::remove(dir.file("MivoEditor.ini"));
    QDir(dir.path()).mkdir("MivoEditor.ini");
    EXPECT_THROW(data.General->SaveToFile(), AppError);
    // Both flags stay set, so a later save can still write these values, and the values in memory
    // are kept.
    EXPECT_TRUE(data.General->Find("TABMulti")->Modified);
    EXPECT_TRUE(data.General->Find("DupliStat")->Modified);
    EXPECT_FALSE(data.generalBool("TABMulti"));
}

TEST(AppIniDataTest, BuiltInItemsComeBackWhenBothListsWereEmptied)
{
    TempSettingsDir dir;
    {
        TAppIniData data;
        data.Load();
        while (data.PrintSettings->HeaderCount())
            data.PrintSettings->DeleteHeaderItem(0);
        while (data.PrintSettings->FooterCount())
            data.PrintSettings->DeleteFooterItem(0);
        data.PrintSettings->SaveToFile();
        // Emptied lists are written as counts of zero, not left out.
        EXPECT_EQ(dir.readSjis("MivoEditor.ini"),
                  "[PrintHeader]\r\nHeaderCount=0\r\n[PrintFooter]\r\nFooterCount=0\r\n");
    }
    TAppIniData data;
    data.Load();
    // Two empty lists look the same as a first start, so the next Load writes the built-in items
    // again; one item in either list would prevent that.
    EXPECT_EQ(dir.readSjis("MivoEditor.ini"), QString::fromUtf8(kBuiltInItems));
}

TEST(AppIniDataTest, SoundFilesFollowUseSound)
{
    TempSettingsDir dir;
    TAppIniData data;
    data.General->Find("ClickSoundFile")->SetValue("/c.wav");
    data.General->Find("NotifSoundFile")->SetValue("/n.wav");
    // The file name is set, but UseSound is off by default, and that alone gives an empty name.
    EXPECT_EQ(data.GetSoundFile(skClick), "");
    data.General->Find("UseSound")->SetValue(true);
    EXPECT_EQ(data.GetSoundFile(skClick), "/c.wav");
    EXPECT_EQ(data.GetSoundFile(skNotify), "/n.wav");
    EXPECT_EQ(data.GetSoundFile(skAlert), "");
    // Numbers outside the known sounds give an empty name instead of an error.
    EXPECT_EQ(data.GetSoundFile(3), "");
    EXPECT_EQ(data.GetSoundFile(-1), "");

    RecordingSoundPlayer player;
    // The global points to a local object, so it is set back to null before the test ends.
    AppIniData = &data;
    PlayEventSound(skClick);
    PlayEventSound(skAlert); // no file: silent
    SoundsSuppressed = true;
    PlayEventSound(skNotify);
    SoundsSuppressed = false;
    AppIniData = nullptr;
    // Only the click was played: the alert has no file, and the notification came while sounds
    // were suppressed.
    EXPECT_EQ(player.played, QStringList({"/c.wav"}));
}

} // namespace

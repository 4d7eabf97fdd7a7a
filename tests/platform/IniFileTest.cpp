// INI files behave like the platform's private-profile calls.
#include "IniFile.h"
#include "AppError.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Checks INI access against real files in a temporary folder. Values are read back through
// IniFile, or the raw bytes on disk are compared through this helper, which also proves line
// order, line endings and encoding. A file that can't be opened gives an empty array here, which
// no expectation accepts. The last two tests make a write fail and then check that the old content
// is still there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IniFileTest, ReadsCaseInsensitivelyAndKeepsValuesAsWritten)
{
    TempSettingsDir dir;
    dir.writeSjis("a.ini",
                  QStringLiteral("; comment\r\n[General]\r\nIsTabApp = false \r\n"
                                 "Name=ＭＳ ゴシック/x=y\r\n[general]\r\nIsTabApp=True\r\n"));
    IniFile ini(dir.file("a.ini"));
    // Section and key both occur twice in the file; the first value wins, without the spaces
    // around it.
    EXPECT_EQ(ini.readString("GENERAL", "istabapp", "x"), "false");
    EXPECT_EQ(ini.readString("General", "Name", ""), QStringLiteral("ＭＳ ゴシック/x=y"));
    EXPECT_EQ(ini.readString("General", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("Nope", "IsTabApp", "dflt"), "dflt");
    EXPECT_EQ(ini.readSection("general"), QStringList({"IsTabApp", "Name"}));
    EXPECT_TRUE(ini.valueExists("GENERAL", "NAME"));
    EXPECT_FALSE(ini.sectionExists("Other"));
}

TEST(IniFileTest, IntegersInDecimalAndHex)
{
    // $FF00000C is 4278190092 unsigned; kept in 32 bits it becomes 4278190092 - 4294967296 =
    // -16777204. 99999999999 fits no 32-bit integer, so it must be refused like "abc".
    struct Case
    {
        const char *text;
        int expected;
    } cases[]
        = {{"5", 5}, {"-16777204", -16777204}, {"0x10", 16}, {"$FF00000C", -16777204}, {"abc", 7},
           {"", 7},  {"99999999999", 7}};
    for (const Case &c : cases) {
        int v = 7;
        if (!IniFile::parseInteger(QString::fromLatin1(c.text), v))
            v = 7;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(IniFileTest, WritesCreateTheFileAndKeepOtherLines)
{
    TempSettingsDir dir;
    const QString path = dir.file("b.ini");
    IniFile ini(path);
    EXPECT_FALSE(QFile::exists(path));
    ini.writeString("PrintHeader", "HD_0", QStringLiteral("日本語"));
    ini.writeInteger("PrintHeader", "HeaderCount", 1);
    // Matches HD_0 in spite of the case and replaces its value in place: the key keeps its first
    // spelling and its position before HeaderCount.
    ini.writeString("printheader", "hd_0", QStringLiteral("次"));
    ini.writeString("Other", "K", "V");
    EXPECT_EQ(readAll(path),
              QByteArray("[PrintHeader]\r\nHD_0=\x8e\x9f\r\nHeaderCount=1\r\n[Other]\r\nK=V\r\n"));
    ini.eraseSection("PRINTHEADER");
    EXPECT_EQ(readAll(path), QByteArray("[Other]\r\nK=V\r\n"));
    ini.deleteKey("other", "k");
    EXPECT_EQ(readAll(path), QByteArray("[Other]\r\n"));
}

TEST(IniFileTest, SeesChangesMadeByAnotherWriter)
{
    TempSettingsDir dir;
    // Both objects exist before the file does, so neither may go on answering from what it saw
    // earlier.
    IniFile a(dir.file("c.ini")), b(dir.file("c.ini"));
    a.writeString("S", "K", "1");
    EXPECT_EQ(b.readString("S", "K", ""), "1");
    b.writeString("S", "K", "22");
    EXPECT_EQ(a.readString("S", "K", ""), "22");
}

// A folder that takes no new file and a file that may not be written: the write is refused with
// the message and the reason, and nothing changes.
TEST(IniFileTest, AFailedWriteRaisesTheMessageAndLeavesTheFile)
{
    TempSettingsDir dir;
    QDir(dir.path()).mkdir("ro");
    const QString path = writeTestFile(dir.file("ro/d.ini"), "[S]\r\nK=old\r\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    // The execute right stays, so that d.ini can still be reached and read.
    QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.file("ro")).isWritable())
        GTEST_SKIP() << "running with rights that ignore permissions";
    IniFile ini(path);
    try {
        ini.writeString("S", "K", "new");
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().startsWith(path + QStringLiteral(" に書き込めません")))
            << e.message().toStdString();
    }
    EXPECT_EQ(ini.readString("S", "K", ""), "old");
    // Removing a file needs the write right on its folder, so cleaning up the temporary tree
    // depends on this.
    QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A full disk (here the file size limit) must not empty the file: each write is checked, and the
// old file stays whole with no temporary left beside it.
TEST(IniFileTest, AFullDiskLeavesTheOldFile)
{
    TempSettingsDir dir;
    const QByteArray old = "[S]\r\nK=old\r\n";
    const QString path = writeTestFile(dir.file("e.ini"), old);
    IniFile ini(path);
    {
        // old has 12 bytes, so the limit is 16; the new content would need 7 + 200 + 2 = 209.
        const FileSizeLimit full(old.size() + 4);
        EXPECT_THROW(ini.writeString("S", "K", QString(200, 'n')), AppError);
    }
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(ini.readString("S", "K", ""), "old");
    // Hidden files are listed too, so a temporary with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"e.ini"}));
}

} // namespace

// mivo-tool detect and decode: what they print and their exit statuses.
#include "TestDoubles.h"
#include "ToolRun.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ToolCommandsTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        return writeTestFile(m_dir.filePath(name), bytes);
    }
    // Settings from the test's own folder (none there: the defaults).
    ToolRun tool(const QStringList &arguments) const { return runTool(arguments, m_dir.path()); }
    // Settings of the design's behaviour: documents are Shift-JIS text.
    ToolRun design(const QStringList &arguments) const
    {
        return runTool(arguments, m_design.path());
    }
    QTemporaryDir m_dir;
    QTemporaryDir m_design;
    const QString m_designIni = writeTestFile(QDir(m_design.path()).filePath("MivoEditor.ini"),
                                              "[General]\r\nKeepFileEncoding=False\r\n");
};

TEST_F(ToolCommandsTest, DetectPrintsTheIdAndShortName)
{
    const struct
    {
        QByteArray bytes;
        QByteArray line;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "abc",
         "-65001 UTF8\n"},
        {"plain text\r\n", "932 SJIS\n"},
        {"\xA4\xA2\xA4\xA4\xA4\xA6", "-932 EUC\n"},
        {QByteArray("\xFF\xFE\x00\x00", 4), "-8 U32L\n"},
        {"ab", "932 SJIS\n"},
    };
    for (const auto &c : cases) {
        const ToolRun r = tool({"detect", write("d.txt", c.bytes)});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.line) << c.bytes.toHex().constData();
    }
}

// Both commands detect as the editor does with the settings of the folder they are given
// ("PreferUTF8", on unless the settings file turns it off), and write no settings file.
TEST_F(ToolCommandsTest, DetectAndDecodeFollowTheSettingsFolder)
{
    const QByteArray utf8 = "// \xE3\x82\xB3\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88\n";
    const QByteArray sjis = "// \x83\x52\x83\x81\x83\x93\x83\x67";
    const QString source = write("c.c", utf8);
    QTemporaryDir off;
    writeTestFile(QDir(off.path()).filePath("MivoEditor.ini"),
                  "[General]\r\nPreferUTF8=False\r\nKeepFileEncoding=False\r\n");

    EXPECT_EQ(tool({"detect", source}).out, "65001 UTF8\n");
    EXPECT_EQ(tool({"decode", source}).out, utf8) << "kept as it is";
    EXPECT_EQ(design({"decode", source}).out, sjis);
    EXPECT_EQ(runTool({"detect", source}, off.path()).out, "932 SJIS\n");
    EXPECT_EQ(runTool({"decode", source}, off.path()).out, utf8) << "read as Shift-JIS: as it is";
    // The option wins over the environment, before or after the command.
    EXPECT_EQ(tool({"--settings-dir", off.path(), "detect", source}).out, "932 SJIS\n");
    EXPECT_EQ(tool({"decode", "--settings-dir=" + off.path(), source}).out, utf8);
    EXPECT_EQ(runTool({"--settings-dir", m_dir.path(), "detect", source}, off.path()).out,
              "65001 UTF8\n");
    EXPECT_FALSE(QFile::exists(m_dir.filePath("MivoEditor.ini")));
}

TEST_F(ToolCommandsTest, DecodeWritesWhatSavingWouldWrite)
{
    const struct
    {
        QStringList options;
        QByteArray bytes;
        QByteArray expected;
    } cases[] = {
        // Shift-JIS: byte for byte, mixed breaks, invalid bytes and zero bytes included.
        {{},
         QByteArray("a\r\nb\nc\r\x80\xED\x40\0z\r\n", 14),
         QByteArray("a\r\nb\nc\r\x80\xED\x40\0z\r\n", 14)},
        // A decoder: CR LF between lines, none at the end.
        {{}, "\xA4\xA2\n\xA4\xA4\n", "\x82\xA0\r\n\x82\xA2"},
        {{}, "\xEF\xBB\xBF\xE3\x81\x82\r\nB", "\x82\xA0\r\nB"},
        // Detection off: the bytes as they are.
        {{"--no-auto"}, "\xEF\xBB\xBF\xE3\x81\x82\n", "\xEF\xBB\xBF\xE3\x81\x82\n"},
        // Through a row, as a reload would; zero bytes and bytes that are no UTF-8 stay.
        {{"--charset", "932"}, QByteArray("a\nb\0c", 5), QByteArray("a\r\nb\0c", 6)},
        {{},
         QByteArray("\xEF\xBB\xBF"
                    "A\0B\r\nC",
                    9),
         QByteArray("A\0B\r\nC", 6)},
        {{"--charset", "65001"}, "A\xE3\x81\x42\xFF\xE3\x81\x82", "A\xE3\x81\x42\xFF\x82\xA0"},
        // A run of zero bytes in 8-bit text is no UTF-16: the text around it is read as it is.
        {{},
         "log\n" + QByteArray(4096, '\0') + "more\n",
         "log\n" + QByteArray(4096, '\0') + "more\n"},
        {{},
         "\xE3\x83\xAD\xE3\x82\xB0\n" + QByteArray(4096, '\0') + "\xE7\xB6\x9A\xE3\x81\x8D\n",
         "\x83\x8D\x83\x4F\r\n" + QByteArray(4096, '\0') + "\x91\xB1\x82\xAB"},
        {{"--charset", "-2"},
         "J042K1",
         "\x82\xA0"
         "A"},
        {{"--charset=-6"}, QByteArray("A\0\n\0B\0", 6), "A\r\nB"},
        // A reload in the charset the new document already has (0) reads nothing.
        {{"--charset", "0"}, "abc", ""},
    };
    for (const auto &c : cases) {
        const ToolRun r
            = design(QStringList{"decode"} + c.options + QStringList{write("in.txt", c.bytes)});
        EXPECT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(r.out, c.expected)
            << c.options.join(' ').toStdString() << ' ' << c.bytes.toHex().constData();
    }
}

// Documents that keep their encoding: what saving writes is the file itself, zero bytes, cut-off
// and invalid sequences included.
TEST_F(ToolCommandsTest, DecodeKeepsEveryByteOfTheFile)
{
    const QByteArray cases[] = {
        QByteArray("\xEF\xBB\xBF"
                   "A\0B\r\nC",
                   9),
        QByteArray("\xE3\x81\x42 \xFF \xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\n", 15),
        "log line\n" + QByteArray(4096, '\0') + "more\n",
        QByteArray("\xFF\xFE"
                   "A\0\0\0\n\0",
                   8),
        // EUC-JP, ISO-2022-JP (JIS X 0201 Roman, no shift back at the end) and Shift-JIS,
        // with bytes that are no character there.
        "\xA4\xA2\xA4\xA4\xA4\xA6\r\n\xA1\xA1\xFF\n\x8E\xB1",
        "\x1B$B$\"$$$&\x1B(J abc\n\x1B$B$\"\x7F\x21",
        "\x82\xA0\x82\xA2\r\n\x80\xA0\xFD",
        // Longer than a block: cut inside characters and lines.
        QByteArray(300000, 'x') + QByteArray(100000, '\xA4') + "\n",
    };
    for (const QByteArray &bytes : cases) {
        const ToolRun r = tool({"decode", write("in.txt", bytes)});
        EXPECT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(r.out, bytes) << bytes.left(32).toHex().constData();
    }
    // Read in the charset asked for, UTF-8 included, which a new document already has.
    const QByteArray utf8 = "A\xE3\x81\x82\xFF\n";
    for (const char *id : {"65001", "-65001"}) {
        const ToolRun r = tool({"decode", "--charset", id, write("in.txt", utf8)});
        EXPECT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(r.out, utf8) << id;
    }
    EXPECT_EQ(tool({"decode", "--charset", "932", write("in.txt", utf8)}).out, utf8);
}

TEST_F(ToolCommandsTest, DecodeFailures)
{
    // A charset that cannot be read: nothing on standard output, the message, status 2.
    ToolRun r
        = design({"decode", write("u32.txt", QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8))});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(
        QString::fromUtf8(r.err).contains(QStringLiteral("このファイルタイプは対応していません")));
    r = design({"decode", "--charset", "65000", write("a.txt", "abc")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    r = tool({"decode", "--charset", "12345", write("a.txt", "abc")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());

    // A file that is not there, or not a file (a folder, a pipe nobody writes to, a device that
    // never ends): a message naming it, status 1, at once.
    const QString fifo = m_dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &name :
         {m_dir.filePath("missing.txt"), m_dir.path(), fifo, QStringLiteral("/dev/zero")}) {
        r = tool({"decode", name});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(name)) << r.err.constData();
        EXPECT_EQ(tool({"detect", name}).status, 1);
    }

    // Wrong arguments.
    EXPECT_EQ(tool({"decode"}).status, 2);
    EXPECT_EQ(tool({"decode", "--charset", "x", write("a.txt", "abc")}).status, 2);
    EXPECT_EQ(tool({"decode", "--bogus", write("a.txt", "abc")}).status, 2);
    EXPECT_EQ(tool({"detect"}).status, 2);
}

} // namespace

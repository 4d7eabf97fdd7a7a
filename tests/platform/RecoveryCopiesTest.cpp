// What the start finds in the recovery folder: only the copies of processes that are gone, read
// back whole, with broken ones and forgotten temporaries removed; and a failed write that keeps
// the copy before it.
#include "RecoveryCopies.h"
#include "AppPaths.h"
#include "CarefulSave.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the recovery store through its shared instance and checks the files it leaves on disk.
// Copies of other processes are imitated by files whose names carry the tag of a child process
// that has already ended, since the tag in the name decides whether a copy is offered. Each test
// flushes after a write or a removal before it looks at the folder, and removes its document at
// the end because the instance outlives the test. This helper returns a marker for an unreadable
// file, so that it can't be mistaken for an empty one.
QByteArray contentOf(const QByteArray &path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// "PID-HOST" of a process that has just ended.
QByteArray goneProcessTag()
{
    // The child leaves through _exit, so it runs none of the test program's exit handlers. Waiting
    // for it matters: until it is reaped, its process number still exists and would look alive.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QByteArray own = CarefulSave::processTag();
    // Only the number is exchanged, the host part stays: with child 4321, an own tag "4000-box"
    // gives "4321-box".
    return QByteArray::number(qint64(child)) + own.mid(own.indexOf('-'));
}

RecoveryCopy sampleInfo()
{
    RecoveryCopy info;
    // The line break and the non-ASCII letters must survive being stored in front of the text.
    info.fileName = QStringLiteral("/tmp/メモ\n2.txt");
    info.title = QStringLiteral("メモ\n2.txt");
    info.charsetId = 65001;
    info.decoderName = QStringLiteral("UTF8");
    info.lineBreak = "LF";
    info.caret = 4;
    return info;
}

TEST(RecoveryCopiesTest, TheStartFindsOnlyWholeCopiesOfProcessesThatAreGone)
{
    TempSettingsDir settings;
    RecoveryCopies &copies = RecoveryCopies::instance();
    const quint64 document = RecoveryCopies::newDocument();
    // The length is given because the text holds a zero byte, which would otherwise end it: 9 + 1
    // + 1 + 9 = 20 bytes in UTF-8.
    const QByteArray text("一行目\n\0二行目", 20);
    copies.write(document, sampleInfo(), text);
    copies.flush();
    const QByteArray own = copies.pathOf(document);
    ASSERT_FALSE(own.isEmpty());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(own.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // This process is running: its copy is not offered.
    EXPECT_TRUE(RecoveryCopies::leftBehind().isEmpty());

    const QByteArray folder = QFile::encodeName(AppPaths::recoveryDir());
    const QByteArray gone = goneProcessTag();
    const QByteArray whole = folder + "/document-" + gone + "-aaaaaa";
    // One byte short at the end, so the header is intact and only the length of the text gives the
    // damage away.
    const QByteArray cut = folder + "/document-" + gone + "-bbbbbb";
    const QByteArray empty = folder + "/document-" + gone + "-cccccc";
    const QByteArray temporary = folder + "/.document-" + gone + "-dddddd";
    const QByteArray bytes = contentOf(own);
    for (const auto &[path, content] :
         {std::pair{whole, bytes}, std::pair{cut, bytes.chopped(1)}, std::pair{empty, QByteArray()},
          std::pair{temporary, bytes}}) {
        QFile f(QFile::decodeName(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // The scan also deletes: the cut, empty and temporary files checked below disappear during
    // this call.
    const QList<RecoveryCopies::Found> found = RecoveryCopies::leftBehind();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].path, whole);
    // Counts the text alone, without the header stored before it.
    EXPECT_EQ(found[0].size, text.size());
    const RecoveryCopy info = found[0].info;
    EXPECT_EQ(info.fileName, sampleInfo().fileName);
    EXPECT_EQ(info.title, sampleInfo().title);
    EXPECT_EQ(info.charsetId, 65001);
    EXPECT_EQ(info.decoderName, QStringLiteral("UTF8"));
    EXPECT_EQ(info.lineBreak, "LF");
    EXPECT_EQ(info.caret, 4);
    QByteArray read;
    ASSERT_TRUE(RecoveryCopies::readText(found[0], read));
    EXPECT_EQ(read, text);
    for (const QByteArray &path : {cut, empty, temporary})
        EXPECT_FALSE(QFile::exists(QFile::decodeName(path))) << path.constData();
    EXPECT_TRUE(QFile::exists(QFile::decodeName(own)));

    RecoveryCopies::discard(found[0]);
    EXPECT_TRUE(RecoveryCopies::leftBehind().isEmpty());
    copies.remove(document);
    copies.flush();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(own)));
}

// A write that fails (a full disk) leaves the copy before it as it was; a found copy that the
// new one was to replace stays too.
TEST(RecoveryCopiesTest, AFailedWriteKeepsTheCopyBeforeIt)
{
    TempSettingsDir settings;
    RecoveryCopies &copies = RecoveryCopies::instance();
    const quint64 document = RecoveryCopies::newDocument();
    copies.write(document, sampleInfo(), "short");
    copies.flush();
    const QByteArray path = copies.pathOf(document);
    const QByteArray before = contentOf(path);
    ASSERT_TRUE(before.endsWith("short"));
    const QByteArray replaced
        = QFile::encodeName(AppPaths::recoveryDir()) + "/document-" + goneProcessTag() + "-eeeeee";
    // Creates an empty file, enough to see whether it gets removed. A leftBehind() call here would
    // delete it as broken.
    QFile(QFile::decodeName(replaced)).open(QIODevice::WriteOnly);
    {
        // The 100000 bytes can't fit under this limit, so the write has to fail.
        FileSizeLimit limit(4096);
        copies.write(document, sampleInfo(), QByteArray(100000, 'x'), replaced);
        copies.flush();
    }
    EXPECT_EQ(contentOf(path), before);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(replaced)));
    EXPECT_EQ(QDir(AppPaths::recoveryDir())
                  .entryList({QStringLiteral(".document-*")}, QDir::Files | QDir::Hidden)
                  .size(),
              0);
    // The same write without the limit succeeds, and only now does the replaced copy go.
    copies.write(document, sampleInfo(), "longer", replaced);
    copies.flush();
    EXPECT_TRUE(contentOf(path).endsWith("longer"));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(replaced)));
    copies.remove(document);
    copies.flush();
}

} // namespace

// Careful saves keep what a save must not lose: the old file on any failure, mode, owner and
// group, hard links, links, and special files that are not documents.
#include "CarefulSave.h"
#include "KivError.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saves to real files in a temporary folder and examines them with POSIX calls. A save is made by
// constructing a CarefulSave, writing to its device() and calling commit(); the target is replaced
// by a new file, or written in place when it has other hard links. If the write fails or commit()
// is never reached, the old content must remain. Several tests list the whole folder to show that
// no temporary file is left.
class CarefulSaveTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The marker keeps a file that cannot be opened from passing for an empty one.
    QByteArray read(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static struct stat statOf(const QString &name)
    {
        // The braces are an initialiser, not a struct body: they zero the fields, so a failed stat
        // call reads as zeros instead of garbage.
        struct stat st
        {
        };
        ::stat(QFile::encodeName(name).constData(), &st);
        return st;
    }
    static void save(const QString &name, const QByteArray &content)
    {
        CarefulSave file(name);
        file.device().write(content);
        file.commit();
    }
    QStringList entries() const
    {
        // Hidden entries are included so that a leftover temporary file with a leading dot is
        // noticed.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_F(CarefulSaveTest, ReplacingKeepsModeOwnerAndGroup)
{
    writeTestFile(path("a.txt"), "old");
    ::chmod(QFile::encodeName(path("a.txt")).constData(), 0640);
    // Only root may give a file to another owner, so other users skip the owner and group checks.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(path("a.txt")).constData(), 1234, 5678), 0);
    }
    // A replaced file has a new inode, while one written in place keeps its own.
    const ino_t before = statOf(path("a.txt")).st_ino;
    CarefulSave file(path("a.txt"));
    EXPECT_FALSE(file.inPlace());
    file.device().write("new text");
    file.commit();
    const struct stat after = statOf(path("a.txt"));
    EXPECT_EQ(read("a.txt"), "new text");
    EXPECT_NE(after.st_ino, before); // replaced in one step
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234u);
        EXPECT_EQ(after.st_gid, 5678u);
    }
    EXPECT_EQ(entries(), QStringList({"a.txt"}));
}

TEST_F(CarefulSaveTest, AFileWithOtherLinksIsWrittenInPlace)
{
    writeTestFile(path("a.txt"), "old content");
    // With a second name on the same inode, replacing a.txt would leave b.txt with the old text.
    ASSERT_EQ(::link(QFile::encodeName(path("a.txt")).constData(),
                     QFile::encodeName(path("b.txt")).constData()),
              0);
    CarefulSave file(path("a.txt"));
    EXPECT_TRUE(file.inPlace());
    // Shorter than the old text on purpose: without truncation the file would read "new content".
    file.device().write("new");
    file.commit();
    EXPECT_EQ(read("a.txt"), "new");
    EXPECT_EQ(read("b.txt"), "new");
    EXPECT_EQ(statOf(path("a.txt")).st_nlink, 2u);
}

TEST_F(CarefulSaveTest, ALinkStaysALinkAndItsFileIsWritten)
{
    writeTestFile(path("real.txt"), "old");
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(path("link.txt")).constData()), 0);
    save(path("link.txt"), "new");
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(read("real.txt"), "new");
}

TEST_F(CarefulSaveTest, AnythingButARegularFileIsRefused)
{
    // A plain open of a fifo waits for its other end, so trying to save to one could hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QDir(dir.path()).mkdir("folder");
    for (const char *name : {"fifo", "folder"}) {
        try {
            CarefulSave file(path(name));
            ADD_FAILURE() << name << " was accepted";
        } catch (const EKivError &e) {
            EXPECT_TRUE(e.message().contains(path(name))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(path("fifo")).exists() && !QFileInfo(path("fifo")).isFile());
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
}

// A write that fails half way (here: the file size limit, as a full disk would) leaves the old
// file whole in both ways of saving, leaves no temporary file, and says why.
TEST_F(CarefulSaveTest, AFailedWriteLeavesTheOldFile)
{
    // The old 3000 bytes fit under the 4096-byte limit set below, so they can still be written
    // back, while the new 10000 bytes run into it part way.
    const QByteArray old(3000, 'o');
    writeTestFile(path("a.txt"), old);
    writeTestFile(path("c.txt"), old);
    // The second link sends c.txt through the in-place save, while a.txt is replaced.
    ASSERT_EQ(::link(QFile::encodeName(path("c.txt")).constData(),
                     QFile::encodeName(path("d.txt")).constData()),
              0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. When it is ignored, the
    // write fails with EFBIG instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved
    {
    };
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    for (const char *name : {"a.txt", "c.txt"}) {
        try {
            save(path(name), QByteArray(10000, 'n'));
            ADD_FAILURE() << name << " saved";
        } catch (const EKivError &e) {
            EXPECT_TRUE(e.message().contains(path(name)));
            EXPECT_TRUE(e.message().contains(CarefulSave::reasonOf(EFBIG)))
                << e.message().toStdString();
        }
        EXPECT_EQ(read(name), old) << name;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so that no write meets the small limit with the default action in
    // force.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(read("d.txt"), old);
    EXPECT_EQ(entries(), QStringList({"a.txt", "c.txt", "d.txt"}));
}

TEST_F(CarefulSaveTest, ASaveNotCommittedChangesNothing)
{
    writeTestFile(path("a.txt"), "old");
    {
        CarefulSave file(path("a.txt"));
        // The block ends without commit(), so the destructor has to discard what was written.
        file.device().write("half");
    }
    EXPECT_EQ(read("a.txt"), "old");
    EXPECT_EQ(entries(), QStringList({"a.txt"}));
}

} // namespace

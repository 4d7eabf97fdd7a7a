// Careful saves keep what a save must not lose: the old file on any failure, mode, owner and
// group, hard links, links, and special files that are not documents.
#include "CarefulSave.h"
#include "AppError.h"
#include "AppPaths.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CarefulSaveTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray read(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static struct stat statOf(const QString &name)
    {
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
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    TempSettingsDir settings; // the recovery folder goes beside it
    QTemporaryDir dir;
};

// Starts a save in place of `name` in a child process that is killed after writing `written`
// bytes of new text.
void killedWhileSaving(const QString &name, qsizetype written)
{
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            CarefulSave file(name);
            file.device().write(QByteArray(written, 'n'));
            ::kill(::getpid(), SIGKILL);
        } catch (...) {
        }
        ::_exit(1);
    }
    ::waitpid(child, nullptr, 0);
}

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
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QDir(dir.path()).mkdir("folder");
    for (const char *name : {"fifo", "folder"}) {
        try {
            CarefulSave file(path(name));
            ADD_FAILURE() << name << " was accepted";
        } catch (const AppError &e) {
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
    const QByteArray old(3000, 'o');
    writeTestFile(path("a.txt"), old);
    writeTestFile(path("c.txt"), old);
    ASSERT_EQ(::link(QFile::encodeName(path("c.txt")).constData(),
                     QFile::encodeName(path("d.txt")).constData()),
              0);
    {
        const FileSizeLimit full(4096);
        for (const char *name : {"a.txt", "c.txt"}) {
            try {
                save(path(name), QByteArray(10000, 'n'));
                ADD_FAILURE() << name << " saved";
            } catch (const AppError &e) {
                EXPECT_TRUE(e.message().contains(path(name)));
                EXPECT_TRUE(e.message().contains(CarefulSave::reasonOf(EFBIG)))
                    << e.message().toStdString();
            }
            EXPECT_EQ(read(name), old) << name;
        }
    }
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

// The user's own file without write permission is replaced only with his consent, keeping its
// mode; without it the save is refused with the system's reason. In both ways of saving.
TEST_F(CarefulSaveTest, AWriteProtectedFileIsReplacedOnlyWithConsent)
{
    writeTestFile(path("a.txt"), "old");
    writeTestFile(path("c.txt"), "old");
    ASSERT_EQ(::link(QFile::encodeName(path("c.txt")).constData(),
                     QFile::encodeName(path("d.txt")).constData()),
              0);
    for (const char *name : {"a.txt", "c.txt"}) {
        ::chmod(QFile::encodeName(path(name)).constData(), 0444);
        EXPECT_TRUE(CarefulSave::isWriteProtected(path(name)));
        try {
            save(path(name), "new");
            ADD_FAILURE() << name << " replaced without consent";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().contains(CarefulSave::reasonOf(EACCES)))
                << e.message().toStdString();
        }
        EXPECT_EQ(read(name), "old");
        {
            const CarefulSave::OverwriteConsent consent(path(name));
            save(path(name), "new");
        }
        EXPECT_EQ(read(name), "new") << name;
        EXPECT_EQ(statOf(path(name)).st_mode & 07777, 0444u) << name;
    }
    EXPECT_EQ(read("d.txt"), "new");
    EXPECT_FALSE(CarefulSave::isWriteProtected(path("missing.txt")));
}

// Runs `work` as another user (nobody) in a child process and gives its exit code; the test is
// skipped where this process cannot change user.
int runAsOtherUser(const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        int code = 98;
        try {
            code = work();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another user's file keeps its owner: it is written in place when this user may write it, and
// refused otherwise, also when it is reached through a link in a folder anyone may write.
TEST_F(CarefulSaveTest, AnotherUsersFileIsNeverReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    QDir(dir.path()).mkdir("open");
    const QString folder = path("open");
    ::chmod(QFile::encodeName(folder).constData(), 0777); // not sticky
    const QString shared = writeTestFile(folder + "/shared.txt", "old shared");
    const QString theirs = writeTestFile(folder + "/theirs.txt", "old theirs");
    ::chmod(QFile::encodeName(shared).constData(), 0666);
    ::chmod(QFile::encodeName(theirs).constData(), 0644);
    const QString link = folder + "/link.txt";
    ASSERT_EQ(::symlink("theirs.txt", QFile::encodeName(link).constData()), 0);
    const ino_t sharedInode = statOf(shared).st_ino;

    auto saveAs = [](const QString &name) {
        return runAsOtherUser([&] {
            try {
                save(name, "new");
                return 0;
            } catch (const AppError &e) {
                return e.message().contains(CarefulSave::reasonOf(EACCES)) ? 1 : 2;
            }
        });
    };
    EXPECT_EQ(saveAs(shared), 0);
    EXPECT_EQ(statOf(shared).st_ino, sharedInode);
    EXPECT_EQ(statOf(shared).st_uid, 0u);
    EXPECT_EQ(saveAs(link), 1);
    EXPECT_EQ(saveAs(theirs), 1);
    QFile s(shared), t(theirs);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), "new");
    EXPECT_EQ(t.readAll(), "old theirs");
    EXPECT_EQ(statOf(theirs).st_uid, 0u);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"link.txt", "shared.txt", "theirs.txt"}));
}

// A save's temporary names the file, the process and the machine; one left by a process that is
// gone, or untouched for an hour, goes at the next save of that file. Others' files, live saves
// and the temporaries of other files stay.
TEST_F(CarefulSaveTest, TemporariesOfGoneSavesAreRemovedAtTheNextSave)
{
    writeTestFile(path("a.txt"), "old");
    QByteArray host;
    {
        CarefulSave file(path("a.txt"));
        const QStringList names = entries();
        ASSERT_EQ(names.size(), 2);
        const QString own = QStringLiteral(".a.txt.mivo-%1-").arg(::getpid());
        ASSERT_TRUE(names[0].startsWith(own)) << names[0].toStdString();
        host = names[0].mid(own.size()).section('-', 0, 0).toLatin1();
    }
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    auto temporary = [&](const char *file, long pid, const QByteArray &tag) {
        return writeTestFile(path(".") + "/." + file + ".mivo-" + QString::number(pid) + '-' + tag
                                 + "-Ab3dEf",
                             "partial");
    };
    temporary("a.txt", gone, host);                     // goes: its process is gone
    const QString live = temporary("a.txt", 1, host);   // stays: a save still going on
    const QString old = temporary("a.txt", 1, "other"); // goes: untouched for two hours
    const struct timespec twoHoursAgo[2]
        = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), twoHoursAgo, 0);
    temporary("b.txt", gone, host);                              // stays: another file's
    const QString elsewhere = temporary("a.txt", gone, "other"); // stays: another machine's
    writeTestFile(path(".a.txt.Q1w2E3"), "not ours");
    // goes: the old content of a save in place cut short before it was recorded
    writeTestFile(path(".a.txt.mivo-backup-") + QString::number(gone) + '-' + host + "-Zx9yW8",
                  "old");
    if (::geteuid() == 0) {
        const QString foreign = temporary("a.txt", gone + 1, host);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 1234, 1234), 0);
    }

    save(path("a.txt"), "new");
    QStringList expected
        = {QStringLiteral(".a.txt.Q1w2E3"), QFileInfo(elsewhere).fileName(),
           QFileInfo(live).fileName(),
           QStringLiteral(".b.txt.mivo-%1-%2-Ab3dEf").arg(gone).arg(host), QStringLiteral("a.txt")};
    if (::geteuid() == 0)
        expected.append(QStringLiteral(".a.txt.mivo-%1-%2-Ab3dEf").arg(gone + 1).arg(host));
    QStringList names = entries();
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(read("a.txt"), "new");
}

// A save in place killed half-way leaves new text before the old tail. The old content was on
// disk beside the file first; the next start finds it, and restoring puts it back under both
// names; discarding leaves the file as it is. Saves that finished, or are still going on, leave
// nothing to offer.
TEST_F(CarefulSaveTest, AKilledSaveInPlaceCanBeUndone)
{
    QByteArray old;
    for (int i = 0; old.size() < 200000; ++i)
        old += "old line " + QByteArray::number(i) + "\n";
    writeTestFile(path("c.txt"), old);
    ASSERT_EQ(::link(QFile::encodeName(path("c.txt")).constData(),
                     QFile::encodeName(path("d.txt")).constData()),
              0);
    const QString recovery = AppPaths::recoveryDir();
    {
        CarefulSave live(path("c.txt"));
        EXPECT_TRUE(live.inPlace());
        EXPECT_TRUE(CarefulSave::interruptedSaves().isEmpty()); // its process is running
        live.device().write("new");
        live.commit();
    }
    EXPECT_EQ(entries(), QStringList({"c.txt", "d.txt"}));
    EXPECT_TRUE(QDir(recovery).isEmpty());
    {
        QFile back(path("d.txt")); // in place, so that both names stay one file
        ASSERT_TRUE(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
        back.write(old);
    }
    ASSERT_EQ(read("c.txt"), old);

    for (const bool restore : {true, false}) {
        killedWhileSaving(path("c.txt"), 30000);
        ASSERT_EQ(read("d.txt").left(30000), QByteArray(30000, 'n'));
        const QList<CarefulSave::Interrupted> saves = CarefulSave::interruptedSaves();
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(QFileInfo(saves[0].fileName), QFileInfo(path("c.txt")));
        EXPECT_EQ(saves[0].size, old.size());
        EXPECT_LE(qAbs(saves[0].time.secsTo(QDateTime::currentDateTime())), 60);
        EXPECT_TRUE(QFileInfo(QFile::decodeName(saves[0].backup)).fileName().startsWith(".c.txt."))
            << saves[0].backup.toStdString();
        {
            // Another save of the file meanwhile keeps what is to be offered.
            const CarefulSave again(path("c.txt"));
        }
        ASSERT_EQ(CarefulSave::interruptedSaves().size(), 1);
        ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(saves[0].backup)));
        EXPECT_EQ((QFileInfo(recovery).permissions() & 0x0077).toInt(),
                  0); // nobody else's business
        if (restore) {
            CarefulSave::restore(saves[0]);
            EXPECT_EQ(read("c.txt"), old);
            EXPECT_EQ(read("d.txt"), old);
        } else {
            CarefulSave::discard(saves[0]);
            EXPECT_EQ(read("c.txt").left(30000), QByteArray(30000, 'n'));
        }
        EXPECT_TRUE(CarefulSave::interruptedSaves().isEmpty());
        EXPECT_EQ(entries(), QStringList({"c.txt", "d.txt"}));
        EXPECT_TRUE(QDir(recovery).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// Where the file's folder takes no new file, the old content is kept in the recovery folder, and
// the next start can put it back from there.
TEST_F(CarefulSaveTest, AKilledSaveInALockedFolderKeepsTheOldContentInTheRecoveryFolder)
{
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    QDir(dir.path()).mkdir("locked");
    QDir(dir.path()).mkdir("state");
    const QString file = writeTestFile(path("locked") + "/shared.txt", QByteArray(50000, 'o'));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path("state")).constData(), 65534, 65534), 0);
    }
    ::chmod(QFile::encodeName(path("locked")).constData(), 0555);
    auto scenario = [&] {
        AppPaths::setSettingsDir(path("state"));
        killedWhileSaving(file, 20000);
        const QList<CarefulSave::Interrupted> saves = CarefulSave::interruptedSaves();
        if (saves.size() != 1)
            return 2;
        if (!saves[0].backup.startsWith(QFile::encodeName(AppPaths::recoveryDir()) + '/'))
            return 3;
        CarefulSave::restore(saves[0]);
        return CarefulSave::interruptedSaves().isEmpty() ? 0 : 4;
    };
    const int result = root ? runAsOtherUser(scenario) : scenario();
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
    EXPECT_EQ(result, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == QByteArray(50000, 'o'));
    EXPECT_EQ(
        QDir(path("locked")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"shared.txt"}));
    EXPECT_TRUE(QDir(path("state") + "/recovery").isEmpty());
}

} // namespace

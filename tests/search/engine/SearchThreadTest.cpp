// The folder walk and the line search as threads: filter, walk order, links, counts, the blocking
// hand-over to a receiver on the user-interface thread, and stopping.
#include "CodePages.h"
#include "FileFeed.h"
#include "FormatLineNumber.h"
#include "HeadlessSearch.h"
#include "KivTEDirSearchThread.h"
#include "KivTEFileSearchThread.h"
#include "LineMatcher.h"
#include "OrderedScan.h"
#include "SearchPatterns.h"
#include "TestDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the folder walk and the line search on real temporary folders and compares what they report
// with a plain expectation. runWalk starts a walk and waits for it, while a Recorder notes the
// calls; a WindowReceiver instead takes the reports through its own event loop until searchDone
// ends that loop. The order of entries depends on the file system, so the tests take it from
// expectedWalk or from HeadlessSearch and never write it down. Later tests stop a search, join
// walk and search through a FileFeed, and scan files on several threads.
TEST(FilterTest, ParseFilterSplitsAtSeparators)
{
    using L = QStringList;
    // The dot separates too, so each star becomes a piece of its own. It is no wildcard: with
    // *.txt the walk in FilterCountsSeenAndPassedFiles still turns z.c away.
    EXPECT_EQ(TKivTEDirSearchThread::ParseFilter(QStringLiteral("*.txt;*.htm")),
              (L{"*", "txt", "*", "htm"}));
    // Comma, slash and space split as the semicolon does, and a run of them, such as the two
    // spaces before ini, gives no empty piece.
    EXPECT_EQ(TKivTEDirSearchThread::ParseFilter(QStringLiteral("c, h/cpp  ini")),
              (L{"c", "h", "cpp", "ini"}));
    EXPECT_EQ(TKivTEDirSearchThread::ParseFilter(QString()), L{});
    // A filter of nothing but separators ends up as the same empty list as no filter.
    EXPECT_EQ(TKivTEDirSearchThread::ParseFilter(QStringLiteral(" ,./;")), L{});
}

TEST(FilterTest, ExtensionTestIsExactAndCaseSensitive)
{
    // The thread is built just to have its constructor parse the filter. It is never started, so
    // it needs neither a receiver nor a folder.
    auto passes = [](const char *name, const QString &filter) {
        TKivTEDirSearchThread t(nullptr, false, filter, QString());
        std::vector<std::string> pieces;
        for (const QString &p : t.Extensions())
            pieces.push_back(p.toStdString());
        return TKivTEDirSearchThread::PassesFilter(name, pieces);
    };
    EXPECT_TRUE(passes("a.txt", QStringLiteral("*.txt")));
    EXPECT_TRUE(passes("a.txt", QStringLiteral("txt")));
    EXPECT_FALSE(passes("a.txt", QStringLiteral("TXT")));
    EXPECT_FALSE(passes("a.TXT", QStringLiteral("txt")));
    EXPECT_FALSE(passes("README", QStringLiteral("txt")));
    // An empty list of pieces lets every name through, even one without an extension; with any
    // piece present, README fails.
    EXPECT_TRUE(passes("README", QString()));
    // The extension is what follows the last dot, so a.tar.gz has gz and not tar.
    EXPECT_TRUE(passes("a.tar.gz", QStringLiteral("gz")));
    EXPECT_FALSE(passes("a.tar.gz", QStringLiteral("tar")));
    // A leading dot counts like any other: the whole rest of the name is the extension.
    EXPECT_TRUE(passes(".bashrc", QStringLiteral("bashrc")));
}

void writeFile(const QString &path, const QByteArray &content)
{
    writeTestFile(path, content);
}

// What the walk should report: each folder's entries in the order the file system lists them,
// a subfolder's files at the place of the subfolder.
void expectedWalk(const QString &folder, bool subFolders, QStringList &out)
{
    // The iterator neither sorts nor descends, so it gives one folder in the file system's own
    // order. Without the Hidden flag, .hidden.txt would be missing from the expectation.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        // isDir follows links and visited folders are not remembered, so a link back to a parent
        // would make this recurse again and again. The link tests therefore count paths instead of
        // calling this function.
        if (QFileInfo(path).isDir()) {
            if (subFolders)
                expectedWalk(path, subFolders, out);
        } else {
            out << path;
        }
    }
}

class Recorder : public SearchReceiver
{
public:
    void fileFound(std::string_view path) override
    {
        // The view is copied at once, so the record does not depend on how long the caller keeps
        // the bytes.
        files << QString::fromStdString(std::string(path));
    }
    void lineMatched(const TMatchFileRec &hit) override
    {
        hits << QStringLiteral("%1:%2:%3")
                    .arg(QString::fromStdString(std::string(hit.FileName)))
                    .arg(hit.LineNumber)
                    .arg(QString::fromUtf8(hit.LineText.data(), qsizetype(hit.LineText.size())));
    }
    // Reports are appended rather than overwritten, so that a second done report would show up in
    // the size checks.
    void searchDone(int scanned, int matched) override { done << qMakePair(scanned, matched); }
    QStringList files, hits;
    QList<QPair<int, int>> done;
};

// Returns only when the walk's thread has ended, so the caller can read the recorder without a
// lock. wait() runs no event loop, so this suits only a receiver whose reports do not need the
// calling thread.
void runWalk(Recorder &r, const QString &folder, bool subFolders, const QString &filter = QString())
{
    TKivTEDirSearchThread walk(&r, subFolders, filter, folder);
    // The walk lives on the stack here; if it deleted itself at its end, that would be a delete of
    // an object never made with new.
    walk.setFreeOnTerminate(false);
    walk.start();
    walk.wait();
}

class WalkTest : public ::testing::Test
{
protected:
    // Four files lie at the top and three below it, seven in all, and four of them end in a
    // lower-case txt. The counts in the tests rest on this set.
    void SetUp() override
    {
        root = dir.path();
        writeFile(root + "/a.txt", "cat\n");
        writeFile(root + "/.hidden.txt", "cat\n");
        writeFile(root + "/noext", "cat\n");
        writeFile(root + "/sub/b.txt", "cat\n");
        writeFile(root + "/sub/deeper/c.TXT", "cat\n");
        writeFile(root + "/z.c", "cat\n");
        writeFile(root + "/other/d.txt", "cat\n");
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(WalkTest, DepthFirstInEnumerationOrderWithHiddenFiles)
{
    for (bool subFolders : {false, true}) {
        Recorder r;
        runWalk(r, root, subFolders);
        QStringList expected;
        expectedWalk(root, subFolders, expected);
        EXPECT_EQ(r.files, expected);
        // Checked apart from the comparison above, which would also hold if both lists lacked the
        // hidden file.
        EXPECT_EQ(r.files.contains(root + "/.hidden.txt"), true);
        ASSERT_EQ(r.done.size(), 1);
        // Without a filter each file seen also passes, so both counts are the same: 4 for the top
        // folder alone, 7 with subfolders.
        EXPECT_EQ(r.done[0], qMakePair(int(expected.size()), int(expected.size())));
    }
}

TEST_F(WalkTest, FilterCountsSeenAndPassedFiles)
{
    Recorder r;
    // The slash at the end of the folder is deliberate: the paths reported must still have a
    // single slash after the root, as the last check of this test shows.
    runWalk(r, root + "/", true, QStringLiteral("*.txt"));
    // Seen: all 7 files; passed: the four with a lower-case txt extension.
    ASSERT_EQ(r.done.size(), 1);
    EXPECT_EQ(r.done[0], qMakePair(7, 4));
    EXPECT_FALSE(r.files.contains(root + "/sub/deeper/c.TXT"));
    EXPECT_TRUE(r.files.contains(root + "/sub/b.txt")); // no doubled delimiter
}

TEST_F(WalkTest, LinksAreFollowedButNoFolderIsWalkedTwice)
{
    // A relative target is resolved from the folder that holds the link, so sub/up and
    // sub/deeper/top both lead to the root, and alias leads to its neighbour sub.
    ASSERT_EQ(::symlink("..", QFile::encodeName(root + "/sub/up").constData()), 0);
    ASSERT_EQ(::symlink("../..", QFile::encodeName(root + "/sub/deeper/top").constData()), 0);
    ASSERT_EQ(::symlink("sub", QFile::encodeName(root + "/alias").constData()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", QFile::encodeName(root + "/broken.txt").constData()), 0);
    Recorder r;
    runWalk(r, root, true);
    // The loops back to the top are not entered, and sub is walked once, by whichever of its two
    // names the walk meets first.
    EXPECT_EQ(r.files.count(root + "/a.txt"), 1);
    // The sum is tested because directory order decides whether the file is reported under sub or
    // under alias; a second visit would make it 2.
    EXPECT_EQ(r.files.count(root + "/sub/b.txt") + r.files.count(root + "/alias/b.txt"), 1);
    EXPECT_EQ(
        r.files.count(root + "/sub/deeper/c.TXT") + r.files.count(root + "/alias/deeper/c.TXT"), 1);
    EXPECT_TRUE(r.files.contains(root + "/broken.txt")); // a broken link is a file entry
    // The seven files and the broken link. The three links to folders are not listed as files,
    // whether they were entered or not.
    EXPECT_EQ(r.files.size(), 7 + 1);
}

// Forty folders, each holding two links to the next: walked by path that is 2^40 folders;
// walked once each, forty. Links into the kernel's pseudo file systems are not followed.
TEST_F(WalkTest, LinkChainsAndPseudoFileSystemsDoNotMakeTheWalkEndless)
{
    const QString chain = root + "/chain";
    // A link may be made before its target exists, so each folder can point to the next one.
    // Folder 39 points to chain40, which is never made.
    for (int i = 0; i < 40; ++i) {
        const QString folder = chain + QString::number(i);
        QDir().mkpath(folder);
        writeFile(folder + "/f.txt", "cat\n");
        for (const char *name : {"/x", "/y"})
            ASSERT_EQ(::symlink(QFile::encodeName(chain + QString::number(i + 1)).constData(),
                                QFile::encodeName(folder + name).constData()),
                      0);
    }
    // This link adds nothing to the count below: neither the content of /proc nor the link itself
    // is reported.
    ASSERT_EQ(::symlink("/proc", QFile::encodeName(root + "/proc").constData()), 0);
    Recorder r;
    runWalk(r, root, true);
    EXPECT_EQ(r.files.size(), 7 + 40 + 2); // the last folder's two links point nowhere: files
    EXPECT_FALSE(r.files.filter("/proc/").size());
}

// A path longer than the system takes in one call (4096 bytes) is walked and its file searched.
TEST_F(WalkTest, PathsLongerThanTheSystemLimitAreSearched)
{
    // Made relative to open folder handles: no whole path reaches the deepest folder.
    const QByteArray name(200, 'd');
    // The temporary folder's own removal cannot reach that deep: the chain is taken down from
    // the bottom, through folder handles again, whatever the test's outcome.
    struct TakeDown
    {
        QByteArray top, name;
        // Runs when the test body is left, also by a failed ASSERT, and so before the fixture
        // removes its temporary folder.
        ~TakeDown()
        {
            // Opens one level after another until openat fails. Every handle stays open, because
            // each level has to be removed through the handle of its parent.
            std::vector<int> chain{::open(top.constData(), O_RDONLY | O_DIRECTORY)};
            while (chain.back() >= 0)
                chain.push_back(::openat(chain.back(), name.constData(), O_RDONLY | O_DIRECTORY));
            // The last entry is the failed open that ended the loop. If even the top could not be
            // opened, the list is now empty.
            chain.pop_back();
            if (!chain.empty())
                ::unlinkat(chain.back(), "deep.txt", 0);
            // A folder must be empty to be removed, so the work goes upwards: the deepest handle
            // is only closed, then each parent removes the child emptied one step before. The top
            // itself is left to the fixture.
            for (size_t i = chain.size(); i-- > 0;) {
                if (i + 1 < chain.size())
                    ::unlinkat(chain[i], name.constData(), AT_REMOVEDIR);
                ::close(chain[i]);
            }
        }
    } takeDown{QFile::encodeName(root), name};
    int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    // Each level adds 201 bytes with its slash, so 25 levels make 5025, past the limit of 4096,
    // while a single name stays under the usual 255.
    for (int i = 0; i < 25 && folder >= 0; ++i) {
        ASSERT_EQ(::mkdirat(folder, name.constData(), 0700), 0);
        const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
    }
    // A failed openat leaves -1 here, which also ends the loop early.
    ASSERT_GE(folder, 0);
    const int file = ::openat(folder, "deep.txt", O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::write(file, "a deepcat here\n", 15), 15);
    ::close(file);
    ::close(folder);

    HeadlessSearch search;
    HeadlessSearch::Options o;
    o.folder = root;
    o.subFolders = true;
    o.searchText = "deepcat";
    QStringList hits;
    search.run(o, [&](const TMatchFileRec &hit) {
        hits.append(QString::fromUtf8(hit.FileName.data(), qsizetype(hit.FileName.size())));
    });
    ASSERT_EQ(hits.size(), 1);
    EXPECT_TRUE(hits[0].endsWith("/deep.txt"));
    // The 25 folder names alone give more than this, so the hit carries the whole path and not a
    // shortened or relative one.
    EXPECT_GT(hits[0].size(), 5000);
}

TEST_F(WalkTest, UnlistableFolderGivesNothing)
{
    Recorder r;
    runWalk(r, root + "/missing", true);
    runWalk(r, QString(), true);
    EXPECT_TRUE(r.files.isEmpty());
    // A missing folder and an empty name each still give one done report, so a receiver that waits
    // for it is not left waiting.
    EXPECT_EQ(r.done, (QList<QPair<int, int>>{{0, 0}, {0, 0}}));
}

TEST_F(WalkTest, StopBeforeTheFirstEntryReportsOnlyDone)
{
    Recorder r;
    TKivTEDirSearchThread walk(&r, true, QString(), root);
    walk.setFreeOnTerminate(false);
    // The stop is asked for before start(), so starting must not clear the request.
    walk.Terminate();
    walk.start();
    walk.wait();
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_EQ(r.done, (QList<QPair<int, int>>{{0, 0}}));
}

TEST_F(WalkTest, HeadlessSearchInDialogOrderSkipsMzFiles)
{
    // The second line would match if the file were searched, so a missing hit shows that the whole
    // file is skipped and not just its first line.
    writeFile(root + "/sub/prog.exe", "MZ cat\ncat\n");
    writeFile(root + "/sub/words.txt", "a cat.\nconcat\ncats\r\ncat");
    HeadlessSearch search;
    QStringList hits;
    HeadlessSearch::Options o;
    o.folder = root;
    o.subFolders = true;
    o.searchText = "cat";
    o.wholeWord = true;
    const auto outcome = search.run(o, [&](const TMatchFileRec &h) {
        hits << QStringLiteral("%1:%2")
                    .arg(QString::fromStdString(std::string(h.FileName)))
                    .arg(h.LineNumber);
    });
    QStringList expected;
    // The expectation follows the list of files the walk itself found, so this test checks that
    // hits keep that order, not what the order is.
    for (const QByteArray &f : search.files()) {
        if (f.endsWith("prog.exe"))
            continue;
        if (f.endsWith("words.txt"))
            expected << QString::fromUtf8(f) + ":1" << QString::fromUtf8(f) + ":4";
        else
            expected << QString::fromUtf8(f) + ":1";
    }
    EXPECT_EQ(hits, expected);
    // Seven files from SetUp and two written here. The skipped prog.exe is in both counts, since
    // they come from the walk and not from the search for text.
    EXPECT_EQ(outcome.scanned, 9);
    EXPECT_EQ(outcome.matched, 9);
    EXPECT_EQ(outcome.hits, expected.size());
}

// A receiver living on the user-interface thread, as the file search dialog does.
class WindowReceiver : public QObject, public SearchReceiver
{
public:
    // Reports are delivered on the thread of the object returned, here the receiver's own. The
    // method is const, hence the cast.
    QObject *reportContext() const override { return const_cast<WindowReceiver *>(this); }
    void fileFound(std::string_view path) override
    {
        // Once false, the flag stays false, so a single call on a wrong thread is enough to fail
        // the test at its end.
        onUiThread = onUiThread && QThread::currentThread() == thread();
        log << "file " + QString::fromStdString(std::string(path));
    }
    void lineMatched(const TMatchFileRec &hit) override
    {
        onUiThread = onUiThread && QThread::currentThread() == thread();
        log << QStringLiteral("hit %1").arg(hit.LineNumber);
        if (stopAfterFirstHit && worker)
            worker->Terminate();
    }
    void searchDone(int scanned, int matched) override
    {
        log << QStringLiteral("done %1 %2").arg(scanned).arg(matched);
        // Ends the exec() the test is waiting in. Reports need that loop to arrive, so even a very
        // fast worker cannot get here before it runs.
        loop.quit();
    }
    QStringList log;
    bool onUiThread = true;
    bool stopAfterFirstHit = false;
    // Becomes null when the worker deletes itself, so a late report cannot call Terminate on a
    // freed thread.
    QPointer<SearchThread> worker;
    QEventLoop loop;
};

TEST_F(WalkTest, ReportsReachTheWindowThreadInOrderAndWorkersFreeThemselves)
{
    WindowReceiver w;
    // Made with new and never deleted here, because setFreeOnTerminate is left alone and the
    // thread frees itself.
    auto *walk = new TKivTEDirSearchThread(&w, false, QStringLiteral("txt"), root);
    QPointer<SearchThread> watch(walk);
    walk->start();
    w.loop.exec();
    EXPECT_TRUE(w.onUiThread);
    QStringList expected;
    expectedWalk(root, false, expected);
    QStringList expectedLog;
    for (const QString &f : expected)
        if (f.endsWith(QLatin1String(".txt")))
            expectedLog << "file " + f;
    // The log's size is read before this entry is added, so it counts file entries only: four
    // files seen and two passed give "done 4 2".
    expectedLog << QStringLiteral("done %1 %2").arg(expected.size()).arg(expectedLog.size());
    EXPECT_EQ(w.log, expectedLog);
    // Freed once its work is over.
    for (int i = 0; i < 100 && watch; ++i) {
        // processEvents called outside a running loop leaves deferred deletions waiting, so they
        // are sent explicitly in the next step. The rounds are limited, so that a thread that is
        // never freed fails the test instead of hanging it.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    EXPECT_TRUE(watch.isNull());
}

TEST_F(WalkTest, StoppingTheLineSearchKeepsTheHitsSoFar)
{
    writeFile(root + "/many.txt", "cat\ncat\ncat\n");
    WindowReceiver w;
    w.stopAfterFirstHit = true;
    auto *search = new TKivTEFileSearchThread(
        &w, "cat", {QFile::encodeName(root + "/many.txt"), QFile::encodeName(root + "/a.txt")},
        true, false);
    // The two booleans of the constructor are match case and whole word, in this order; only the
    // first is set here.
    EXPECT_EQ(search->SearchFlags(), unsigned(ssoForward | ssoMatchCase));
    w.worker = search;
    search->start();
    w.loop.exec();
    // Terminate is called from within the first report, so neither the other lines of many.txt nor
    // a.txt may follow. The done report still comes, and its counts are 0 0 because the line
    // search counts no files.
    EXPECT_EQ(w.log, (QStringList{"hit 1", "done 0 0"}));
}

// Hits come in batches (several thousand to a hand-over); across batches they keep their order,
// and the lines they carry are each hit's own.
TEST_F(WalkTest, HitsInManyBatchesKeepTheirOrderAndText)
{
    QByteArray text;
    // Each line carries its own number, so a hit can be checked by itself. Ten thousand lines are
    // enough to need more than one batch.
    for (int i = 1; i <= 10000; ++i)
        text += "cat " + QByteArray::number(i) + "\n";
    writeFile(root + "/many.txt", text);
    struct Receiver : WindowReceiver
    {
        void lineMatched(const TMatchFileRec &hit) override
        {
            WindowReceiver::lineMatched(hit);
            // Text left over from another line, or from a buffer used again, would differ from the
            // number the hit carries; a lost, doubled or swapped hit breaks the step of one.
            inOrder = inOrder && hit.LineText == "cat " + std::to_string(hit.LineNumber)
                      && hit.LineNumber == previous + 1;
            previous = hit.LineNumber;
        }
        bool inOrder = true;
        int previous = 0;
    } w;
    auto *search = new TKivTEFileSearchThread(&w, "cat", {QFile::encodeName(root + "/many.txt")},
                                              true, false);
    search->start();
    w.loop.exec();
    EXPECT_TRUE(w.onUiThread);
    EXPECT_TRUE(w.inOrder);
    EXPECT_EQ(w.previous, 10000);
    EXPECT_EQ(w.log.last(), QStringLiteral("done 0 0"));
}

// The line search takes each file as the walk finds it: the hits are those of the walk-then-search
// order, in that order, and its done report comes after the walk's, however the two interleave.
TEST_F(WalkTest, LineSearchFedByTheWalkKeepsTheOrderAndEndsAfterIt)
{
    QByteArray many;
    // Two lines of three match, so this file alone gives 6000 hits.
    for (int i = 1; i <= 9000; ++i)
        many += i % 3 ? "cat\n" : "dog\n";
    writeFile(root + "/sub/many.txt", many);
    writeFile(root + "/sub/deeper/e.txt", "dog\ncat cat\n");
    for (int i = 0; i < 40; ++i)
        writeFile(root + QStringLiteral("/wide/f%1.txt").arg(i), "x\ncat\n");

    HeadlessSearch headless;
    HeadlessSearch::Options o;
    o.folder = root;
    o.subFolders = true;
    o.searchText = "cat";
    QStringList expected;
    headless.run(o, [&](const TMatchFileRec &h) {
        expected << QStringLiteral("hit %1:%2")
                        .arg(QString::fromStdString(std::string(h.FileName)))
                        .arg(h.LineNumber);
    });
    // Makes sure the reference itself is long enough to need several batches: 6000 hits from
    // many.txt and 48 from the other files.
    ASSERT_GT(expected.size(), 6000);

    struct Receiver : WindowReceiver
    {
        // File reports are dropped, so the log holds only hits and done reports and can be
        // compared with the headless run.
        void fileFound(std::string_view) override {}
        void lineMatched(const TMatchFileRec &hit) override
        {
            onUiThread = onUiThread && QThread::currentThread() == thread();
            log << QStringLiteral("hit %1:%2")
                       .arg(QString::fromStdString(std::string(hit.FileName)))
                       .arg(hit.LineNumber);
        }
        void searchDone(int scanned, int matched) override
        {
            log << QStringLiteral("done %1 %2").arg(scanned).arg(matched);
            // Walk and search both report to this receiver, and the loop may end only after the
            // second of them.
            if (++ended == 2)
                loop.quit();
        }
        int ended = 0;
    };
    // The two threads interleave differently from run to run, so the comparison is repeated.
    for (int round = 0; round < 3; ++round) {
        Receiver w;
        auto feed = std::make_shared<FileFeed>();
        auto *walk = new TKivTEDirSearchThread(&w, true, QString(), root);
        walk->setFeed(feed);
        auto *search = new TKivTEFileSearchThread(&w, "cat", feed, false, false);
        // The search starts while the feed is still empty, so it must wait for files and not take
        // an empty feed for the end.
        search->start();
        walk->start();
        w.loop.exec();
        EXPECT_TRUE(w.onUiThread);
        ASSERT_GE(w.log.size(), 2);
        EXPECT_EQ(w.log.last(), QStringLiteral("done 0 0"));
        // No filter is set, so files seen and files passed are the same number: 49 here, from
        // SetUp's seven, the two above and the forty in wide.
        const QString walkDone = QStringLiteral("done %1 %1").arg(headless.files().size());
        EXPECT_EQ(w.log.count(walkDone), 1);
        // The walk may finish at any point between two hits, so its report is taken out before the
        // order of the hits is compared.
        w.log.removeAll(walkDone);
        w.log.removeLast();
        EXPECT_EQ(w.log, expected);
    }
}

TEST(FormatLineNumberTest, GroupsDigitsAndPads)
{
    SetLineNumberSeparator(QStringLiteral(","));
    EXPECT_EQ(FormatLineNumber(12, 6), QStringLiteral("    12"));
    // The width includes the separator: 1,234 has five characters and gets one space.
    EXPECT_EQ(FormatLineNumber(1234, 6), QStringLiteral(" 1,234"));
    EXPECT_EQ(FormatLineNumber(123456, 6), QStringLiteral("123,456"));
    EXPECT_EQ(FormatLineNumber(2147483647, 0), QStringLiteral("2,147,483,647"));
    // Zero is shown as no number at all, only as padding up to the width.
    EXPECT_EQ(FormatLineNumber(0, 0), QString());
    EXPECT_EQ(FormatLineNumber(0, 3), QStringLiteral("   "));
    SetLineNumberSeparator(QStringLiteral("."));
    EXPECT_EQ(FormatLineNumber(1234567, 6), QStringLiteral("1.234.567"));
    // The separator is global, so the default is put back for whatever runs after this test.
    SetLineNumberSeparator(std::nullopt);
    EXPECT_FALSE(LineNumberSeparator().isEmpty());
}

// Files searched on several threads: the hits and the events come in the order of the files,
// whatever order the workers finish in, with every line decoded from its file's encoding.
TEST(OrderedScanTest, HitsAndEventsKeepTheOrderOfTheFiles)
{
    QTemporaryDir dir;
    std::vector<std::string> paths;
    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        const QString path = dir.path() + QStringLiteral("/f%1.txt").arg(i);
        // Some files large and some empty, so that the workers finish out of order.
        QString text = QString(i % 7 == 0 ? 20000 : 1, QLatin1Char('x'))
                       + QStringLiteral("\nこれは日本語の文章です。検索の試験に使います。\n");
        // File i has i % 4 matching lines, from none to three. Two lines come before them, so
        // match k is on line k + 3.
        for (int k = 0; k < i % 4; ++k)
            text += QStringLiteral("猫 cat %1\n").arg(k);
        const QByteArray utf8 = text.toUtf8();
        std::string sjis;
        CodePages::utf8ToSjis(utf8.constData(), size_t(utf8.size()), sjis);
        // Odd files are UTF-8 and even ones Shift-JIS. Nothing passed to the scan says which, so
        // it has to be found from the bytes.
        writeFile(path, i % 2 ? utf8 : QByteArray(sjis.data(), qsizetype(sjis.size())));
        paths.push_back(path.toStdString());
        for (int k = 0; k < i % 4; ++k)
            expected << QStringLiteral("f%1:%2:猫 cat %3").arg(i).arg(k + 3).arg(k);
        if (i % 150 == 0)
            expected << QStringLiteral("event %1").arg(i);
    }
    const SearchPatterns patterns(QStringLiteral("猫 cat"), true, false);
    const FilePlanner planner(true);
    // One thread and four must give the same list, so the order cannot depend on how many workers
    // there are.
    for (const int threads : {1, 4}) {
        QStringList got;
        OrderedScan scan(threads, patterns, planner, [&](const TMatchFileRec &h) {
            const QString name
                = QFileInfo(QString::fromStdString(std::string(h.FileName))).completeBaseName();
            got << QStringLiteral("%1:%2:%3")
                       .arg(name)
                       .arg(h.LineNumber)
                       .arg(QString::fromUtf8(h.LineText.data(), qsizetype(h.LineText.size())));
        });
        for (size_t i = 0; i < paths.size(); ++i) {
            scan.addFile(paths[i]);
            // An event added after a file has to run after that file's hits and before those of
            // the next file.
            if (i % 150 == 0)
                scan.addEvent([&got, i] { got << QStringLiteral("event %1").arg(i); });
        }
        // Must come before got is read and before it goes out of scope, because the callbacks hold
        // a reference to it.
        scan.finish();
        EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString())
            << threads << " threads";
    }
}

} // namespace

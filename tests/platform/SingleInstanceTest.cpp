// The running instance answers well-formed frames only, and the sender waits for the answer.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a SingleInstance server and its sender against each other, and against raw sockets that
// send broken frames, checking both the answer and the number of copies reported. The tests also
// cover who may own the socket's path: a second listener, a leftover file, a folder that is a
// link, and another user. Each test takes a fresh key from here, so that neither parallel runs nor
// a running editor share its socket.
QString uniqueKey()
{
    return QStringLiteral("mivo-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

QByteArray copyFrame(quint32 tag, const QByteArray &data, qint64 declared = -1, char kind = 'C')
{
    QByteArray f("MIVO");
    f.append(kind);
    char n[8];
    qToLittleEndian<quint32>(tag, n);
    qToLittleEndian<quint32>(quint32(declared < 0 ? data.size() : declared), n + 4);
    f.append(n, 8);
    f.append(data);
    return f;
}

// Delivers `bytes` to a listening instance and returns (answer, copies received).
std::pair<QByteArray, int> deliver(const QByteArray &bytes, bool closeEarly = false)
{
    const QString key = uniqueKey();
    SingleInstance server(key);
    EXPECT_TRUE(server.listen());
    server.serve();
    QSignalSpy copies(&server, &SingleInstance::copyDataReceived);
    QByteArray answer;
    std::atomic<bool> done{false};
    std::thread t([&] {
        QLocalSocket s;
        s.connectToServer(SingleInstance::serverPath(key));
        if (s.waitForConnected(2000)) {
            s.write(bytes);
            s.waitForBytesWritten(2000);
            if (!closeEarly) {
                while (s.state() == QLocalSocket::ConnectedState && s.waitForReadyRead(6000))
                    answer += s.readAll();
                answer += s.readAll();
            }
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    t.join();
    QCoreApplication::processEvents();
    return {answer, int(copies.count())};
}

TEST(SingleInstanceTest, AWellFormedHandOverIsHandledAndAnswered)
{
    // One frame, as older starts send it, and a message in parts.
    for (const QByteArray &message :
         {copyFrame(1100, "a.txt,b.txt"), copyFrame(1101, "ab", -1, 'P') + copyFrame(1101, "")}) {
        const auto [answer, copies] = deliver(message);
        EXPECT_EQ(answer, "K");
        EXPECT_EQ(copies, 1);
    }
}

// A payload of several frames' size arrives whole, under its tag, from a sender that blocks
// until it was handled.
TEST(SingleInstanceTest, ALargePayloadArrivesWholeInParts)
{
    const QString key = uniqueKey();
    SingleInstance server(key);
    ASSERT_TRUE(server.listen());
    server.serve();
    QList<std::pair<quint32, QByteArray>> received;
    QObject::connect(&server, &SingleInstance::copyDataReceived,
                     [&](quint32 tag, const QByteArray &data) {
                         received.append({tag, data});
                     });
    QByteArray payload(SingleInstance::kMaxFrame * 5 / 2, '\0');
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    std::atomic<int> result{-1};
    std::thread t([&] {
        SingleInstance sender(key);
        result = int(sender.sendToRunning(true, 1101, payload));
    });
    while (result < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    t.join();
    EXPECT_EQ(result, int(SingleInstance::SendResult::Delivered));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].first, 1101u);
    EXPECT_TRUE(received[0].second == payload);
}

TEST(SingleInstanceTest, GarbageShortAndOversizedConnectionsAreDropped)
{
    const QByteArray big(SingleInstance::kMaxFrame + 1, 'x');
    const QByteArray cases[] = {
        "GET / HTTP/1.0\r\n\r\n",
        "MIVOX",
        copyFrame(1100, big),
        copyFrame(1100, "abc", qint64(SingleInstance::kMaxFrame) + 1),
        copyFrame(1100, "abc") + "trailing",
        // The parts of one message carry one tag; an activation does not end one.
        copyFrame(1101, "ab", -1, 'P') + copyFrame(1100, "c"),
        copyFrame(1101, "ab", -1, 'P') + "MIVOA",
    };
    for (const QByteArray &c : cases) {
        const auto [answer, copies] = deliver(c);
        EXPECT_EQ(answer, QByteArray()) << c.left(20).toHex().constData();
        EXPECT_EQ(copies, 0);
    }
    // A sender that stops before its frame is complete changes nothing either.
    EXPECT_EQ(deliver(copyFrame(1100, "abc", 10), true).second, 0);
}

TEST(SingleInstanceTest, SenderFindsNoInstanceWhenNoneListens)
{
    SingleInstance client(uniqueKey());
    EXPECT_EQ(client.sendToRunning(false, 0, {}), SingleInstance::SendResult::NoInstance);
}

TEST(SingleInstanceTest, ASecondListenerOnTheSameKeyIsRefusedButAStaleSocketIsReused)
{
    const QString key = uniqueKey();
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.listen());
        SingleInstance second(key);
        EXPECT_FALSE(second.listen());
    }
    // A socket file left behind (as by a crash) does not block the next instance.
    QFile stale(SingleInstance::serverPath(key));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance third(key);
    EXPECT_TRUE(third.listen());
    // The lock file beside the socket stays private.
    EXPECT_EQ(QFile::permissions(SingleInstance::lockPath(key)),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Of many starts claiming the key at the same moment, exactly one listens: the others find it.
TEST(SingleInstanceTest, OfManySimultaneousClaimsExactlyOneListens)
{
    const QString key = uniqueKey();
    constexpr int kStarts = 20;
    std::atomic<int> listening{0};
    std::atomic<int> done{0};
    std::atomic<bool> go{false};
    QList<QThread *> threads;
    for (int i = 0; i < kStarts; ++i) {
        // Each claim lives in a thread of its own with an event loop, as in its own process; it
        // stays until every claim is decided.
        threads.append(QThread::create([&] {
            SingleInstance instance(key);
            while (!go)
                QThread::yieldCurrentThread();
            if (instance.listen())
                ++listening;
            ++done;
            while (done < kStarts)
                QThread::msleep(5);
        }));
        threads.last()->start();
    }
    go = true;
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    EXPECT_EQ(listening, 1);
}

// Sets an environment variable for one scope.
struct ScopedEnv
{
    // A null value removes the variable, while an empty one that isn't null would set it to
    // nothing. The old state is captured in the initialisers, before the change.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // The flag is needed because qgetenv() alone doesn't tell clearly whether the variable was
        // unset or empty.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

// Without a runtime folder the socket lives in a folder of the user's own; a folder of that
// name that is a link or open to others is not used, and nothing is handed over then.
TEST(SingleInstanceTest, WithoutARuntimeFolderOnlyAPrivateFolderIsUsed)
{
    QTemporaryDir temp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    ScopedEnv tmp("TMPDIR", QFile::encodeName(temp.path()));
    const QString key = uniqueKey();
    const QString own = temp.filePath(QStringLiteral("mivo-%1").arg(geteuid()));
    {
        SingleInstance server(key);
        ASSERT_TRUE(server.listen());
        EXPECT_EQ(QFileInfo(SingleInstance::serverPath(key)).path(), own);
        EXPECT_EQ(
            QFile::permissions(own) & (QFile::ReadGroup | QFile::WriteOther | QFile::ExeOther), 0);
    }
    // The folder has to go first, or the link below could not take its name.
    QDir(own).removeRecursively();
    QDir(temp.path()).mkdir("elsewhere");
    ASSERT_TRUE(QFile::link(temp.filePath("elsewhere"), own));
    // An empty path says that no acceptable folder exists; listening then fails, and sending
    // reports that there is no instance.
    EXPECT_TRUE(SingleInstance::serverPath(key).isEmpty());
    SingleInstance squatted(key);
    EXPECT_FALSE(squatted.listen());
    EXPECT_EQ(squatted.sendToRunning(true, 1100, "/secret/name.txt"),
              SingleInstance::SendResult::NoInstance);
}

// Another user listening where the editor's socket would be receives nothing; the start goes on
// as if no editor were running. (Needs root to act as another user.)
TEST(SingleInstanceTest, AListenerOfAnotherUserGetsNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    QTemporaryDir shared;
    ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
    ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
    const QString key = uniqueKey();
    const QByteArray path = QFile::encodeName(SingleInstance::serverPath(key));
    // The first pipe tells the parent that the other user is listening, the second brings back how
    // many bytes arrived there.
    int ready[2], received[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(received), 0);
    const pid_t child = ::fork();
    // The child leaves through _exit() on each path, so it never runs the test program's own
    // cleanup or the remaining tests.
    if (child == 0) {
        // The squatter: another user, listening on the editor's socket path.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(fd, 1) != 0)
            ::_exit(2);
        ::chmod(path.constData(), 0777);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(3);
        const int peer = ::accept(fd, nullptr, nullptr);
        char buffer[256];
        ssize_t total = 0, n = 0;
        while (peer >= 0 && (n = ::read(peer, buffer, sizeof buffer)) > 0)
            total += n;
        // The total is capped at 100 to fit into one char; the parent only needs to tell zero from
        // more.
        const char count = char(std::min<ssize_t>(total, 100));
        if (::write(received[1], &count, 1) != 1)
            ::_exit(4);
        ::_exit(0);
    }
    char byte = 0;
    // Waits for the listener to be ready, so that NoInstance can't simply mean that nobody was
    // there yet.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    SingleInstance sender(key);
    EXPECT_EQ(sender.sendToRunning(true, 1100, "/secret/name.txt"),
              SingleInstance::SendResult::NoInstance);
    ASSERT_EQ(::read(received[0], &byte, 1), 1);
    EXPECT_EQ(byte, 0) << "bytes reached the other user";
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], received[0], received[1]})
        ::close(fd);
}

} // namespace

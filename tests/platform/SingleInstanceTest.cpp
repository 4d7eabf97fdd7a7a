// The running instance answers well-formed frames only, and the sender waits for the answer.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtEndian>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

QString uniqueKey() { return QStringLiteral("mivo-test-") + QUuid::createUuid().toString(QUuid::Id128); }

QByteArray copyFrame(quint32 tag, const QByteArray &data, qint64 declared = -1)
{
    QByteArray f("MIVOC");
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
    const auto [answer, copies] = deliver(copyFrame(1100, "a.txt,b.txt"));
    EXPECT_EQ(answer, "K");
    EXPECT_EQ(copies, 1);
}

TEST(SingleInstanceTest, GarbageShortAndOversizedConnectionsAreDropped)
{
    const QByteArray big(SingleInstance::kMaxPayload + 1, 'x');
    const QByteArray cases[] = {
        "GET / HTTP/1.0\r\n\r\n",
        "MIVOX",
        copyFrame(1100, big),
        copyFrame(1100, "abc", qint64(SingleInstance::kMaxPayload) + 1),
        copyFrame(1100, "abc") + "trailing",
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
}

} // namespace

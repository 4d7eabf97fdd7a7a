// Local-socket server and client for the single-instance hand-over.
#include "SingleInstance.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[4] = {'M', 'I', 'V', 'O'};
constexpr char kAck = 'K';
constexpr int kHeaderActivate = 5;
constexpr int kHeaderCopy = 13;
// A connection that sends nothing for this long is dropped.
constexpr int kIdleTimeoutMs = 5000;
// Starts that may wait for the running instance at the same moment.
constexpr int kQueue = 256;
// A lock held longer than this belongs to a start that hangs: the claim goes on without it.
constexpr int kLockWaitMs = 5000;

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(getuid());
    return user;
}

bool peerIsSameUser(QLocalSocket *socket)
{
    struct ucred cred
    {
    };
    socklen_t len = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == geteuid();
}

// A folder only this user can use, where no other user can put a socket of their own. Empty when
// the runtime folder is missing and no such folder can be had in the temporary folder.
QString privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString folder
        = QDir(QDir::tempPath()).filePath(QStringLiteral("mivo-%1").arg(geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700); // fails harmlessly when it is there already
    struct stat st
    {
    };
    // Anything else than our own folder, closed to others, may be another user's trap.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()
        || (st.st_mode & 077) != 0)
        return QString();
    return folder;
}

// Holds the lock file while a start decides whether it hands over or listens.
class ClaimLock
{
public:
    explicit ClaimLock(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return; // without the lock the claim is as good as it was without one
        QElapsedTimer waited;
        waited.start();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() > kLockWaitMs) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            QThread::msleep(5);
        }
    }
    ~ClaimLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    ClaimLock(const ClaimLock &) = delete;
    ClaimLock &operator=(const ClaimLock &) = delete;

private:
    int m_fd = -1;
};

void appendHeader(QByteArray &frame, char kind, quint32 tag, quint32 count)
{
    std::array<char, kHeaderCopy> header{};
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    header[4] = kind;
    qToLittleEndian<quint32>(tag, header.data() + 5);
    qToLittleEndian<quint32>(count, header.data() + 9);
    frame.append(header.data(), kHeaderCopy);
}

// Waits until everything written has gone out; false when the peer went away first.
bool flushAll(QLocalSocket &socket, qint64 keep = 0)
{
    while (socket.bytesToWrite() > keep) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;
        // The running instance may be busy opening its own files: wait as long as it takes.
        socket.waitForBytesWritten(1000);
    }
    return true;
}

} // namespace

// What has arrived of one connection's message.
struct SingleInstance::Connection
{
    std::array<char, kHeaderCopy> header{};
    int filled = 0;        // bytes of the current frame's header read
    bool inBody = false;   // the header is complete, its bytes are coming
    char kind = 0;         // of the current frame
    bool tagKnown = false; // a frame has given the message's tag
    quint32 tag = 0;
    qint64 remaining = 0; // bytes of the current frame still to come
    QByteArray payload;   // the message so far
    QTimer *idle = nullptr;
};

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
{}

SingleInstance::~SingleInstance()
{
    qDeleteAll(m_connections);
}

QString SingleInstance::defaultKey(const QString &caption)
{
    const QString env = qEnvironmentVariable("MIVO_INSTANCE_KEY");
    if (!env.isEmpty())
        return env;
    const QByteArray hash
        = QCryptographicHash::hash((userName() + '\n' + caption).toUtf8(), QCryptographicHash::Sha1)
              .toHex()
              .left(16);
    return QStringLiteral("mivo-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString SingleInstance::serverPath(const QString &key)
{
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(key);
}

QString SingleInstance::lockPath(const QString &key)
{
    const QString path = serverPath(key);
    return path.isEmpty() ? QString() : path + QStringLiteral(".lock");
}

SingleInstance::Probe SingleInstance::connectToRunning(QLocalSocket &socket,
                                                       const QString &path) const
{
    for (int attempt = 0;; ++attempt) {
        socket.connectToServer(path);
        if (socket.waitForConnected(2000))
            break;
        const QLocalSocket::LocalSocketError error = socket.error();
        // No socket, or one that nobody listens on any more.
        if (error == QLocalSocket::ServerNotFoundError
            || error == QLocalSocket::ConnectionRefusedError)
            return Probe::NoInstance;
        // An instance whose queue is full, or slow to accept: it is there all the same.
        socket.abort();
        if (attempt == 4)
            return Probe::Failed;
        QThread::msleep(100);
    }
    // The file names go only to an editor of this same user; anyone else listening there gets
    // nothing, and this start goes on as if no editor were running.
    if (!peerIsSameUser(&socket)) {
        socket.abort();
        return Probe::NoInstance;
    }
    return Probe::Connected;
}

SingleInstance::SendResult SingleInstance::deliver(QLocalSocket &socket, bool withData, quint32 tag,
                                                   const QByteArray &data)
{
    if (!withData) {
        QByteArray frame(kMagic, sizeof kMagic);
        frame.append('A');
        socket.write(frame);
    } else {
        const QByteArrayView bytes(data);
        qsizetype at = 0;
        do {
            const qsizetype count = std::min<qsizetype>(kMaxFrame, bytes.size() - at);
            const bool last = at + count == bytes.size();
            QByteArray frame;
            appendHeader(frame, last ? 'C' : 'P', tag, quint32(count));
            frame.append(bytes.sliced(at, count));
            socket.write(frame);
            at += count;
            // Keeps no more than a frame or so waiting in memory.
            if (!flushAll(socket, kMaxFrame))
                return SendResult::Failed;
        } while (at < bytes.size());
    }
    if (!flushAll(socket))
        return SendResult::Failed;
    // The receiver may show message boxes while it opens the files: wait as long as it takes.
    while (socket.state() == QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
        socket.waitForReadyRead(1000);
    return socket.read(1) == QByteArray(1, kAck) ? SendResult::Delivered : SendResult::Failed;
}

SingleInstance::SendResult SingleInstance::sendToRunning(bool withData, quint32 tag,
                                                         const QByteArray &data)
{
    const QString path = serverPath(m_key);
    if (path.isEmpty())
        return SendResult::NoInstance;
    QLocalSocket socket;
    switch (connectToRunning(socket, path)) {
    case Probe::NoInstance: return SendResult::NoInstance;
    case Probe::Failed: return SendResult::Failed;
    case Probe::Connected: break;
    }
    return deliver(socket, withData, tag, data);
}

SingleInstance::SendResult SingleInstance::sendOrListen(bool withData, quint32 tag,
                                                        const QByteArray &data)
{
    const QString path = serverPath(m_key);
    if (path.isEmpty())
        return SendResult::NoInstance;
    // An instance that goes away before it answers was closing: the next try finds it gone and
    // takes its place.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QLocalSocket socket;
        {
            ClaimLock lock(lockPath(m_key));
            switch (connectToRunning(socket, path)) {
            case Probe::NoInstance: listenAt(path); return SendResult::NoInstance;
            case Probe::Failed: return SendResult::Failed;
            case Probe::Connected: break;
            }
        }
        if (deliver(socket, withData, tag, data) == SendResult::Delivered)
            return SendResult::Delivered;
    }
    return SendResult::Failed;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    const QString path = serverPath(m_key);
    if (path.isEmpty())
        return false;
    ClaimLock lock(lockPath(m_key));
    // Listening would replace the socket of a live instance: ask first.
    QLocalSocket probe;
    if (connectToRunning(probe, path) != Probe::NoInstance) {
        probe.abort();
        return false;
    }
    return listenAt(path);
}

bool SingleInstance::listenAt(const QString &path)
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kQueue);
    m_server->setListenBacklogSize(kQueue);
    if (!m_server->listen(path)) {
        // A socket file left by an instance that died: nobody answers on it.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    if (m_serving)
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::serve()
{
    if (m_serving)
        return;
    m_serving = true;
    if (!m_server)
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    onNewConnection();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new Connection;
        // A sender that stops before its message is complete is dropped.
        connection->idle = new QTimer(socket);
        connection->idle->setSingleShot(true);
        connection->idle->setInterval(kIdleTimeoutMs);
        connect(connection->idle, &QTimer::timeout, this, [this, socket] { drop(socket); });
        connection->idle->start();
        m_connections.insert(socket, connection);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::drop(QLocalSocket *socket)
{
    Connection *connection = m_connections.take(socket);
    if (!connection)
        return;
    connection->idle->stop();
    delete connection;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    Connection *found = m_connections.value(socket);
    if (!found)
        return;
    Connection &c = *found;
    c.idle->start();
    while (socket->bytesAvailable() > 0) {
        if (!c.inBody) {
            const int want
                = (c.filled < kHeaderActivate ? kHeaderActivate : kHeaderCopy) - c.filled;
            const qint64 got = socket->read(c.header.data() + c.filled, want);
            if (got <= 0) {
                drop(socket);
                return;
            }
            c.filled += int(got);
            if (std::memcmp(c.header.data(), kMagic, std::min<size_t>(c.filled, sizeof kMagic))
                != 0) {
                drop(socket);
                return;
            }
            if (c.filled < kHeaderActivate)
                continue;
            c.kind = c.header[4];
            if (c.kind == 'A' && !c.tagKnown) {
                finish(socket, c);
                return;
            }
            if (c.kind != 'C' && c.kind != 'P') {
                drop(socket);
                return;
            }
            if (c.filled < kHeaderCopy)
                continue;
            const quint32 tag = qFromLittleEndian<quint32>(c.header.data() + 5);
            const quint32 count = qFromLittleEndian<quint32>(c.header.data() + 9);
            // One tag for all parts of a message.
            if (count > kMaxFrame || (c.tagKnown && tag != c.tag)) {
                drop(socket);
                return;
            }
            c.tag = tag;
            c.tagKnown = true;
            c.remaining = count;
            c.inBody = true;
        }
        if (c.remaining > 0) {
            const QByteArray bytes = socket->read(c.remaining);
            if (bytes.isEmpty())
                break;
            c.payload += bytes;
            c.remaining -= bytes.size();
            if (c.remaining > 0)
                continue;
        }
        // The frame is complete.
        c.inBody = false;
        c.filled = 0;
        if (c.kind == 'C') {
            finish(socket, c);
            return;
        }
    }
}

void SingleInstance::finish(QLocalSocket *socket, Connection &connection)
{
    // Bytes after the message: no sender of ours writes them.
    if (socket->bytesAvailable() > 0) {
        drop(socket);
        return;
    }
    const bool copy = connection.kind == 'C';
    const quint32 tag = connection.tag;
    const QByteArray payload = std::move(connection.payload);
    connection.idle->stop();
    // Stop listening to this connection before handling it, because handling may run nested
    // event loops.
    delete m_connections.take(socket);
    socket->disconnect(this);
    emit activateRequested();
    if (copy)
        emit copyDataReceived(tag, payload);
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(&kAck, 1);
        socket->flush();
        socket->disconnectFromServer();
    }
    socket->deleteLater();
}

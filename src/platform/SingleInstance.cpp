// Local-socket server and client for the single-instance hand-over.
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[4] = {'M', 'I', 'V', 'O'};
constexpr char kAck = 'K';
constexpr int kHeaderActivate = 5;
constexpr int kHeaderCopy = 13;
constexpr int kIncompleteTimeoutMs = 5000;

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

} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
{}

SingleInstance::~SingleInstance() = default;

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

SingleInstance::SendResult SingleInstance::sendToRunning(bool withData, quint32 tag,
                                                         const QByteArray &data)
{
    const QString path = serverPath(m_key);
    if (path.isEmpty())
        return SendResult::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return SendResult::NoInstance;
    // The file names go only to an editor of this same user; anyone else listening there gets
    // nothing, and this start goes on as if no editor were running.
    if (!peerIsSameUser(&socket)) {
        socket.abort();
        return SendResult::NoInstance;
    }
    QByteArray frame(kMagic, 4);
    if (withData && data.size() <= kMaxPayload) {
        frame.append('C');
        char numbers[8];
        qToLittleEndian<quint32>(tag, numbers);
        qToLittleEndian<quint32>(quint32(data.size()), numbers + 4);
        frame.append(numbers, 8);
        frame.append(data);
    } else {
        frame.append('A');
    }
    socket.write(frame);
    if (!socket.waitForBytesWritten(5000))
        return SendResult::Failed;
    // The receiver may show message boxes while it opens the files: wait as long as it takes.
    while (socket.state() == QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
        socket.waitForReadyRead(1000);
    return socket.read(1) == QByteArray(1, kAck) ? SendResult::Delivered : SendResult::Failed;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    const QString path = serverPath(m_key);
    if (path.isEmpty())
        return false;
    {
        // Listening would replace the socket of a live instance: ask first.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        // A socket file left by an instance that died: nobody answers on it.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        // A sender that never completes its frame is dropped.
        QTimer::singleShot(kIncompleteTimeoutMs, socket, [this, socket] {
            if (m_buffers.contains(socket))
                drop(socket);
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::drop(QLocalSocket *socket)
{
    if (!m_buffers.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray &buffer = it.value();
    buffer.append(socket->readAll());
    if (buffer.size() > kMaxPayload + kHeaderCopy) {
        drop(socket);
        return;
    }
    const qsizetype checked = qMin<qsizetype>(buffer.size(), 4);
    if (buffer.left(checked) != QByteArray(kMagic, checked)) {
        drop(socket);
        return;
    }
    if (buffer.size() < kHeaderActivate)
        return;
    const char kind = buffer[4];
    qsizetype frameSize = 0;
    quint32 tag = 0;
    quint32 count = 0;
    if (kind == 'A') {
        frameSize = kHeaderActivate;
    } else if (kind == 'C') {
        if (buffer.size() < kHeaderCopy)
            return;
        tag = qFromLittleEndian<quint32>(buffer.constData() + 5);
        count = qFromLittleEndian<quint32>(buffer.constData() + 9);
        if (count > kMaxPayload) {
            drop(socket);
            return;
        }
        frameSize = kHeaderCopy + qsizetype(count);
    } else {
        drop(socket);
        return;
    }
    if (buffer.size() < frameSize)
        return;
    if (buffer.size() > frameSize) {
        drop(socket);
        return;
    }
    const QByteArray data = buffer.mid(kHeaderCopy);
    // The frame is complete: stop listening to this connection before handling it, because
    // handling may run nested event loops.
    m_buffers.remove(socket);
    socket->disconnect(this);
    emit activateRequested();
    if (kind == 'C')
        emit copyDataReceived(tag, data);
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(&kAck, 1);
        socket->flush();
        socket->disconnectFromServer();
    }
    socket->deleteLater();
}

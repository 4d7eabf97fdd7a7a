// One running instance per user: the running one listens on a local socket that only the same
// user can reach; a later start finds it, asks it to come to the front and hands it a payload.
//
// A connection carries frames of "MIVO" and a kind byte: 'A' (activate), or 'P' and 'C' (part
// and last part of a payload), which go on with the 32-bit little-endian tag and byte count and
// then the bytes. A payload is sent as parts of at most kMaxFrame bytes ending with a 'C' frame,
// all under one tag; older senders send one 'C' frame. The receiver answers one byte when it has
// handled the 'A' or 'C' frame that ends the connection's message; the sender waits for it.
//
// Starts claim the key under a lock file beside the socket, so that of several starting at the
// same moment exactly one listens and the others hand over to it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The most bytes one frame carries; a payload may be any number of frames.
    static constexpr qint64 kMaxFrame = 1 << 20;

    // `key` names the instance: see defaultKey().
    explicit SingleInstance(QString key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Derived from the user and the main window caption; the environment variable
    // MIVO_INSTANCE_KEY replaces it (tests run instances side by side).
    static QString defaultKey(const QString &caption);
    // The socket path for a key: in the user's runtime folder or, without one, in a folder of the
    // user's own in the temporary folder (made 0700, and used only while it is the user's, not a
    // link and closed to others). Empty when there is no such place: no hand-over then.
    static QString serverPath(const QString &key);
    // The lock file beside the socket. It is left in place: removing it could let two starts
    // hold different files of the same name.
    static QString lockPath(const QString &key);

    enum class SendResult { NoInstance, Delivered, Failed };
    // Asks the running instance to come to the front and, when `withData` is set, to handle
    // `data` under `tag`. Blocks until the running instance has handled it.
    SendResult sendToRunning(bool withData, quint32 tag, const QByteArray &data);
    // The same, or, when no instance answers, listens in its place: both decided under the lock,
    // so that exactly one of several starts listens. NoInstance then means this object listens
    // (or, when isListening() is false, that no socket could be had at all).
    SendResult sendOrListen(bool withData, quint32 tag, const QByteArray &data);

    // Starts listening; false when another live instance already listens.
    bool listen();
    bool isListening() const;
    // Starts handling connections, those that waited since listen() first. Until then later
    // starts wait for their answer, so they can be served once the window is ready for them.
    void serve();

signals:
    // Emitted (synchronously) for each complete message before the answer is sent.
    void activateRequested();
    void copyDataReceived(quint32 tag, const QByteArray &data);

private:
    struct Connection;
    enum class Probe { Connected, NoInstance, Failed };
    // Connects `socket` to a running instance of the same user.
    Probe connectToRunning(QLocalSocket &socket, const QString &path) const;
    // Writes the frames of the message and waits for the answer.
    static SendResult deliver(QLocalSocket &socket, bool withData, quint32 tag,
                              const QByteArray &data);
    // Listens at `path`, replacing a socket that nobody answers on; the caller holds the lock.
    bool listenAt(const QString &path);
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void finish(QLocalSocket *socket, Connection &connection);
    void drop(QLocalSocket *socket);

    QString m_key;
    QLocalServer *m_server = nullptr;
    bool m_serving = false;
    QHash<QLocalSocket *, Connection *> m_connections;
};

// One running instance per user: the running one listens on a local socket that only the same
// user can reach; a later start finds it, asks it to come to the front and hands it a payload.
//
// A connection carries one frame: "MIVO", a kind byte ('A' activate, 'C' activate and copy
// data), and for 'C' the 32-bit little-endian tag and byte count, then the bytes. The receiver
// answers one byte when it has handled the frame; the sender waits for it.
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
    static constexpr qint64 kMaxPayload = 1 << 20;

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

    enum class SendResult { NoInstance, Delivered, Failed };
    // Asks the running instance to come to the front and, when `withData` is set, to handle
    // `data` under `tag`. Blocks until the running instance has handled it.
    SendResult sendToRunning(bool withData, quint32 tag, const QByteArray &data);

    // Starts listening; false when another live instance already listens.
    bool listen();
    bool isListening() const;

signals:
    // Emitted (synchronously) for each valid frame before the answer is sent.
    void activateRequested();
    void copyDataReceived(quint32 tag, const QByteArray &data);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void drop(QLocalSocket *socket);

    QString m_key;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};

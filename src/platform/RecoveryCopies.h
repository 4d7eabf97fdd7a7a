// Recovery copies: the text of modified documents, kept in the recovery folder while they are
// open so that a crash or a kill does not take it along, and found again at the next start.
// Copies are written on a worker thread, one at a time, each replacing the document's previous
// copy in one step (a file private to the user). Their names are "document-PID-HOST-XXXXXX",
// so that the start tells the copies of processes that are gone from those of running ones.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

// What a copy keeps of its document besides the text.
struct RecoveryCopy
{
    QString fileName; // the document's file; empty for an untitled document
    QString title;    // the caption it had, which names an untitled document
    int32_t charsetId = 0;
    QString decoderName;  // the short name of its charset
    QByteArray lineBreak; // "CRLF", "LF" or "CR"
    qint64 caret = 0;     // the caret's place in the text (bytes)
};

class RecoveryCopies
{
public:
    // A copy left by a process that is no longer running.
    struct Found
    {
        RecoveryCopy info;
        QByteArray path; // the copy file
        QDateTime time;  // when it was written
        qint64 size = 0; // of the text
    };

    static RecoveryCopies &instance();
    RecoveryCopies(const RecoveryCopies &) = delete;
    RecoveryCopies &operator=(const RecoveryCopies &) = delete;

    // A number for one document's copy, for the calls below.
    static quint64 newDocument();
    // Writes the document's copy on the worker; a copy still waiting for the same document is
    // dropped for it. Failures keep the previous copy and are otherwise silent. Once the copy is
    // in place, the file `replaces` (a found copy that it takes over from) is removed.
    void write(quint64 document, const RecoveryCopy &info, QByteArray text,
               const QByteArray &replaces = QByteArray());
    // Removes the document's copy; writes still waiting for it are dropped.
    void remove(quint64 document);
    // Removes a found copy once everything asked before has been done.
    void removeFound(const QByteArray &path);
    // Waits until the worker has done everything asked so far.
    void flush();
    // The document's copy file, empty while it has none.
    QByteArray pathOf(quint64 document) const;

    // The copies left in the recovery folder by processes that are gone, oldest first. Broken
    // ones (a kill in the middle of a first write) and forgotten temporaries of such processes
    // are removed.
    static QList<Found> leftBehind();
    // Reads a found copy's text; false when it can no longer be read whole.
    static bool readText(const Found &found, QByteArray &text);
    static void discard(const Found &found);

private:
    RecoveryCopies();
    ~RecoveryCopies();

    struct Job
    {
        enum class Kind { Write, Remove, RemoveFile };
        using enum Kind;
        Kind kind = Write;
        quint64 document = 0;
        QByteArray folder; // the recovery folder, for a write
        QByteArray tag;    // this process's, as the names begin
        QByteArray header;
        QByteArray text;
        QByteArray path; // for RemoveFile; for a write, the found copy it replaces
    };
    void run();
    bool writeCopy(Job &job);

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::map<quint64, QByteArray> m_paths; // the copy file of each document
    std::thread m_worker;
};

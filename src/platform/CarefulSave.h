// Saving a file without ever losing the old one. Normally the new content goes to a temporary
// file in the same folder, which then replaces the old file in one step, keeping its mode, owner
// and group. When that would break something (the file has other hard links, or its folder takes
// no new files) the file is written in place, after a copy of the old content is taken that is
// written back if anything fails. That copy is on disk (beside the file, else in the recovery
// folder) before the file is touched, so that a save killed half-way can be undone at the next
// start. Links are followed; anything but a regular file is refused.
// A file the user may not write is refused unless he agreed to replace it (OverwriteConsent); a
// file of another user is only ever written in place, so that it keeps its owner.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class QIODevice;

class CarefulSave
{
public:
    // Checks the target and opens where the new content goes. Raises AppError, naming the file
    // and the system's reason, when it cannot be written; the old file is then untouched.
    explicit CarefulSave(const QString &fileName);
    // A save that was not committed leaves the old file as it was.
    ~CarefulSave();
    CarefulSave(const CarefulSave &) = delete;
    CarefulSave &operator=(const CarefulSave &) = delete;

    // Where the new content is written; a failed write raises nothing here, commit() reports it.
    QIODevice &device();
    // Raises AppError with the system's reason, rolling back, when a write to device() failed.
    void checkWrites();
    // Makes the new content the file's. Raises AppError with the system's reason on failure,
    // leaving the old file as it was.
    void commit();

    // True when the save writes in place rather than replacing the file (for tests).
    bool inPlace() const { return m_inPlace; }

    // The text of a system error number in the user's language.
    static QString reasonOf(int error);

    // True when the file exists, is this user's own and its permissions do not let him write it
    // (for root: any file without a write bit), so that replacing it needs his word.
    static bool isWriteProtected(const QString &fileName);

    // While one lives, saves of that file may replace it although it is write-protected (the
    // user said yes).
    class OverwriteConsent
    {
    public:
        explicit OverwriteConsent(const QString &fileName);
        ~OverwriteConsent();
        OverwriteConsent(const OverwriteConsent &) = delete;
        OverwriteConsent &operator=(const OverwriteConsent &) = delete;

    private:
        QByteArray m_target;
    };

    // The prefix of the temporaries of saves of `target` (a path): ".NAME.mivo-"; what follows
    // is "PID-HOST-XXXXXX", HOST telling this boot of this machine from others.
    static QByteArray temporaryPrefix(const QByteArray &target);
    // Removes the temporaries of earlier saves of `target` that were left behind by a process
    // that is gone (or that nobody has touched for an hour); only this user's files are touched.
    // So go copies of old content that no record names (the kill came before the file was
    // written).
    static void removeStaleTemporaries(const QByteArray &target);

    // "PID-HOST" of this process, as the names of what it leaves in the recovery folder begin.
    static QByteArray processTag();
    // True when "PID-HOST-XXXXXX" names a process that is no longer running (or one of another
    // boot); false for this process, a running one and names of another form.
    static bool tagOfGoneProcess(const QByteArray &tag);

    // A save in place that a kill cut short: the file, half written, and its old content.
    struct Interrupted
    {
        QString fileName;  // the file that was being written
        QByteArray backup; // where its old content is
        QByteArray record; // what lets the start find it
        QDateTime time;    // when the save began
        qint64 size = 0;   // of the old content
    };
    // The saves in place of this user, left unfinished by a process that is no longer running,
    // found in the recovery folder.
    static QList<Interrupted> interruptedSaves();
    // Writes the old content back into the file (a careful save too) and forgets it. Raises
    // AppError, keeping everything, when it cannot.
    static void restore(const Interrupted &save);
    // Forgets the old content, leaving the file as it is.
    static void discard(const Interrupted &save);

private:
    void fail(int error);
    void rollBack();
    // Puts the old content on disk before the file is written in place, with a record in the
    // recovery folder; gives the system's error number when no folder takes it, else 0.
    int keepOldContent(bool besideTheFile);
    void forgetOldContent();

    QString m_fileName;     // as given, for messages
    QByteArray m_target;    // the file actually written (links followed)
    QByteArray m_temporary; // the new file beside it, when replacing
    QByteArray m_backup;    // the old content, when writing in place
    QByteArray m_keptCopy;  // the old content on disk, while writing in place
    QByteArray m_record;    // in the recovery folder: names the file and the copy
    bool m_inPlace = false;
    bool m_committed = false;
    int m_fd = -1;
    std::unique_ptr<QIODevice> m_device;
};

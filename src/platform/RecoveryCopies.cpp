// Recovery copies of modified documents and the worker that writes them.
#include "RecoveryCopies.h"

#include "AppPaths.h"
#include "CarefulSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first bytes of a copy; then the fields, each ended by NUL, then the text.
constexpr char kMagic[] = "MivoEditor recovery copy 1";
constexpr int kFields = 7; // file, title, charset, charset name, line break, caret, text size
// Room for the fields: two paths and a few numbers and names.
constexpr qint64 kHeaderLimit = 3 * PATH_MAX + 4096;

// One write may take fewer bytes than asked, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. Size 0 succeeds without writing.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Syncing the folder makes a rename in it durable, which syncing the file alone does not promise.
// Failure is ignored, as the copy is already in place.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QByteArray headerOf(const RecoveryCopy &info, qint64 textSize)
{
    // sizeof counts the terminating NUL, so the magic ends like the fields after it and readHeader
    // can split everything at NUL.
    QByteArray header(kMagic, int(sizeof kMagic));
    for (const QByteArray &field :
         {QFile::encodeName(info.fileName), info.title.toUtf8(), QByteArray::number(info.charsetId),
          info.decoderName.toUtf8(), info.lineBreak, QByteArray::number(info.caret),
          QByteArray::number(textSize)})
        header += field + '\0';
    return header;
}

// Reads the fields of a copy; false when the file is not one or its text is not all there.
bool readHeader(QFile &file, RecoveryCopy &info, qint64 &textSize)
{
    const QByteArray head = file.read(kHeaderLimit);
    QList<QByteArray> fields = head.split('\0');
    // The pieces are the magic, the fields and whatever follows the last NUL, which is an empty
    // piece for an empty text. NULs inside the text only add more pieces, so a larger count is
    // accepted.
    if (fields.size() < kFields + 2 || fields[0] != kMagic)
        return false;
    // Adds up the header's length, one NUL per piece: the 26 characters of the magic count as 27.
    // The text starts at this offset.
    qint64 used = 0;
    for (int i = 0; i <= kFields; ++i)
        used += fields[i].size() + 1;
    bool ok = false, caretOk = false, sizeOk = false;
    info.fileName = QFile::decodeName(fields[1]);
    info.title = QString::fromUtf8(fields[2]);
    info.charsetId = fields[3].toInt(&ok);
    info.decoderName = QString::fromUtf8(fields[4]);
    info.lineBreak = fields[5];
    info.caret = fields[6].toLongLong(&caretOk);
    textSize = fields[7].toLongLong(&sizeOk);
    // The exact size check rejects a copy that was cut short or has bytes added.
    if (!ok || !caretOk || !sizeOk || textSize < 0 || file.size() != used + textSize)
        return false;
    // Leaves the file at the first byte of the text, where readText goes on reading.
    return file.seek(used);
}

bool ownRegularFile(const QByteArray &path, struct stat &st)
{
    // lstat does not follow links, so a symbolic link fails the regular-file test even when it
    // points to a file of the user's.
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

RecoveryCopies &RecoveryCopies::instance()
{
    static RecoveryCopies copies;
    return copies;
}

// The thread starts here and uses the lock, the conditions and the queue at once, so m_worker has
// to stay the last member declared.
RecoveryCopies::RecoveryCopies()
    : m_worker([this] { run(); })
{}

RecoveryCopies::~RecoveryCopies()
{
    {
        // What is still asked is done first: the copies of documents whose window went without
        // the user's word are written for the next start.
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // run returns only once the queue is empty, so this waits for all the remaining file work.
    m_worker.join();
}

quint64 RecoveryCopies::newDocument()
{
    static std::atomic<quint64> next{0};
    return ++next;
}

void RecoveryCopies::write(quint64 document, const RecoveryCopy &info, QByteArray text,
                           const QByteArray &replaces)
{
    Job job;
    job.kind = Job::Write;
    job.document = document;
    job.folder = QFile::encodeName(AppPaths::recoveryDir());
    job.tag = CarefulSave::processTag();
    // Has to come before the text is moved away, since the header records its size.
    job.header = headerOf(info, text.size());
    job.text = std::move(text);
    job.path = replaces;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Finds only jobs still in the queue. A write the worker has already taken runs to its
        // end, and the new one follows it.
        auto waiting = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job &j) {
            return j.kind == Job::Write && j.document == document;
        });
        if (waiting != m_jobs.end()) {
            // Keeps its turn; only the newer text is written.
            if (job.path.isEmpty())
                job.path = waiting->path;
            *waiting = std::move(job);
        } else
            m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void RecoveryCopies::remove(quint64 document)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(),
                                    [&](const Job &job) {
                                        return job.kind == Job::Write && job.document == document;
                                    }),
                     m_jobs.end());
        // Queued rather than done here, because a write for this document may be running now; the
        // removal then comes after it and finds the file it made.
        Job job;
        job.kind = Job::Remove;
        job.document = document;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void RecoveryCopies::removeFound(const QByteArray &path)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        Job job;
        job.kind = Job::RemoveFile;
        job.path = path;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void RecoveryCopies::flush()
{
    std::unique_lock<std::mutex> hold(m_lock);
    // m_busy covers the job already taken from the queue but not finished. The worker itself must
    // not call this, as it would wait for its own job.
    m_idle.wait(hold, [this] { return m_jobs.empty() && !m_busy; });
}

QByteArray RecoveryCopies::pathOf(quint64 document) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_paths.find(document);
    return found == m_paths.end() ? QByteArray() : found->second;
}

// The worker's loop. The lock is held while the queue and m_paths are touched and released for the
// file work. A stop request ends the loop only when no jobs are left.
void RecoveryCopies::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            if (m_stop)
                return;
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop, so flush cannot see an empty queue and an idle
        // worker while this job is pending.
        m_busy = true;
        QByteArray path;
        if (job.kind == Job::Remove) {
            const auto found = m_paths.find(job.document);
            if (found != m_paths.end()) {
                path = found->second;
                // Forgetting the path makes a later write for the same document take a new name.
                m_paths.erase(found);
            }
        } else if (job.kind == Job::RemoveFile) {
            path = job.path;
        }
        // Callers of write and remove need not wait for the disk, and writeCopy takes m_lock
        // itself, which would deadlock if it were still held.
        hold.unlock();
        if (job.kind == Job::Write) {
            // The replaced copy goes only after the new one is in place; if writing fails, it
            // stays.
            if (writeCopy(job) && !job.path.isEmpty())
                ::unlink(job.path.constData());
        } else if (!path.isEmpty())
            ::unlink(path.constData());
        job = Job(); // the text goes before the next one is taken
        hold.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

bool RecoveryCopies::writeCopy(Job &job)
{
    const QString folderName = QFile::decodeName(job.folder);
    if (!QDir().mkpath(folderName) || ::chmod(job.folder.constData(), 0700) != 0)
        return false;
    const QByteArray &tag = job.tag;
    QByteArray path;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_paths.find(job.document);
        if (found != m_paths.end())
            path = found->second;
    }
    if (path.isEmpty()) {
        // The document's own name, taken once: later copies replace the file under it.
        QByteArray name = job.folder + "/document-" + tag + "-XXXXXX";
        // Creates an empty file that reserves the name, and fills in the X characters of the
        // buffer.
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
        path = name;
        const std::lock_guard<std::mutex> hold(m_lock);
        // Kept even if the write below fails, so the next attempt uses the same name.
        m_paths[job.document] = path;
    }
    // Lies in the same folder so that rename can replace the copy in one step. The leading dot
    // lets leftBehind tell an unfinished file from a copy.
    QByteArray temporary = job.folder + "/.document-" + tag + "-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // private to the user
    if (fd < 0)
        return false;
    // The data is synced before the rename, so that the copy's name does not come to stand for
    // text that never reached the disk.
    const bool written = writeAll(fd, job.header.constData(), job.header.size())
                         && writeAll(fd, job.text.constData(), job.text.size()) && ::fsync(fd) == 0;
    // Closed even after a failed write, and an error reported only here also counts as failure.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(job.folder);
    return true;
}

QList<RecoveryCopies::Found> RecoveryCopies::leftBehind()
{
    QList<Found> found;
    const QByteArray folder = QFile::encodeName(AppPaths::recoveryDir());
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    // Names are gathered first, so no file is removed while the folder is still being read.
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir))
        names.append(QByteArray(entry->d_name));
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(names)) {
        const bool temporary = name.startsWith(".document-");
        if (!temporary && !name.startsWith("document-"))
            continue;
        // Cuts after the first dash, with or without the leading dot: "document-12-host-a1B2c3"
        // gives "12-host-a1B2c3".
        const QByteArray tag = name.mid(name.indexOf('-') + 1);
        if (!CarefulSave::tagOfGoneProcess(tag))
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st
        {
        };
        if (!ownRegularFile(path, st))
            continue;
        if (temporary) {
            ::unlink(path.constData());
            continue;
        }
        QFile file(QFile::decodeName(path));
        Found copy;
        if (!file.open(QIODevice::ReadOnly) || !readHeader(file, copy.info, copy.size)) {
            // Killed while its name was taken, before the first copy was in place.
            ::unlink(path.constData());
            continue;
        }
        copy.path = path;
        copy.time = QFileInfo(file).lastModified();
        found.append(copy);
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.time < b.time; });
    return found;
}

// Checks the header again, as the file may have changed or gone since leftBehind listed it. On
// false, text may hold a partial read and must not be used.
bool RecoveryCopies::readText(const Found &found, QByteArray &text)
{
    QFile file(QFile::decodeName(found.path));
    RecoveryCopy info;
    qint64 size = 0;
    if (!file.open(QIODevice::ReadOnly) || !readHeader(file, info, size) || size != found.size)
        return false;
    text = file.read(size);
    return text.size() == size;
}

// Removes the file at once on the calling thread, whereas removeFound waits its turn behind the
// queued jobs.
void RecoveryCopies::discard(const Found &found)
{
    ::unlink(found.path.constData());
}

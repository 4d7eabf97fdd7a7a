// Careful saves: replace in one step, or write in place with the old content kept to restore.
#include "CarefulSave.h"

#include "AppError.h"
#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <libgen.h>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes straight to a file descriptor and keeps the system's error number of the first
// failure, so that the user is told the real reason (a full disk, a quota, ...).
class DescriptorDevice : public QIODevice
{
public:
    // Unbuffered, so written data goes straight to writeData() and the error and the byte count
    // are current when commit() reads them.
    explicit DescriptorDevice(int fd)
        : m_fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int error() const { return m_error; }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // The first error sticks: later blocks are refused, so nothing is written after a gap.
        if (m_error)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write that returns 0 sets no errno, so it is treated as a full disk rather
                // than repeated forever.
                m_error = n < 0 ? errno : ENOSPC;
                setErrorString(CarefulSave::reasonOf(m_error));
                return -1;
            }
            done += n;
        }
        m_written += done;
        return done;
    }

private:
    int m_fd;
    int m_error = 0;
    qint64 m_written = 0;
};

// Writes at explicit offsets from 0, so it does not matter how far the device has moved the file
// position.
bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool readAll(int fd, QByteArray &out)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, n);
    }
}

QByteArray folderOf(const QByteArray &path)
{
    // dirname() may change its argument and return a pointer into it, so it works on a copy and
    // the result is copied before that copy goes away.
    QByteArray copy = path;
    return QByteArray(::dirname(copy.data()));
}

QByteArray baseNameOf(const QByteArray &path)
{
    QByteArray copy = path;
    return QByteArray(::basename(copy.data()));
}

QByteArray resolvedPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

// Tells this boot of this machine from others sharing the folder: a process id means something
// only here.
QByteArray hostTag()
{
    static const QByteArray tag = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        QByteArray id = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        id = id.trimmed().replace('-', "").left(8);
        if (id.isEmpty() || id.contains('/'))
            id = "0";
        return id;
    }();
    return tag;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The first bytes of a record of a save in place; then the file and its copy, each ended by NUL.
constexpr char kRecordMagic[] = "MivoEditor save in place 1";

// "PID-HOST-XXXXXX" split, or an empty list when the name is not of that form.
QList<QByteArray> ownTag(const QByteArray &tag)
{
    const QList<QByteArray> parts = tag.split('-');
    bool ok = false;
    const long pid = parts.size() == 3 ? parts[0].toLong(&ok) : 0;
    if (!ok || pid <= 0 || parts[2].size() != 6)
        return {};
    return parts;
}

bool processGone(const QList<QByteArray> &tag, const QByteArray &host)
{
    // Another boot's processes are all gone.
    if (tag[1] != host)
        return true;
    const long pid = tag[0].toLong();
    return pid != long(::getpid()) && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QMutex g_consentLock;

QList<QByteArray> &consents()
{
    static QList<QByteArray> list;
    return list;
}

bool hasConsent(const QByteArray &target)
{
    const QMutexLocker lock(&g_consentLock);
    return consents().contains(target);
}

} // namespace

QString CarefulSave::reasonOf(int error)
{
    char buffer[256];
    // This form of strerror_r() returns the text, which need not be in the buffer, so the return
    // value is what gets used.
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

bool CarefulSave::isWriteProtected(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (::geteuid() == 0)
        return (st.st_mode & 0222) == 0;
    // Another user's file is no question: it is written in place when it may be, else refused.
    return st.st_uid == ::geteuid()
           && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

CarefulSave::OverwriteConsent::OverwriteConsent(const QString &fileName)
    : m_target(resolvedPath(QFile::encodeName(fileName)))
{
    const QMutexLocker lock(&g_consentLock);
    consents().append(m_target);
}

CarefulSave::OverwriteConsent::~OverwriteConsent()
{
    const QMutexLocker lock(&g_consentLock);
    consents().removeOne(m_target);
}

QByteArray CarefulSave::temporaryPrefix(const QByteArray &target)
{
    // Room for what follows within the system's limit on a name.
    return folderOf(target) + "/." + baseNameOf(target).left(180) + ".mivo-";
}

namespace {

// The fields of a record of a save in place: the magic, the file and its copy; empty when it is
// not one.
QList<QByteArray> readRecord(const QByteArray &record)
{
    QFile file(QFile::decodeName(record));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> fields = file.read(3 * PATH_MAX).split('\0');
    if (fields.size() != 4 || fields[0] != kRecordMagic || fields[1].isEmpty()
        || fields[2].isEmpty())
        return {};
    fields.removeLast();
    return fields;
}

// The copies that the records in the recovery folder name, of saves running or cut short.
QList<QByteArray> recordedCopies()
{
    QList<QByteArray> copies;
    const QByteArray recovery = QFile::encodeName(AppPaths::recoveryDir());
    DIR *dir = ::opendir(recovery.constData());
    if (!dir)
        return copies;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith("saving-")) {
            const QList<QByteArray> fields = readRecord(recovery + '/' + name);
            if (!fields.isEmpty())
                copies.append(fields[2]);
        }
    }
    ::closedir(dir);
    return copies;
}

} // namespace

void CarefulSave::removeStaleTemporaries(const QByteArray &target)
{
    const QByteArray prefix = temporaryPrefix(target);
    const QByteArray folder = folderOf(target);
    const QByteArray namePrefix = prefix.mid(folder.size() + 1);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const QByteArray host = hostTag();
    const time_t now = ::time(nullptr);
    std::optional<QList<QByteArray>> recorded;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(namePrefix))
            continue;
        // PID-HOST-XXXXXX, nothing else; or the old content of a save in place.
        QByteArray tag = name.mid(namePrefix.size());
        const bool copy = tag.startsWith("backup-");
        if (copy)
            tag = tag.mid(int(qstrlen("backup-")));
        const QList<QByteArray> parts = ownTag(tag);
        if (parts.isEmpty())
            continue;
        const QByteArray path = folder + '/' + name;
        if (copy) {
            // One that a record names waits for the start to offer it; one without was cut
            // short before the file was touched.
            if (!recorded)
                recorded = recordedCopies();
            if (recorded->contains(path))
                continue;
        }
        struct stat st
        {
        };
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1
            || st.st_uid != ::geteuid())
            continue;
        const bool gone = parts[1] == host && processGone(parts, host);
        // A save that is still going on keeps writing; an hour untouched is one that died.
        const bool abandoned = now - st.st_mtime >= 3600;
        if (gone || abandoned)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

CarefulSave::CarefulSave(const QString &fileName)
    : m_fileName(fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    auto cannotWrite = [&](int error) {
        return AppError(QStringLiteral("%1 に書き込めません (%2)").arg(fileName, reasonOf(error)));
    };

    struct stat old
    {
    };
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        throw cannotWrite(errno);
    struct stat link
    {
    };
    const bool danglingLink = !exists && ::lstat(path.constData(), &link) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            throw AppError(
                QStringLiteral("%1 は通常のファイルではないため保存できません").arg(fileName));
        m_target = resolvedPath(path);
    } else {
        m_target = path;
    }
    const QByteArray folder = folderOf(m_target);
    const bool folderTakesFiles = ::access(folder.constData(), W_OK | X_OK) == 0;
    const int folderError = errno;

    bool unlockForWriting = false;
    bool foreign = false;
    if (exists) {
        const bool root = ::geteuid() == 0;
        foreign = !root && old.st_uid != ::geteuid();
        const bool mayWrite = ::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) == 0;
        if (foreign) {
            // Replacing would give another user's file to this one: only its content may change.
            if (!mayWrite)
                throw cannotWrite(EACCES);
        } else if (isWriteProtected(QFile::decodeName(m_target))) {
            if (!hasConsent(m_target))
                throw cannotWrite(EACCES);
            unlockForWriting = !root;
        }
    }

    // A new file behind a dangling link is created where the link points.
    m_inPlace = danglingLink || (exists && (foreign || old.st_nlink > 1 || !folderTakesFiles));
    if (m_inPlace) {
        // A write-protected file of the user's own opens for writing for as long as it takes.
        if (unlockForWriting && ::chmod(m_target.constData(), (old.st_mode & 07777) | S_IWUSR) != 0)
            throw cannotWrite(errno);
        m_fd
            = ::open(m_target.constData(), O_RDWR | O_CLOEXEC | (danglingLink ? O_CREAT : 0), 0666);
        const int openError = errno;
        if (unlockForWriting)
            ::chmod(m_target.constData(), old.st_mode & 07777);
        if (m_fd < 0)
            throw cannotWrite(openError);
        if (folderTakesFiles)
            removeStaleTemporaries(m_target);
        int error = 0;
        if (!readAll(m_fd, m_backup) || ::lseek(m_fd, 0, SEEK_SET) < 0)
            error = errno;
        else if (!m_backup.isEmpty())
            error = keepOldContent(folderTakesFiles);
        if (error) {
            ::close(m_fd);
            m_fd = -1;
            throw cannotWrite(error);
        }
    } else {
        if (!folderTakesFiles)
            throw cannotWrite(folderError);
        removeStaleTemporaries(m_target);
        m_temporary = temporaryPrefix(m_target) + QByteArray::number(qint64(::getpid())) + '-'
                      + hostTag() + "-XXXXXX";
        m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
        if (m_fd < 0) {
            m_temporary.clear();
            throw cannotWrite(errno);
        }
        if (exists) {
            ::fchmod(m_fd, old.st_mode & 07777);
            // Owner and group as far as this user may give them away.
            if (::fchown(m_fd, old.st_uid, old.st_gid) != 0
                && ::fchown(m_fd, uid_t(-1), old.st_gid) != 0) {
                // Neither may be given away: the file becomes this user's.
            }
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(m_fd, 0666 & ~mask);
        }
    }
    m_device = std::make_unique<DescriptorDevice>(m_fd);
}

CarefulSave::~CarefulSave()
{
    if (!m_committed)
        rollBack();
}

QIODevice &CarefulSave::device()
{
    return *m_device;
}

void CarefulSave::checkWrites()
{
    if (const int error = static_cast<DescriptorDevice *>(m_device.get())->error())
        fail(error);
}

void CarefulSave::commit()
{
    checkWrites();
    const auto *device = static_cast<DescriptorDevice *>(m_device.get());
    if (m_inPlace && ::ftruncate(m_fd, device->written()) != 0)
        fail(errno);
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        if (m_inPlace)
            m_fd = ::open(m_target.constData(), O_RDWR | O_CLOEXEC);
        fail(error);
    }
    if (m_inPlace) {
        forgetOldContent();
    } else {
        if (::rename(m_temporary.constData(), m_target.constData()) != 0)
            fail(errno);
        // The new name lasts only once the folder is on disk too.
        syncFolder(folderOf(m_target));
    }
    m_committed = true;
}

void CarefulSave::fail(int error)
{
    rollBack();
    m_committed = true; // nothing left to undo
    throw AppError(QStringLiteral("%1 に書き込めません (%2)").arg(m_fileName, reasonOf(error)));
}

void CarefulSave::rollBack()
{
    if (m_inPlace) {
        // The old content goes back; its length never exceeds what the file had. Only then is
        // the copy on disk no longer needed: otherwise the next start offers it.
        if (m_fd >= 0 && writeAll(m_fd, m_backup) && ::ftruncate(m_fd, m_backup.size()) == 0
            && ::fsync(m_fd) == 0)
            forgetOldContent();
    } else if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int CarefulSave::keepOldContent(bool besideTheFile)
{
    const QByteArray tag = QByteArray::number(qint64(::getpid())) + '-' + hostTag() + "-XXXXXX";
    const QString recoveryDir = AppPaths::recoveryDir();
    const QByteArray recovery = QFile::encodeName(recoveryDir);
    const bool haveRecovery
        = QDir().mkpath(recoveryDir) && ::chmod(recovery.constData(), 0700) == 0;
    QList<QByteArray> places;
    if (besideTheFile)
        places.append(temporaryPrefix(m_target) + "backup-" + tag);
    if (haveRecovery)
        places.append(recovery + "/backup-" + tag);
    int error = EACCES;
    for (QByteArray name : std::as_const(places)) {
        const int fd = ::mkostemp(name.data(), O_CLOEXEC); // private to the user
        if (fd < 0) {
            error = errno;
            continue;
        }
        errno = ENOSPC;
        const bool written = writeAll(fd, m_backup) && ::fsync(fd) == 0;
        if (!written)
            error = errno;
        ::close(fd);
        if (written) {
            syncFolder(folderOf(name));
            m_keptCopy = name;
            break;
        }
        ::unlink(name.constData());
    }
    if (m_keptCopy.isEmpty())
        return error;
    if (haveRecovery) {
        QByteArray name = recovery + "/saving-" + tag;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            const QByteArray record
                = QByteArray(kRecordMagic) + '\0' + m_target + '\0' + m_keptCopy + '\0';
            if (writeAll(fd, record) && ::fsync(fd) == 0)
                m_record = name;
            ::close(fd);
            if (m_record.isEmpty())
                ::unlink(name.constData());
            else
                syncFolder(recovery);
        }
    }
    return 0;
}

void CarefulSave::forgetOldContent()
{
    // The copy first: a record whose copy is gone is dropped at the next start.
    if (!m_keptCopy.isEmpty())
        ::unlink(m_keptCopy.constData());
    if (!m_record.isEmpty())
        ::unlink(m_record.constData());
    m_record.clear();
    m_keptCopy.clear();
}

QList<CarefulSave::Interrupted> CarefulSave::interruptedSaves()
{
    QList<Interrupted> found;
    const QByteArray recovery = QFile::encodeName(AppPaths::recoveryDir());
    DIR *dir = ::opendir(recovery.constData());
    if (!dir)
        return found;
    const QByteArray host = hostTag();
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith("saving-"))
            continue;
        const QList<QByteArray> tag = ownTag(name.mid(int(qstrlen("saving-"))));
        if (tag.isEmpty() || !processGone(tag, host))
            continue;
        const QByteArray record = recovery + '/' + name;
        struct stat st
        {
        };
        if (::lstat(record.constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const QList<QByteArray> fields = readRecord(record);
        struct stat copy
        {
        };
        // A record the kill cut short came before any write to the file.
        if (fields.isEmpty() || ::lstat(fields[2].constData(), &copy) != 0 || !S_ISREG(copy.st_mode)
            || copy.st_uid != ::geteuid()) {
            ::unlink(record.constData());
            continue;
        }
        Interrupted save;
        save.fileName = QFile::decodeName(fields[1]);
        save.backup = fields[2];
        save.record = record;
        save.time = QFileInfo(QFile::decodeName(record)).lastModified();
        save.size = qint64(copy.st_size);
        found.append(save);
    }
    ::closedir(dir);
    // Copies kept here whose save was cut short before its record was written.
    const QList<QByteArray> recorded = recordedCopies();
    if ((dir = ::opendir(recovery.constData()))) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            const QByteArray path = recovery + '/' + name;
            const QList<QByteArray> tag = ownTag(name.mid(int(qstrlen("backup-"))));
            if (name.startsWith("backup-") && !tag.isEmpty() && processGone(tag, host)
                && !recorded.contains(path))
                ::unlink(path.constData());
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](const Interrupted &a, const Interrupted &b) { return a.time < b.time; });
    return found;
}

void CarefulSave::restore(const Interrupted &save)
{
    QFile copy(QFile::decodeName(save.backup));
    if (!copy.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("%1 を読み込めません (%2)").arg(copy.fileName(), copy.errorString()));
    const QByteArray content = copy.readAll();
    if (content.size() != save.size)
        throw AppError(QStringLiteral("%1 を読み込めません").arg(copy.fileName()));
    {
        // The user asked for the old content back: his own write-protected file takes it too.
        const OverwriteConsent consent(save.fileName);
        CarefulSave file(save.fileName);
        file.device().write(content);
        file.commit();
    }
    discard(save);
}

void CarefulSave::discard(const Interrupted &save)
{
    ::unlink(save.backup.constData());
    ::unlink(save.record.constData());
}

QByteArray CarefulSave::processTag()
{
    return QByteArray::number(qint64(::getpid())) + '-' + hostTag();
}

bool CarefulSave::tagOfGoneProcess(const QByteArray &tag)
{
    const QList<QByteArray> parts = ownTag(tag);
    return !parts.isEmpty() && processGone(parts, hostTag());
}

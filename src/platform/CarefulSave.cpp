// Careful saves: replace in one step, or write in place with the old content kept to restore.
#include "CarefulSave.h"

#include "KivError.h"

#include <QFile>
#include <QIODevice>
#include <QList>
#include <QMutex>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <libgen.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes straight to a file descriptor and keeps the system's error number of the first
// failure, so that the user is told the real reason (a full disk, a quota, ...).
class DescriptorDevice : public QIODevice
{
public:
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
        if (m_error)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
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
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(namePrefix))
            continue;
        // PID-HOST-XXXXXX, nothing else.
        const QList<QByteArray> parts = name.mid(namePrefix.size()).split('-');
        bool ok = false;
        const long pid = parts.size() == 3 ? parts[0].toLong(&ok) : 0;
        if (!ok || pid <= 0 || parts[2].size() != 6)
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st
        {
        };
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1
            || st.st_uid != ::geteuid())
            continue;
        const bool gone = parts[1] == host && pid != long(::getpid()) && ::kill(pid_t(pid), 0) != 0
                          && errno == ESRCH;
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
        return EKivError(QStringLiteral("%1 に書き込めません (%2)").arg(fileName, reasonOf(error)));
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
            throw EKivError(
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
        if (!readAll(m_fd, m_backup) || ::lseek(m_fd, 0, SEEK_SET) < 0) {
            const int error = errno;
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
    if (!m_inPlace) {
        if (::rename(m_temporary.constData(), m_target.constData()) != 0)
            fail(errno);
        // The new name lasts only once the folder is on disk too.
        const int folder
            = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    m_committed = true;
}

void CarefulSave::fail(int error)
{
    rollBack();
    m_committed = true; // nothing left to undo
    throw EKivError(QStringLiteral("%1 に書き込めません (%2)").arg(m_fileName, reasonOf(error)));
}

void CarefulSave::rollBack()
{
    if (m_inPlace) {
        if (m_fd >= 0) {
            // The old content goes back; its length never exceeds what the file had.
            if (writeAll(m_fd, m_backup) && ::ftruncate(m_fd, m_backup.size()) == 0)
                ::fsync(m_fd);
        }
    } else if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Careful saves: replace in one step, or write in place with the old content kept to restore.
#include "CarefulSave.h"

#include "KivError.h"

#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libgen.h>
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

} // namespace

QString CarefulSave::reasonOf(int error)
{
    char buffer[256];
    // This form of strerror_r() returns the text, which need not be in the buffer, so the return
    // value is what gets used.
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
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
    // A missing file is fine, as it will be created; any other failure of stat() ends the save.
    if (!exists && errno != ENOENT)
        throw cannotWrite(errno);
    struct stat link
    {
    };
    // stat() follows links and lstat() does not, so failing the first and passing the second means
    // a link whose target is missing.
    const bool danglingLink = !exists && ::lstat(path.constData(), &link) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            throw EKivError(
                QStringLiteral("%1 は通常のファイルではないため保存できません").arg(fileName));
        char resolved[PATH_MAX];
        // With the links resolved, the final rename replaces the file itself and not a link to it.
        m_target = ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
    } else {
        m_target = path;
    }
    const QByteArray folder = folderOf(m_target);
    const bool folderTakesFiles = ::access(folder.constData(), W_OK | X_OK) == 0;
    // Kept at once because later calls overwrite errno; it is used only when access() failed.
    const int folderError = errno;

    // A new file behind a dangling link is created where the link points.
    m_inPlace = danglingLink || (exists && (old.st_nlink > 1 || !folderTakesFiles));
    // Replacing a file with a link count of 2 would leave its other name on the old content, and a
    // folder that takes no files has no room for a temporary one.
    if (m_inPlace) {
        // Opened without O_TRUNC, since the old content must still be there for readAll() to copy.
        // The position then returns to 0 for the new content.
        m_fd
            = ::open(m_target.constData(), O_RDWR | O_CLOEXEC | (danglingLink ? O_CREAT : 0), 0666);
        if (m_fd < 0)
            throw cannotWrite(errno);
        if (!readAll(m_fd, m_backup) || ::lseek(m_fd, 0, SEEK_SET) < 0) {
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            throw cannotWrite(error);
        }
    } else {
        if (!folderTakesFiles)
            throw cannotWrite(folderError);
        // The temporary file sits in the target's folder because rename() works only within one
        // file system. For /a/b.txt the pattern is /a/.b.txt.XXXXXX.
        m_temporary = folder + "/." + baseNameOf(m_target) + ".XXXXXX";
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
            // mkostemp() creates the file for its owner alone, so a new file is given the usual
            // mode here: with a umask of 022 that is 0644. The umask can be read only by setting
            // it, hence the second call that puts it back.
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

// The order matters: the data is complete and synced before rename() gives it the file's name.
// Until then a replacing save has not touched the old file.
void CarefulSave::commit()
{
    checkWrites();
    const auto *device = static_cast<DescriptorDevice *>(m_device.get());
    // The old content may be longer than the new: when 60 bytes replace 100, the last 40 are cut
    // off here.
    if (m_inPlace && ::ftruncate(m_fd, device->written()) != 0)
        fail(errno);
    if (::fsync(m_fd) != 0)
        fail(errno);
    // The member is cleared before closing, so that a rollback does not close the same descriptor
    // twice.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        // Writing the backup back needs an open descriptor, and the first one is gone after
        // close().
        if (m_inPlace)
            m_fd = ::open(m_target.constData(), O_RDWR | O_CLOEXEC);
        fail(error);
    }
    if (!m_inPlace && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    m_committed = true;
}

// Always throws, so callers need no return after it. The rollback comes first, and the flag keeps
// the destructor from repeating it.
void CarefulSave::fail(int error)
{
    rollBack();
    m_committed = true; // nothing left to undo
    throw EKivError(QStringLiteral("%1 に書き込めません (%2)").arg(m_fileName, reasonOf(error)));
}

// In place, the backup is written from offset 0 and the file cut to its size: 100 old bytes
// overwritten by 250 new ones end as the old 100. When replacing, removing the temporary file is
// enough.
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

// The folder walk: depth first, in the order the file system lists the entries, hidden files
// included. Links are followed, but no folder is walked twice, and the kernel's pseudo file
// systems (/proc, /sys, ...) are left alone, so that no arrangement of links makes it endless.
#include "KivTEDirSearchThread.h"

#include "FileFeed.h"
#include "LongPath.h"
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

TKivTEDirSearchThread::TKivTEDirSearchThread(SearchReceiver *window, bool subFolders,
                                             const QString &filter, const QString &folder,
                                             QObject *parent)
    : SearchThread(window, parent)
    , m_subFolders(subFolders)
{
    const QByteArray native = QFile::encodeName(folder);
    m_folder.assign(native.constData(), size_t(native.size()));
    m_extensionList = ParseFilter(filter);
    for (const QString &piece : m_extensionList) {
        const QByteArray bytes = QFile::encodeName(piece);
        m_extensions.emplace_back(bytes.constData(), size_t(bytes.size()));
    }
}

TKivTEDirSearchThread::~TKivTEDirSearchThread()
{
    // Also when the walk never ran: a line search waiting on the feed must not wait for ever.
    Terminate();
    wait();
    if (m_feed)
        m_feed->close();
}

QStringList TKivTEDirSearchThread::ParseFilter(const QString &filter)
{
    static const QRegularExpression separators(QStringLiteral("[ ,./;]"));
    return filter.split(separators, Qt::SkipEmptyParts);
}

bool TKivTEDirSearchThread::PassesFilter(std::string_view fileName,
                                         const std::vector<std::string> &extensions)
{
    if (extensions.empty())
        return true;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = fileName.substr(dot + 1);
    for (const std::string &piece : extensions)
        if (extension == piece)
            return true;
    return false;
}

namespace {

// Files found wait at most this long (and at most as many as the batch) before they are handed
// over.
constexpr auto kFoundBatchAge = std::chrono::milliseconds(20);

// File systems that show the kernel's state as files: walking them finds no documents, and
// some of their trees are endless or change while they are read.
bool isPseudoFileSystem(int folder)
{
    struct statfs fs;
    if (::fstatfs(folder, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case PSTOREFS_MAGIC:
    case SELINUX_MAGIC:
    case EFIVARFS_MAGIC: return true;
    default: return false;
    }
}

} // namespace

void TKivTEDirSearchThread::Execute()
{
    if (m_folder.empty())
        return; // no folder given: nothing to walk (not the root of the file system)
    std::string path = m_folder;
    const int folder = openLongPath(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        const int error = errno;
        sendReport([this, &path, error] { m_window->folderUnreadable(path, error); });
        return;
    }
    m_entered.clear();
    walk(folder, path);
    sendFound();
}

void TKivTEDirSearchThread::afterDoneReport()
{
    if (m_feed)
        m_feed->close();
}

void TKivTEDirSearchThread::sendFound()
{
    if (m_found.empty())
        return;
    // One hand-over for the batch; a stop asked for meanwhile ends it at once.
    sendReport([this] {
        for (const std::string &found : m_found) {
            if (Terminated())
                break;
            m_window->fileFound(found);
        }
    });
    m_found.clear();
}

void TKivTEDirSearchThread::walk(int folder, std::string &path)
{
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    struct stat self;
    // Each folder is walked once, however many links lead to it (a link back up the tree, or
    // folders that link to the same folder twice over, would otherwise never end).
    if (::fstat(folder, &self) != 0 || !m_entered.insert({self.st_dev, self.st_ino}).second
        || isPseudoFileSystem(folder)) {
        ::close(folder);
        return;
    }
    DIR *dir = ::fdopendir(folder);
    if (!dir) {
        ::close(folder);
        return;
    }

    const size_t base = path.size();
    while (!Terminated()) {
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        path.resize(base);
        path.append(name);

        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            // A link counts as what it points to; a broken one as a file.
            isFolder = ::fstatat(folder, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }

        if (isFolder) {
            if (!m_subFolders)
                continue;
            // Opened relative to its parent, so that paths longer than the system takes in one
            // call are walked too.
            const int sub = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub < 0) {
                const int error = errno;
                sendFound(); // reports keep their order
                sendReport([this, &path, error] { m_window->folderUnreadable(path, error); });
            } else {
                walk(sub, path);
            }
            continue;
        }
        ++m_scanned;
        if (PassesFilter(std::string_view(name), m_extensions)) {
            ++m_matched;
            // Files found are handed over a few at a time: a tree of many thousand files
            // would otherwise wait on the receiver for each.
            if (m_found.empty())
                m_firstFound = std::chrono::steady_clock::now();
            m_found.push_back(path);
            if (m_feed)
                m_feed->push(path);
            if (m_found.size() >= m_foundBatch
                || std::chrono::steady_clock::now() - m_firstFound >= kFoundBatchAge)
                sendFound();
        }
    }
    ::closedir(dir);
    path.resize(base);
}

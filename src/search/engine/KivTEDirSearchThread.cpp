// The folder walk: depth first, in the order the file system lists the entries, hidden files
// included. Links are followed, except to a folder that is already being walked higher up the
// current path, so that a link pointing back up the tree cannot make the walk endless.
#include "KivTEDirSearchThread.h"

#include <QFile>
#include <QRegularExpression>
#include <dirent.h>
#include <sys/stat.h>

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

void TKivTEDirSearchThread::Execute()
{
    if (m_folder.empty())
        return; // no folder given: nothing to walk (not the root of the file system)
    std::string path = m_folder;
    std::vector<FolderId> onPath;
    walk(path, onPath);
}

void TKivTEDirSearchThread::walk(std::string &path, std::vector<FolderId> &onPath)
{
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return; // a folder that cannot be listed contributes nothing
    struct stat self;
    if (::fstat(::dirfd(dir), &self) != 0) {
        ::closedir(dir);
        return;
    }
    for (const FolderId &id : onPath) {
        if (id.device == self.st_dev && id.inode == self.st_ino) {
            ::closedir(dir); // reached again through a link: already being walked
            return;
        }
    }
    onPath.push_back({self.st_dev, self.st_ino});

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
            isFolder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }

        if (isFolder) {
            if (m_subFolders)
                walk(path, onPath);
            continue;
        }
        ++m_scanned;
        if (PassesFilter(std::string_view(name), m_extensions)) {
            ++m_matched;
            const std::string_view found(path.data(), path.size());
            sendReport([this, found] { m_window->fileFound(found); });
        }
    }
    ::closedir(dir);
    onPath.pop_back();
    path.resize(base);
}

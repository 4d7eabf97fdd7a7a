// The launcher menu.
#include "KivLinkedPopMenu.h"

#include "AppError.h"
#include "DesktopEntry.h"
#include "EventSounds.h"
#include "Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>

namespace {

// Menus draw their icons at the style's small icon size: this style gives them the menu's
// image size instead.
class MenuIconStyle : public QProxyStyle
{
public:
    int size = 16;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return size;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The icon drawn on a square of exactly `size` pixels (smaller pictures are scaled up and
// centred); null when the icon has no picture.
QPixmap squareImage(const QIcon &icon, int size)
{
    QPixmap pm = icon.pixmap(QSize(size, size));
    if (pm.isNull() || (pm.width() == size && pm.height() == size))
        return pm;
    pm = pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(size, size);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.drawPixmap((size - pm.width()) / 2, (size - pm.height()) / 2, pm);
    return square;
}

// Menu captions show "&" as it is.
QString caption(const QFileInfo &info)
{
    return info.completeBaseName().replace(u'&', "&&");
}

// Folders left out of the menu: hidden ones, those that cannot be listed, and read-only ones
// (no write permission for their owner, or none for this user).
bool folderShown(const QFileInfo &info)
{
    return !info.fileName().startsWith(u'.') && info.isReadable() && info.isExecutable()
           && info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
}

} // namespace

TKivLinkedPopMenu::TKivLinkedPopMenu(QWidget *parent)
    : QMenu(parent)
    , m_iconStyle(new MenuIconStyle)
{
    m_iconStyle->setParent(this);
    setStyle(m_iconStyle);
    setSeparatorsCollapsible(false);
    ResetImages();
}

void TKivLinkedPopMenu::SetFilterExt(const QString &value)
{
    const QString lower = value.toLower();
    if (lower != m_filterExt)
        m_filterExt = lower;
}

int TKivLinkedPopMenu::pixelsOf(TKivImgSize size)
{
    switch (size) {
    case TKivImgSize::isMidium: return 24;
    case TKivImgSize::isLarge: return 32;
    default: return 16;
    }
}

void TKivLinkedPopMenu::SetImageSize(TKivImgSize value)
{
    if (value == m_imageSize)
        return;
    m_imageSize = value;
    m_images.clear();
    static_cast<MenuIconStyle *>(m_iconStyle)->size = pixelsOf(value);
    // ResetImages rebuilds when it finds the folder image; one build is enough.
    if (!ResetImages())
        Rebuild();
}

void TKivLinkedPopMenu::SetRootFolder(const QString &folder)
{
    QString root = folder;
    if (!root.isEmpty() && !root.endsWith(u'/'))
        root += u'/';
    if (root == m_rootFolder)
        return;
    m_rootFolder = root;
    Rebuild();
}

bool TKivLinkedPopMenu::ResetImages()
{
    m_images.clear();
    const QIcon folderIcon
        = QIcon::fromTheme(QStringLiteral("folder"), style()->standardIcon(QStyle::SP_DirIcon));
    const QPixmap image = squareImage(folderIcon, pixelsOf(m_imageSize));
    if (image.isNull())
        return false;
    m_images.append(image);
    Rebuild();
    return true;
}

void TKivLinkedPopMenu::Rebuild()
{
    // Submenus are child widgets that clear() leaves behind.
    qDeleteAll(findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    clear();
    if (m_images.size() > 1)
        m_images.resize(1);
    if (!m_rootFolder.isEmpty())
        AddFolderItems(nullptr, m_rootFolder);
}

void TKivLinkedPopMenu::AddFolderItems(QMenu *parent, const QString &folder)
{
    QSet<QString> openFolders{QFileInfo(folder).canonicalFilePath()};
    addFolderItems(parent, folder, openFolders);
}

void TKivLinkedPopMenu::addFolderItems(QMenu *parent, const QString &folder,
                                       QSet<QString> &openFolders)
{
    QMenu *menu = parent ? parent : this;
    // Names in alphabetical order, as a file manager lists them.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() || u'.' + entry.suffix() != m_filterExt)
            continue;
        QAction *item = menu->addAction(caption(entry));
        const QString path = entry.absoluteFilePath();
        item->setStatusTip(path);
        if (entry.exists()) {
            const int image = addItemImage(path);
            if (image >= 0)
                item->setIcon(QIcon(m_images[image]));
        }
        connect(item, &QAction::triggered, this, [this, item] { ExecuteItem(item); });
    }
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir() || !folderShown(entry))
            continue;
        // A link back into a folder that is being listed would never end.
        const QString canonical = entry.canonicalFilePath();
        if (openFolders.contains(canonical))
            continue;
        QMenu *sub = newSubMenu(menu, caption(entry));
        openFolders.insert(canonical);
        addFolderItems(sub, folder + entry.fileName() + u'/', openFolders);
        openFolders.remove(canonical);
    }
}

QMenu *TKivLinkedPopMenu::newSubMenu(QMenu *parent, const QString &title)
{
    QMenu *sub = parent->addMenu(title);
    sub->setStyle(m_iconStyle);
    if (!m_images.isEmpty())
        sub->menuAction()->setIcon(QIcon(m_images[0]));
    return sub;
}

int TKivLinkedPopMenu::addItemImage(const QString &path)
{
    QIcon icon;
    if (path.endsWith(QLatin1String(".desktop"))) {
        DesktopEntry entry;
        entry.load(path);
        const QString name = entry.value(QStringLiteral("Icon"));
        if (QDir::isAbsolutePath(name))
            icon = QFileInfo::exists(name) ? QIcon(name) : QIcon();
        else if (!name.isEmpty())
            icon = QIcon::fromTheme(name);
    }
    if (icon.isNull())
        icon = Shell::instance().fileIcon(path);
    const QPixmap image = squareImage(icon, pixelsOf(m_imageSize));
    if (image.isNull())
        return -1;
    if (m_images.isEmpty())
        m_images.append(QPixmap()); // keeps image 0 for the folder image
    m_images.append(image);
    return int(m_images.size()) - 1;
}

void TKivLinkedPopMenu::ExecuteItem(QAction *item)
{
    const QString path = item->statusTip();
    try {
        if (path.endsWith(QLatin1String(".desktop"))) {
            DesktopEntry entry;
            if (!entry.load(path))
                throw AppError(path);
            entry.launch();
        } else if (!Shell::instance().execute(QStringLiteral("open"), path, QString(), QString())) {
            throw AppError(path);
        }
    } catch (const std::exception &) {
        SoundMessage(QStringLiteral("Error: Can not Execute ") + path, skAlert);
    }
}

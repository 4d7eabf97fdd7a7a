// The launcher menu: a pop-up menu built from a folder tree of desktop entries, one item per
// entry with the entry's icon and one submenu per folder; choosing an item starts the entry.
#pragma once

#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QSet>

enum class TKivImgSize { isSmall, isMidium, isLarge };

class TKivLinkedPopMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TKivLinkedPopMenu(QWidget *parent = nullptr);

    // The extension (with its dot) a file needs to become an item, kept in lower case
    // [".desktop"]; compared with the file's last extension case-sensitively.
    QString FilterExt() const { return m_filterExt; }
    void SetFilterExt(const QString &value);
    // The size of the images: 16, 24 or 32 pixels square [isSmall].
    TKivImgSize ImageSize() const { return m_imageSize; }
    void SetImageSize(TKivImgSize value);
    static int pixelsOf(TKivImgSize size);
    // The folder the menu is built from, with a trailing "/", or empty (no menu). Setting
    // another one rebuilds the menu.
    QString RootFolder() const { return m_rootFolder; }
    void SetRootFolder(const QString &folder);

    // The image list: image 0 is the folder image, the others the icons of this build's items.
    const QList<QPixmap> &Images() const { return m_images; }

    // Empties the menu and builds it again from the root folder.
    void Rebuild();
    // Takes the folder image again at the current size and rebuilds; without a folder image
    // the menu is left as it was and false is returned.
    bool ResetImages();
    // Adds the items of `folder` (ending with "/") to `parent`, or to the top level.
    void AddFolderItems(QMenu *parent, const QString &folder);
    // Starts the entry whose path is the item's hint (its status tip); a failure is told as
    // "Error: Can not Execute " and the path.
    void ExecuteItem(QAction *item);

private:
    void addFolderItems(QMenu *parent, const QString &folder, QSet<QString> &openFolders);
    QMenu *newSubMenu(QMenu *parent, const QString &title);
    // The icon of an entry at the current size, appended to the image list; -1 without one.
    int addItemImage(const QString &path);

    QString m_filterExt = QStringLiteral(".desktop");
    TKivImgSize m_imageSize = TKivImgSize::isSmall;
    QString m_rootFolder;
    QList<QPixmap> m_images;
    QStyle *m_iconStyle;
};

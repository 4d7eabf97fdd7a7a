// Recent-files list and open dialog.
#include "KivMRUManager.h"

#include "AppError.h"
#include "AppPaths.h"
#include "FileDialogs.h"
#include "IniFile.h"
#include "UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
const QString kSection = QStringLiteral("MRU");
// Menu data of the clear entry; file entries carry their path as a string instead.
constexpr int kClearTag = -1;

// The list compares names without regard to letter case.
qsizetype indexOfName(const QStringList &files, const QString &name)
{
    for (qsizetype i = 0; i < files.size(); ++i)
        if (files[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

TKivMRUManager::TKivMRUManager(QObject *owner)
    : QObject(owner)
{
    // Must precede LoadList, which drops entries numbered at or above this limit.
    m_maxSize = 10;
    LoadList();
}

TKivMRUManager::~TKivMRUManager()
{
    try {
        SaveList();
    } catch (const std::exception &error) {
        // The program is ending: say why the list was not kept, then go on.
        showException(error);
    }
}

bool TKivMRUManager::Execute(QWidget *parent)
{
    // The starting folder is the caller's InitialDir, else the folder of the last choice, else
    // that of the most recent file.
    QString folder = InitialDir;
    if (folder.isEmpty())
        folder = m_lastFolder;
    if (folder.isEmpty() && !m_files.isEmpty())
        folder = QFileInfo(m_files.first()).absolutePath();
    m_chosen
        = FileDialogs::instance().openFileNames(parent, Title, folder, Filter, &FilterIndex, true);
    if (m_chosen.isEmpty())
        return false;
    m_lastFolder = QFileInfo(m_chosen.first()).absolutePath();
    if (m_active)
        for (const QString &file : std::as_const(m_chosen))
            AddFile(file);
    return true;
}

void TKivMRUManager::AddFile(const QString &name)
{
    if (!m_active || name.trimmed().isEmpty())
        return;
    // A name relative to the folder the editor was started in means nothing from another one.
    const QString fileName = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    // The path is made absolute and cleaned before the search, so different spellings of one path
    // meet in a single entry.
    const qsizetype at = indexOfName(m_files, fileName);
    if (at < 0) {
        m_files.prepend(fileName);
        // Only one name was added, so removing one, the oldest, restores the limit.
        if (m_files.size() > m_maxSize)
            m_files.removeLast();
    } else {
        // Replacing the entry, not just moving it, takes over the letter case of the new name.
        m_files.removeAt(at);
        m_files.prepend(fileName);
    }
    RebuildMenu();
}

void TKivMRUManager::ReloadList()
{
    m_files.clear();
    LoadList();
    RebuildMenu();
}

// Appends to whatever the list holds, which is why ReloadList clears it first.
void TKivMRUManager::LoadList()
{
    const IniFile ini(AppPaths::settingsFile());
    for (const auto &[number, value] : ini.readNumberedKeys(kSection, QStringLiteral("MRU_")))
        if (number < m_maxSize && !value.isEmpty())
            m_files.append(value);
}

void TKivMRUManager::SaveList()
{
    IniFile ini(AppPaths::settingsFile());
    // Without this, a list that got shorter would leave its old higher-numbered keys to be read
    // back. The most recent file is written as "MRU_0".
    ini.eraseSection(kSection);
    for (qsizetype i = 0; i < m_files.size(); ++i)
        ini.writeString(kSection, QStringLiteral("MRU_%1").arg(i), m_files[i]);
}

void TKivMRUManager::RebuildMenu()
{
    if (!m_parentMenu)
        return;
    m_parentMenu->clear();
    // Set before the check below, so that an inactive manager also leaves its menu disabled.
    m_parentMenu->menuAction()->setEnabled(!m_files.isEmpty() && m_active);
    if (!m_active)
        return;
    for (const QString &file : std::as_const(m_files)) {
        // The caption is the full path; "&" would otherwise mark a shortcut letter.
        QAction *item = m_parentMenu->addAction(QString(file).replace('&', QLatin1String("&&")));
        // The path is kept apart from the caption because the caption has its "&" doubled and
        // could not be used to open the file.
        item->setData(file);
    }
    if (!m_files.isEmpty()) {
        m_parentMenu->addSeparator();
        QAction *clear = m_parentMenu->addAction(QStringLiteral("履歴のクリア"));
        clear->setData(kClearTag);
    }
}

void TKivMRUManager::SetParentMenuItem(QMenu *menu)
{
    if (menu == m_parentMenu)
        return;
    if (m_parentMenu)
        m_parentMenu->disconnect(this);
    m_parentMenu = menu;
    if (!menu)
        return;
    connect(menu, &QMenu::triggered, this, &TKivMRUManager::itemClicked);
    RebuildMenu();
}

void TKivMRUManager::SetMaxSize(int size)
{
    if (size == m_maxSize)
        return;
    m_maxSize = size;
    // Trims from the oldest end. A negative limit counts as 0, since the loop would otherwise go
    // on removing from an empty list.
    while (m_files.size() > qMax(0, m_maxSize))
        m_files.removeLast();
}

void TKivMRUManager::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Turning off forgets the files, so a later SaveList writes no entries. Turning on does not
    // read them back; that takes ReloadList.
    if (!active) {
        m_files.clear();
        RebuildMenu();
    }
}

void TKivMRUManager::itemClicked(QAction *item)
{
    if (!item || item->isSeparator())
        return;
    // The type is checked as well because a string such as "-1" would also convert to the tag's
    // value.
    if (item->data().typeId() == QMetaType::Int && item->data().toInt() == kClearTag) {
        m_files.clear();
        RebuildMenu();
        return;
    }
    // Copied before the signal, since a receiver that calls AddFile rebuilds the menu, and
    // clearing a menu deletes the actions it owns.
    const QString fileName = item->data().toString();
    emit Selected(this, fileName);
    // Looked up only after the signal, as its receiver may have changed the list. Position 0 is
    // already in front and -1 means the name is gone, so neither needs a move.
    const qsizetype at = indexOfName(m_files, fileName);
    if (at > 0) {
        m_files.move(at, 0);
        RebuildMenu();
    }
}

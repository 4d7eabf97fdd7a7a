// The open dialog with its list of recently used files: the list is kept most recent first,
// shown as menu items under a parent menu, and stored in the section "MRU" of the settings file.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QWidget;

class TKivMRUManager : public QObject
{
    Q_OBJECT
public:
    explicit TKivMRUManager(QObject *owner = nullptr);
    // Writes the list to the settings file.
    ~TKivMRUManager() override;

    // Shows the open dialog; on confirmation with the list active, each chosen file is added.
    // The dialog starts in `InitialDir`; when that is empty, in the folder of the files chosen
    // last, else in that of the most recent file of the list.
    bool Execute(QWidget *parent = nullptr);
    // The files chosen in the last Execute, in the dialog's order.
    const QStringList &ChosenFiles() const { return m_chosen; }

    // The dialog's filter ("desc|*.a;*.b|...") and 1-based filter index.
    QString Filter;
    int FilterIndex = 1;
    QString Title;
    QString InitialDir;

    void AddFile(const QString &fileName);
    void ReloadList();
    void LoadList();
    void SaveList();
    void RebuildMenu();

    const QStringList &Files() const { return m_files; }
    QMenu *ParentMenuItem() const { return m_parentMenu; }
    void SetParentMenuItem(QMenu *menu);
    int MaxSize() const { return m_maxSize; }
    void SetMaxSize(int size);
    bool Active() const { return m_active; }
    void SetActive(bool active);

signals:
    // A file was picked from the menu.
    void Selected(QObject *sender, const QString &fileName);

private:
    void itemClicked(QAction *item);

    QStringList m_files;
    QStringList m_chosen;
    QString m_lastFolder; // of the files chosen last
    QPointer<QMenu> m_parentMenu;
    int m_maxSize = 10;
    bool m_active = false;
};

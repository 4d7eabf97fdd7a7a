// Named commands with an execute handler and an update handler; update handlers run on every
// idle pass of the event loop and only enable, check or relabel.
#pragma once

#include <QAction>
#include <QList>
#include <functional>

// One command of the editor, shown in menus and on the toolbar.
class Command : public QAction
{
    Q_OBJECT
public:
    Command(const QString &name, const QString &category, const QString &caption,
            const QKeySequence &shortcut, const QString &hint, int imageIndex, QObject *parent);

    QString Category;
    int ImageIndex = -1;
    // Tag as the commands that share handlers use it (selection modes, export kinds).
    int Tag = 0;

    std::function<void()> OnExecute;
    std::function<void(Command *)> OnUpdate;

    // Runs the update handler, if any.
    void update();

    // The command's own key, given at creation; keys from the editors' key map come after it.
    QKeySequence OwnShortcut() const { return m_ownShortcut; }
    void SetKeyMapShortcuts(const QList<QKeySequence> &keys);

private:
    QKeySequence m_ownShortcut;
};

class KeyStrokes;

// The window's commands that the editors' key map gives keys to, beside their own (ecFileClose:
// Ctrl+W beside Ctrl+F4). Outside the editors the window's shortcuts carry these keys; inside,
// a key that only the control sees (a pair of keys, a key without Ctrl or Alt) reaches the
// command through the control's windowCommand.
namespace KeyMapCommands {

// "actFileClose" for ecFileClose, and so on; empty for the editor's own commands.
QString commandName(int Command);
// Gives each of these commands the single keys the key map assigns to its key-map command,
// except keys that a command holds as its own.
void apply(const KeyStrokes &Keys, const QList<Command *> &Commands);

} // namespace KeyMapCommands

// The commands of one owner, updated together at idle time.
class CommandList : public QObject
{
    Q_OBJECT
public:
    explicit CommandList(QObject *parent = nullptr);
    ~CommandList() override;

    Command *add(Command *action);
    Command *find(const QString &name) const;
    const QList<Command *> &actions() const { return m_actions; }

    void updateAll();
    // Runs every list's update handlers now (the idle pass; also called by tests).
    static void UpdateAllLists();

private:
    QList<Command *> m_actions;
};

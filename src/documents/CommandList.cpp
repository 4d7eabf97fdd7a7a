// Commands and their idle-time updates.
#include "CommandList.h"

#include "AppError.h"
#include "KeyStrokes.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace {

// Connects named actions to their handlers and keeps their state current. Triggering a command
// runs its execute handler; each CommandList registers itself in one shared list, and when the
// event dispatcher is about to block, the commands of the registered lists run their update
// handlers. Separately, the key map can add shortcuts to a few commands, which it finds by object
// name.
QList<CommandList *> &allLists()
{
    // Built on first use, so a list created during static initialisation finds it ready.
    static QList<CommandList *> lists;
    return lists;
}

// The event loop is idle when its dispatcher is about to wait for new events.
void hookIdle()
{
    static bool hooked = false;
    // Without an application there is no dispatcher yet. The flag stays false, so the next
    // CommandList constructed tries again.
    if (hooked || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher *dispatcher
        = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher)
        return;
    hooked = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [] { CommandList::UpdateAllLists(); });
}

} // namespace

Command::Command(const QString &name, const QString &category, const QString &caption,
                 const QKeySequence &shortcut, const QString &hint, int imageIndex, QObject *parent)
    : QAction(caption, parent)
    , Category(category)
    , ImageIndex(imageIndex)
{
    setObjectName(name);
    // Kept apart from the action's shortcuts because SetKeyMapShortcuts replaces that whole list
    // and has to put this key back first.
    m_ownShortcut = shortcut;
    if (!shortcut.isEmpty())
        setShortcut(shortcut);
    if (!hint.isEmpty()) {
        setToolTip(hint);
        setStatusTip(hint);
    }
    // The handler is looked up at each trigger, so OnExecute can be set or replaced after
    // construction.
    connect(this, &QAction::triggered, this, [this] {
        if (OnExecute)
            OnExecute();
    });
}

void Command::update()
{
    if (OnUpdate)
        OnUpdate(this);
}

void Command::SetKeyMapShortcuts(const QList<QKeySequence> &keys)
{
    // The own key stays the first: menus show it.
    QList<QKeySequence> all;
    if (!m_ownShortcut.isEmpty())
        all.append(m_ownShortcut);
    for (const QKeySequence &k : keys)
        if (!k.isEmpty() && !all.contains(k))
            all.append(k);
    if (all != shortcuts())
        setShortcuts(all);
}

namespace KeyMapCommands {

namespace {
// The names are compared with object names exactly, including case.
const std::pair<int, const char *> kCommands[] = {{ecGotoLine, "actSearchGotoLine"},
                                                  {ecFileClose, "actFileClose"},
                                                  {ecFileExit, "actFileExit"},
                                                  {ecFilePreview, "ActFilePreview"}};
}

QString commandName(int Command)
{
    for (const auto &[command, name] : kCommands)
        if (command == Command)
            return QString::fromLatin1(name);
    return QString();
}

void apply(const KeyStrokes &Keys, const QList<Command *> &Commands)
{
    // A key held twice would run neither command.
    QList<QKeySequence> own;
    for (const Command *c : Commands)
        if (!c->OwnShortcut().isEmpty())
            own.append(c->OwnShortcut());
    // The own keys of the whole list are known by now, so a mapped key is refused even if the
    // command that owns it comes later in the list or is not in the table.
    for (Command *c : Commands) {
        int mapped = ecNone;
        for (const auto &[command, name] : kCommands)
            if (c->objectName() == QLatin1String(name))
                mapped = command;
        if (mapped == ecNone)
            continue;
        QList<QKeySequence> keys;
        for (const KeyStroke &k : Keys.items()) {
            // An entry with a second key is a two-key sequence, which is not given to the window's
            // command.
            if (k.Command != mapped || k.ShortCut2 != 0)
                continue;
            const QKeySequence key(QKeyCombination::fromCombined(k.ShortCut));
            if (!own.contains(key))
                keys.append(key);
        }
        // Called even with no keys, which takes away those of an earlier key map and leaves the
        // own shortcut.
        c->SetKeyMapShortcuts(keys);
    }
}

} // namespace KeyMapCommands

CommandList::CommandList(QObject *parent)
    : QObject(parent)
{
    allLists().append(this);
    hookIdle();
}

CommandList::~CommandList()
{
    allLists().removeAll(this);
}

// Stores the bare pointer and takes no ownership; the command must stay alive while this list can
// still be updated or searched.
Command *CommandList::add(Command *action)
{
    m_actions.append(action);
    return action;
}

Command *CommandList::find(const QString &name) const
{
    for (Command *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// An update handler must not add commands to this same list, as that would change it during the
// loop.
void CommandList::updateAll()
{
    for (Command *a : std::as_const(m_actions))
        a->update();
}

void CommandList::UpdateAllLists()
{
    // A handler that runs an event loop of its own would get here again when that loop goes idle;
    // the flag ends the nested pass at once.
    static bool running = false;
    if (running)
        return;
    running = true;
    // Handlers may create or destroy lists, so the loop runs over a copy and asks the live list
    // whether each one still exists. A list created meanwhile waits for the next pass.
    const QList<CommandList *> lists = allLists();
    // The try spans the whole loop: a std::exception ends this pass, and execution still reaches
    // the line that clears the flag.
    try {
        for (CommandList *list : lists)
            if (allLists().contains(list))
                list->updateAll();
    } catch (const std::exception &error) {
        // Update handlers only read state; one that fails must not stop the event loop.
        KIV_SOFT_ASSERT(!error.what());
    }
    running = false;
}

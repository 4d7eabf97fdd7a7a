// Commands and their idle-time updates.
#include "Commands.h"

#include "KivError.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace {

// Provides named actions whose behaviour is set through handler functions, and lists that refresh
// their actions each time the event loop is about to wait. A list enters itself in one shared
// registry when constructed and leaves it when destroyed, and its construction also tries to
// connect the idle pass to the dispatcher. That pass walks the registry and runs the update
// handler of each action that has one.
QList<CommandList *> &allLists()
{
    static QList<CommandList *> lists;
    return lists;
}

// The event loop is idle when its dispatcher is about to wait for new events.
void hookIdle()
{
    static bool hooked = false;
    // The flag is set only once the connection is made, so a list built before the application
    // object exists leaves the hook to a later list.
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
    if (!shortcut.isEmpty())
        setShortcut(shortcut);
    if (!hint.isEmpty()) {
        setToolTip(hint);
        setStatusTip(hint);
    }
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

void CommandList::updateAll()
{
    for (Command *a : std::as_const(m_actions))
        a->update();
}

void CommandList::UpdateAllLists()
{
    static bool running = false;
    // A handler that runs an event loop of its own would bring the idle signal here again; the
    // nested call returns at once.
    if (running)
        return;
    running = true;
    // The loop runs over a copy because a handler may create or destroy lists: destroyed ones fail
    // the check against the live registry, and new ones wait for the next pass.
    const QList<CommandList *> lists = allLists();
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

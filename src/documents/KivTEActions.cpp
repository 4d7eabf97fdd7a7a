// Commands and their idle-time updates.
#include "KivTEActions.h"

#include "KivError.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace {

// Ties actions with assignable handlers to the idle moments of the event loop. Constructing a list
// registers it in a shared registry and makes sure the dispatcher's signal is connected once; from
// then on each signal updates the actions of the registered lists. Lists deregister in their
// destructor, so the registry holds no pointer to a dead one.
QList<TKivActionList *> &allLists()
{
    static QList<TKivActionList *> lists;
    return lists;
}

// The event loop is idle when its dispatcher is about to wait for new events.
void hookIdle()
{
    static bool hooked = false;
    if (hooked || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher)
        return;
    // Reached only with an application and a dispatcher at hand; the earlier returns leave the
    // flag false, so constructing the next list tries again.
    hooked = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [] { TKivActionList::UpdateAllLists(); });
}

} // namespace

TKivAction::TKivAction(const QString &name, const QString &category, const QString &caption,
                       const QKeySequence &shortcut, const QString &hint, int imageIndex, QObject *parent)
    : QAction(caption, parent), Category(category), ImageIndex(imageIndex)
{
    setObjectName(name);
    if (!shortcut.isEmpty())
        setShortcut(shortcut);
    if (!hint.isEmpty()) {
        setToolTip(hint);
        setStatusTip(hint);
    }
    // The handler is looked up when the action is triggered, so OnExecute may be assigned or
    // replaced after construction, and an empty one does nothing.
    connect(this, &QAction::triggered, this, [this] {
        if (OnExecute)
            OnExecute();
    });
}

void TKivAction::Update()
{
    if (OnUpdate)
        OnUpdate(this);
}

TKivActionList::TKivActionList(QObject *parent) : QObject(parent)
{
    allLists().append(this);
    hookIdle();
}

TKivActionList::~TKivActionList() { allLists().removeAll(this); }

TKivAction *TKivActionList::add(TKivAction *action)
{
    m_actions.append(action);
    return action;
}

// Names are compared exactly and in the order of adding, so the first of two equal names wins; an
// unknown name gives null.
TKivAction *TKivActionList::find(const QString &name) const
{
    for (TKivAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TKivActionList::UpdateAll()
{
    for (TKivAction *a : std::as_const(m_actions))
        a->Update();
}

void TKivActionList::UpdateAllLists()
{
    static bool running = false;
    if (running)
        return;
    running = true;
    const QList<TKivActionList *> lists = allLists();
    try {
        // Iterates over the copy while testing the live registry, so a list destroyed by an
        // earlier handler in the same pass is not touched.
        for (TKivActionList *list : lists)
            if (allLists().contains(list))
                list->UpdateAll();
    } catch (const std::exception &error) {
        // Update handlers only read state; one that fails must not stop the event loop.
        KIV_SOFT_ASSERT(!error.what());
    }
    running = false;
}

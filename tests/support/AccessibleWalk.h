// Walks what assistive technology sees of a window and lists the controls a screen reader could
// not name, for the tests of the dialogs.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace AccessibleWalk {

// Roles a user reaches and must hear named.
inline bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::ToolBar:
    case QAccessible::StatusBar: return true;
    default: return false;
    }
}

// The name a screen reader says for `a`: a combo box of the platform is named by its label (the
// label relation), since its own name is its current text.
inline QString spokenName(QAccessibleInterface *a)
{
    const QString own = a->text(QAccessible::Name).trimmed();
    if (a->role() != QAccessible::ComboBox || !a->object() || a->object()->inherits("TKivCombo"))
        return own;
    const QString set = static_cast<QWidget *>(a->object())->accessibleName();
    if (!set.isEmpty())
        return set;
    const auto labels = a->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name).trimmed();
}

// Calls `visit` for each shown control a user reaches, depth first, in the order of the tree;
// the items of the platform's lists and tables are left to their model.
inline void forEachControl(QWidget *root, const std::function<void(QAccessibleInterface *)> &visit)
{
    std::function<void(QAccessibleInterface *, int)> walk
        = [&](QAccessibleInterface *a, int depth) {
              if (!a || !a->isValid() || depth > 30 || a->state().invisible)
                  return;
              const QAccessible::Role role = a->role();
              if (needsName(role))
                  visit(a);
              if (role == QAccessible::List || role == QAccessible::Tree)
                  return;
              for (int i = 0; i < a->childCount() && i < 400; ++i)
                  walk(a->child(i), depth + 1);
          };
    walk(QAccessible::queryAccessibleInterface(root), 0);
}

// "role name" of each control a user reaches, in order: what a screen reader reads.
inline QStringList readOut(QWidget *root)
{
    QStringList lines;
    forEachControl(root, [&](QAccessibleInterface *a) {
        lines.append(QStringLiteral("%1 %2").arg(
            QString::fromLatin1(qAccessibleRoleString(a->role())), spokenName(a)));
    });
    return lines;
}

// "class objectName(value)" of each shown control without a name, joined by blanks.
inline QString unnamed(QWidget *root)
{
    QStringList found;
    forEachControl(root, [&](QAccessibleInterface *a) {
        if (!spokenName(a).isEmpty())
            return;
        const QObject *o = a->object();
        found.append(QStringLiteral("%1 %2(%3)")
                         .arg(o ? QString::fromLatin1(o->metaObject()->className())
                                : QString::fromLatin1(qAccessibleRoleString(a->role())),
                              o ? o->objectName() : QString(), a->text(QAccessible::Value)));
    });
    return found.join(QLatin1Char(' '));
}

} // namespace AccessibleWalk

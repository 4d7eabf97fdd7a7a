// What assistive technology (screen readers) learns of the self-drawn controls: a role and a
// name for each, their value, state and actions, and the cells of the table grid. A control
// without a name of its own (setAccessibleName) takes its caption or hint, or the label beside
// it in its dialog.
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace KivAccessible {

// Installs the interfaces once; every control of the library calls it when it is created.
void install();

// Tells assistive technology what changes in `control` as it changes: the text, caret and
// selection of the edit field, the value of the combo box and the number fields. Called by
// their constructors.
void announceChanges(QWidget *control);

// Whether anyone follows the controls' changes: assistive technology, or an observer.
bool listening();
// Hands a change to assistive technology, and to the observer when one is set.
void tell(QAccessibleEvent *event);
// Sees every change the controls tell (for checks of what they tell); an empty one ends it.
void setObserver(std::function<void(QAccessibleEvent *)> observer);

// A role other than the control's own: a gradient panel that is a tool bar or a status bar.
void setRole(QWidget *widget, QAccessible::Role role);

// The text of the label that names a field in its dialog: a label whose buddy it is, its label in
// a form layout, or the label (or caption panel) just before it in its row, or the title of the
// group box it stands in; empty when none.
QString labelOf(const QWidget *widget);
// The label widget labelOf reads (a QLabel), or null.
QLabel *labelWidgetOf(const QWidget *widget);

} // namespace KivAccessible

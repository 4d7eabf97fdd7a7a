// The plain accessible object of an editor holding a very large document.
#include "PlainEditorAccessible.h"

#include <Qsci/qsciscintilla.h>

PlainEditorAccessible::PlainEditorAccessible(QWidget *Editor)
    : QAccessibleWidget(Editor, QAccessible::EditableText)
{}

QAccessible::State PlainEditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const auto *editor = qobject_cast<const QsciScintilla *>(widget());
    s.readOnly = editor && editor->isReadOnly();
    s.editable = !s.readOnly;
    s.multiLine = true;
    s.focusable = true;
    return s;
}

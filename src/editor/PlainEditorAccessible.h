// What assistive technology sees of an editor holding a very large document: an editable text
// field, without the text interface whose character offsets cost a walk over the whole text.
#pragma once

#include <QAccessibleWidget>

class PlainEditorAccessible : public QAccessibleWidget
{
public:
    explicit PlainEditorAccessible(QWidget *Editor);
    QAccessible::State state() const override;
};

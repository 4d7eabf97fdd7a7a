// The metal look switch over a window's gradient controls.
#include "MetalLook.h"

#include "KivGraphicsButtonEX.h"
#include "KivPanelEX.h"

#include <QWidget>

void ApplyMetalLook(QWidget *control, bool metal)
{
    if (!control)
        return;
    for (QObject *child : control->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Windows of their own (dialogs owned by this one) are not part of its content.
        if (!widget || widget->isWindow())
            continue;
        GradientControl *gradient = qobject_cast<TKivCustomPanelEX *>(widget);
        if (!gradient)
            gradient = qobject_cast<TKivCustomGrahicButtonEX *>(widget);
        if (gradient) {
            if (metal)
                gradient->setGradientLook();
            else
                gradient->setPlainLook();
        }
        ApplyMetalLook(widget, metal);
    }
}

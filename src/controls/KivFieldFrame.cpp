// The frame and background of the entry fields.
#include "KivFieldFrame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

// Both functions fill a QStyleOptionFrame from the field and leave the look to its QStyle.
// Painting takes its line width from KivFieldFrameWidth, so the frame drawn and the width reported
// to callers agree.
int KivFieldFrameWidth(const QWidget *field, FrameBorderStyle border)
{
    if (border == FrameBorderStyle::bsNone)
        return 0;
    QStyleOptionFrame option;
    option.initFrom(field);
    return field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
}

void KivPaintFieldFrame(QPainter &painter, const QWidget *field, FrameBorderStyle border,
                        bool readOnly)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    if (readOnly) {
        option.state |= QStyle::State_ReadOnly;
        // This changes only the option's copy of the palette, and the frameless fill below reads
        // Base back from it.
        option.palette.setColor(QPalette::Base, option.palette.color(QPalette::Window));
    }
    if (border == FrameBorderStyle::bsNone) {
        painter.fillRect(field->rect(), option.palette.color(QPalette::Base));
        return;
    }
    option.lineWidth = KivFieldFrameWidth(field, border);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field);
}

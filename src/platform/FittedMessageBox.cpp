// Widening a message box to its longest line.
#include "FittedMessageBox.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>

void FittedMessageBox::showEvent(QShowEvent *event)
{
    // The standard sizing wraps the text at the box's usual width unless the label asks for
    // more: it asks for its longest line, up to two thirds of the screen.
    if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString &line : text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int limit = screen() ? screen()->availableGeometry().width() * 2 / 3 : widest;
        label->setMinimumWidth(std::min(widest + 2 * label->margin() + 4, limit));
    }
    QMessageBox::showEvent(event);
}

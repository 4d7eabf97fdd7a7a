// The program's conventions on any desktop.
#include "DesktopConventions.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QLocale>
#include <QProxyStyle>
#include <QStyle>

namespace {

// Some styles put icons (a green tick, a red dot) on OK, Cancel and their kin.
class CaptionButtonsStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// A dialog marked fixed-size keeps the size its layout gave it when first shown. Desktops offer
// a maximise button for any window they can resize, so a fixed dialog must say it cannot be.
class FixedDialogs : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow()
                && dialog->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint)
                && dialog->minimumSize() != dialog->maximumSize()) {
                dialog->setFixedSize(dialog->size());
                // Nor may its layout lower the minimum later, when it shows fewer controls.
                if (QLayout *layout = dialog->layout())
                    layout->setSizeConstraint(QLayout::SetNoConstraint);
            }
        }
        return false;
    }
};

} // namespace

void applyDesktopConventions(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (!dynamic_cast<CaptionButtonsStyle *>(QApplication::style()))
        QApplication::setStyle(new CaptionButtonsStyle(QApplication::style()->name()));
    const QString filterName = QStringLiteral("FixedDialogs");
    if (!app.findChild<QObject *>(filterName, Qt::FindDirectChildrenOnly)) {
        auto *filter = new FixedDialogs(&app);
        filter->setObjectName(filterName);
        app.installEventFilter(filter);
    }
}

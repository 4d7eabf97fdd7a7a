// The metal look switch over a window's gradient controls.
#include "MetalLook.h"
#include "KivButtonEX.h"
#include "KivGraphicsButtonEX.h"
#include "KivPanelEX.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

TEST(ApplyMetalLookTest, SwitchesNestedGradientControlsAndLeavesOthers)
{
    QWidget window;
    auto *outer = new TKivPanelEX(&window);
    auto *inner = new TKivPanelEX(outer);
    auto *button = new TKivButtonEX(inner);
    auto *tabs = new QTabWidget(&window);
    // Created without a parent; addTab reparents it into the tab widget, so the graphic button on
    // it sits several levels below the window.
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("一般"));
    auto *graphic = new TKivGraphicsButtonEX(page);
    auto *plain = new QPushButton(QStringLiteral("普通"), &window);
    // A window of its own is not part of this window's content.
    auto *owned = new QDialog(&window);
    // Still a descendant of the window through the dialog, so the walk has to stop at widgets that
    // are windows themselves.
    auto *ownedPanel = new TKivPanelEX(owned);
    Q_UNUSED(plain);

    const QList<GradientControl *> inside{outer, inner, button, graphic};
    // Off comes first because new controls start with the gradient on; switching on alone would
    // prove nothing.
    ApplyMetalLook(&window, false);
    for (GradientControl *c : inside)
        EXPECT_FALSE(c->Gradation()->UseGradation()) << c->metaObject()->className();
    EXPECT_TRUE(ownedPanel->Gradation()->UseGradation());

    ApplyMetalLook(&window, true);
    for (GradientControl *c : inside)
        EXPECT_TRUE(c->Gradation()->UseGradation());
    // A null window must simply be accepted; reaching the end is the check.
    ApplyMetalLook(nullptr, true);
}

} // namespace

// The main window's launcher: built at the first right click from the settings, refreshed on
// command.
#include "Commands.h"
#include "DocumentsWorld.h"
#include "KivLinkedPopMenu.h"
#include "KivTETABMainForm.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>

namespace {

class LauncherTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        root = dir.path() + "/launch";
        writeTestFile(root + "/a.desktop", "[Desktop Entry]\nExec=true\n");
        writeTestFile(root + "/Tools/c.desktop", "[Desktop Entry]\nExec=true\n");
        settings.General->Find("UseSound")->SetValue(true);
        settings.General->Find("ClickSoundFile")->SetValue("/click.wav");
        main = new TFormTabMain();
        main->show();
    }
    void TearDown() override
    {
        delete main;
        DocumentsWorld::TearDown();
    }
    Command *refresh() { return main->actlStandard->find("ActMyShortCutKousin"); }

    QString root;
    TFormMain *main = nullptr;
};

TEST_F(LauncherTest, FirstRightClickBuildsTheMenuFromTheSettings)
{
    TKivLinkedPopMenu *menu = main->KivLinkedPopMenu1;
    refresh()->update();
    EXPECT_FALSE(refresh()->isEnabled());
    // Without a root nothing pops up.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 50),
                            main->mapToGlobal(QPoint(50, 50)));
    QCoreApplication::sendEvent(main, &click);
    EXPECT_TRUE(menu->isEmpty());
    EXPECT_FALSE(menu->isVisible());

    settings.General->Find("ShortCutMenuRoot")->SetValue(root);
    settings.General->Find("ShortCutSize")->SetValue(2);
    EXPECT_TRUE(menu->isEmpty()); // not before the next right click
    QCoreApplication::sendEvent(main, &click);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "a");
    EXPECT_EQ(menu->actions()[1]->text(), "Tools");
    EXPECT_EQ(menu->Images().value(1).size(), QSize(32, 32));

    // Later changes on disk show after "最新の情報に更新".
    writeTestFile(root + "/b.desktop", "[Desktop Entry]\nExec=true\n");
    QCoreApplication::sendEvent(main, &click);
    menu->hide();
    EXPECT_EQ(menu->actions().size(), 2);
    refresh()->update();
    ASSERT_TRUE(refresh()->isEnabled());
    refresh()->trigger();
    EXPECT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(sounds.played, QStringList{"/click.wav"});
}

} // namespace

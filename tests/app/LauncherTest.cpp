// The main window's launcher: built at the first right click from the settings, refreshed on
// command.
#include "AccessibleWalk.h"
#include "CommandList.h"
#include "DocumentsWorld.h"
#include "KivButtonEX.h"
#include "KivComboBox.h"
#include "KivLinkedPopMenu.h"
#include "KivTESCMenuForm.h"
#include "KivTETABMainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QTimer>
#include <functional>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>

namespace {

// Fixture with a main window over a small launcher folder: one entry at the top and one in a
// subfolder. The root is not stored in the settings, so a test starts without a launcher and
// stores the root itself, directly or through the dialog.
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
        // Made after the world and its settings exist, and deleted before they are taken down
        // again.
        main = new TFormTabMain();
        main->show();
    }
    void TearDown() override
    {
        delete main;
        DocumentsWorld::TearDown();
    }
    // Looks the refresh command up by its name. Its enabled state is current only after update(),
    // so the tests call that before they read it.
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
    // sendEvent delivers the event before it returns, so the menu can be checked on the next line
    // without running an event loop.
    QCoreApplication::sendEvent(main, &click);
    EXPECT_TRUE(menu->isEmpty());
    EXPECT_FALSE(menu->isVisible());

    settings.General->Find("ShortCutMenuRoot")->SetValue(root);
    // The stored size is an index: 2 gives images of 32 pixels here, and 1 gives 24 in the dialog
    // test below.
    settings.General->Find("ShortCutSize")->SetValue(2);
    EXPECT_TRUE(menu->isEmpty()); // not before the next right click
    QCoreApplication::sendEvent(main, &click);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "a");
    EXPECT_EQ(menu->actions()[1]->text(), "Tools");
    // value() returns a null pixmap when there is no such image, so a missing one fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(menu->Images().value(1).size(), QSize(32, 32));

    // Later changes on disk show after "最新の情報に更新".
    writeTestFile(root + "/b.desktop", "[Desktop Entry]\nExec=true\n");
    QCoreApplication::sendEvent(main, &click);
    menu->hide();
    // The menu is already built, so this right click shows it as it was, without b.desktop.
    EXPECT_EQ(menu->actions().size(), 2);
    refresh()->update();
    ASSERT_TRUE(refresh()->isEnabled());
    refresh()->trigger();
    EXPECT_EQ(menu->actions().size(), 3);
    // One sound in all, although the window was right-clicked three times.
    EXPECT_EQ(sounds.played, QStringList{"/click.wav"});
}

TEST_F(LauncherTest, SettingsDialogEnablesUpdateOnlyForARealChangeAndKeepsTheUncheckedFolder)
{
    const QString other = dir.path() + "/other";
    // The folder has to exist, since picking an absent one leaves the update button disabled.
    QDir().mkpath(other);
    TFormShortcutMenuSetting dialog;
    dialog.SetRoot(root);
    dialog.SetSize(0);
    // Queues the folder dialog's answer before the handler asks for it; an empty answer stands for
    // cancelling.
    auto pick = [&](const QString &folder) {
        dialogs.folderAnswers.push_back(folder);
        dialog.SpeedButton2Click();
    };
    // Emits the change signal by hand, so the dialog's reaction to a chosen size runs here.
    auto size = [&](int index) {
        dialog.KivCombo1->SetItemIndex(index);
        emit dialog.KivCombo1->OnChange();
    };
    // toggle() changes the box without emitting clicked, so the click handler is called as well.
    auto toggle = [&] {
        dialog.CheckBox1->toggle();
        dialog.CheckBox1Click();
    };
    // The steps build on each other and cannot be reordered. The size goes from 0 to 2 and back,
    // so the button turns off again; later the folder stays at "other" while the box is unchecked,
    // which is what checking it again brings back.
    const struct
    {
        const char *step;
        std::function<void()> action;
        bool enabled;
        QString folder;
    } steps[] = {
        {"as stored", [] {}, false, root},
        {"another size alone", [&] { size(2); }, true, root},
        {"the same size again", [&] { size(0); }, false, root},
        {"the same folder again", [&] { pick(root); }, false, root},
        {"a folder that does not exist", [&] { pick(dir.path() + "/absent"); }, false,
         dir.path() + "/absent"},
        {"another existing folder", [&] { pick(other); }, true, other},
        {"unchecked: empty is a change", toggle, true, ""},
        {"checked again: the folder comes back", toggle, true, other},
        {"picking cancelled", [&] { pick(""); }, true, other},
    };
    for (const auto &s : steps) {
        s.action();
        EXPECT_EQ(dialog.KivButtonUpdate->isEnabled(), s.enabled) << s.step;
        EXPECT_EQ(dialog.FolderText(), s.folder) << s.step;
        // The dialog is never shown, so isVisible() would be false throughout; isVisibleTo() tells
        // whether the panel would appear with it.
        EXPECT_EQ(dialog.KivPanelEX3->isVisibleTo(&dialog), dialog.CheckBox1->isChecked())
            << s.step;
    }
    EXPECT_EQ(dialog.SavedFolder, other);
    EXPECT_FALSE(dialog.Accepted);
    dialog.KivButtonUpdateClick();
    EXPECT_TRUE(dialog.Accepted);
    EXPECT_EQ(dialog.RootFolder, other);

    // Without a stored root the box starts unchecked and checking it alone changes nothing.
    TFormShortcutMenuSetting empty;
    empty.SetRoot("");
    empty.SetSize(1);
    EXPECT_FALSE(empty.CheckBox1->isChecked());
    EXPECT_FALSE(empty.KivPanelEX3->isVisibleTo(&empty));
    // Measured while the panel is hidden, to compare the growth with the panel's own height plus
    // one spacing.
    const int unticked = empty.height();
    empty.CheckBox1->toggle();
    empty.CheckBox1Click();
    // As high as what it shows: the settings add their own height, and no more.
    EXPECT_EQ(empty.height(),
              unticked + empty.KivPanelEX3->sizeHint().height() + empty.layout()->spacing());
    // Checked but without a folder the root is still empty, which equals what was stored.
    EXPECT_FALSE(empty.KivButtonUpdate->isEnabled());
}

TEST_F(LauncherTest, AcceptedSettingsAreWrittenAndTheMenuFollowsAtOnce)
{
    // Answers the dialog the command shows: `answer` runs on it, then "更新".
    auto runSettings = [&](std::function<void(TFormShortcutMenuSetting *)> answer) {
        // trigger() below returns only when the modal dialog has closed, so the answer is
        // scheduled beforehand and runs inside the dialog's own event loop. If another window or
        // none is active, the assertion leaves just this lambda, not the test.
        QTimer::singleShot(0, [answer] {
            auto *dialog
                = qobject_cast<TFormShortcutMenuSetting *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
            dialog->KivButtonUpdateClick();
        });
        main->actlStandard->find("ActMyShortCutSetting")->trigger();
    };
    // With no stored root the box starts unchecked, so it is checked before a folder is picked.
    runSettings([&](TFormShortcutMenuSetting *d) {
        d->CheckBox1->toggle();
        d->CheckBox1Click();
        dialogs.folderAnswers.push_back(root);
        d->SpeedButton2Click();
        d->KivCombo1->SetItemIndex(1);
    });
    EXPECT_EQ(settings.generalString("ShortCutMenuRoot"), root);
    EXPECT_EQ(settings.generalInt("ShortCutSize"), 1);
    // Read back from the file itself: accepting writes the settings at once, not just at exit.
    const QString written = dir.readSjis("MivoEditor.ini");
    EXPECT_TRUE(written.contains("ShortCutMenuRoot=" + root)) << written.toStdString();
    EXPECT_TRUE(written.contains("ShortCutSize=1"));
    // No right click has happened in this test, so the menu was filled by accepting the dialog.
    EXPECT_EQ(main->KivLinkedPopMenu1->actions().size(), 2);
    EXPECT_EQ(main->KivLinkedPopMenu1->Images().value(1).size(), QSize(24, 24));

    // Unchecking the box and accepting stores an empty root, which empties the menu.
    runSettings([](TFormShortcutMenuSetting *d) {
        d->CheckBox1->toggle();
        d->CheckBox1Click();
    });
    EXPECT_EQ(settings.generalString("ShortCutMenuRoot"), "");
    EXPECT_TRUE(main->KivLinkedPopMenu1->isEmpty());
    // One sound for each of the two runs of the command.
    EXPECT_EQ(sounds.played, QStringList({"/click.wav", "/click.wav"}));
}

TEST_F(LauncherTest, EveryControlOfTheSettingsHasAName)
{
    TFormShortcutMenuSetting dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(AccessibleWalk::unnamed(&dialog).toStdString(), "");
}

} // namespace

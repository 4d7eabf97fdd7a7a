// The recent-files list and the window placement memory.
#include "IniFile.h"
#include "KivFormInfo.h"
#include "KivMRUManager.h"
#include "TestDoubles.h"

#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The menu's texts from top to bottom, a separator as "-", so that entries and their order can be
// compared at once.
QStringList captions(QMenu &menu)
{
    QStringList out;
    for (QAction *a : menu.actions())
        out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(RecentFilesTest, KeepsTheMostRecentFirstWithinMaxSize)
{
    TempSettingsDir dir;
    TKivMRUManager mru;
    QMenu parent, menu;
    // As a submenu it has an entry in the parent; that entry is what gets disabled when the list
    // is empty.
    parent.addMenu(&menu);
    mru.SetParentMenuItem(&menu);
    mru.AddFile("/a.txt"); // not active: ignored
    EXPECT_TRUE(mru.Files().isEmpty());
    mru.SetActive(true);
    mru.SetMaxSize(3);
    // Four names and a blank one for three places: the blank is skipped and the oldest, "/a.txt",
    // drops out.
    for (const char *f : {"/a.txt", "/b.txt", "  ", "/c.txt", "/d.txt"})
        mru.AddFile(f);
    EXPECT_EQ(mru.Files(), QStringList({"/d.txt", "/c.txt", "/b.txt"}));
    // Names are compared without regard to case: the entry moves to the front with its new
    // spelling and the list does not grow.
    mru.AddFile("/B.TXT");
    EXPECT_EQ(mru.Files(), QStringList({"/B.TXT", "/d.txt", "/c.txt"}));
    EXPECT_EQ(captions(menu),
              QStringList({"/B.TXT", "/d.txt", "/c.txt", "-", QStringLiteral("履歴のクリア")}));
    EXPECT_TRUE(menu.menuAction()->isEnabled());

    // Picking the first entry reports it and leaves the order; a later one moves up.
    QSignalSpy picked(&mru, &TKivMRUManager::Selected);
    menu.actions()[0]->trigger();
    EXPECT_EQ(mru.Files().first(), "/B.TXT");
    // Index 2 is "/c.txt", as the first pick left the order alone.
    menu.actions()[2]->trigger();
    EXPECT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.last().at(1).toString(), "/c.txt");
    EXPECT_EQ(mru.Files().first(), "/c.txt");

    // Clearing empties the menu and disables it; nothing is written until the end.
    menu.actions().last()->trigger();
    EXPECT_TRUE(mru.Files().isEmpty());
    EXPECT_FALSE(menu.menuAction()->isEnabled());
}

TEST(RecentFilesTest, NamesEnterAsAbsolutePaths)
{
    TempSettingsDir dir;
    TKivMRUManager mru;
    mru.SetActive(true);
    // The current folder belongs to the whole process, so it is put back before the checks.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    mru.AddFile("sample.c");
    // "sub" is not created; the ".." is resolved in the text of the path.
    mru.AddFile("sub/../other.c");
    QDir::setCurrent(previous);
    // The temporary folder may be a symbolic link, while the current folder is reported with links
    // resolved.
    const QString base = QDir(QDir::tempPath()).canonicalPath();
    EXPECT_EQ(mru.Files(), QStringList({base + "/other.c", base + "/sample.c"}));
}

TEST(RecentFilesTest, ReadsOnlyTheEntriesWithinItsSizeInTheirOrder)
{
    TempSettingsDir dir;
    // Stored out of order to show that the number decides. With 30 places the numbers end at 29,
    // so 40 is left out, and "MRU_01" is not taken for entry 1.
    dir.writeSjis("MivoEditor.ini",
                  "[MRU]\r\nMRU_40=/beyond.txt\r\nMRU_1=/b.txt\r\nMRU_01=/x.txt\r\n"
                  "MRU_0=/a.txt\r\n");
    TKivMRUManager mru;
    // Comes before SetActive(), which reads the list, so that the size is known by then.
    mru.SetMaxSize(30);
    mru.SetActive(true);
    EXPECT_EQ(mru.Files(), QStringList({"/a.txt", "/b.txt"}));
}

TEST(RecentFilesTest, StoredInTheSettingsFile)
{
    TempSettingsDir dir;
    {
        // The list is written when the manager is destroyed, hence the inner block.
        TKivMRUManager mru;
        mru.SetActive(true);
        for (int i = 0; i < 12; ++i)
            mru.AddFile(QStringLiteral("/f%1 & co.txt").arg(i));
    }
    IniFile ini(dir.file("MivoEditor.ini"));
    // Twelve were added and ten kept, the default size, so "/f11" comes first and the two oldest
    // are gone.
    EXPECT_EQ(ini.readSection("MRU").size(), 10);
    EXPECT_EQ(ini.readString("MRU", "MRU_0", ""), "/f11 & co.txt");
    TKivMRUManager again;
    again.SetActive(true);
    // Takes effect on the reload: five of the ten stored entries are read, from the most recent
    // on.
    again.SetMaxSize(5);
    again.ReloadList();
    EXPECT_EQ(again.Files().size(), 5);
    EXPECT_EQ(again.Files().first(), "/f11 & co.txt");
    // Turning the list off empties it, and the end of the program erases the section.
    again.SetActive(false);
    EXPECT_TRUE(again.Files().isEmpty());
}

TEST(RecentFilesTest, MaxSizeZeroKeepsNothing)
{
    TempSettingsDir dir;
    TKivMRUManager mru;
    QMenu parent, menu;
    parent.addMenu(&menu);
    mru.SetParentMenuItem(&menu);
    mru.SetActive(true);
    mru.SetMaxSize(0);
    mru.AddFile("/a.txt");
    EXPECT_TRUE(mru.Files().isEmpty());
    // An empty list disables the submenu here as it does after clearing.
    EXPECT_FALSE(menu.menuAction()->isEnabled());
}

TEST(WindowPlacementTest, NormalBoundsAndMaximizedStateComeBack)
{
    TempSettingsDir dir;
    {
        QWidget w;
        // The object name is also the name of the section in the settings file, so all three
        // windows share one record.
        w.setObjectName("FormTest");
        auto *info = new TKivFormInfo(&w);
        info->SetActive(true); // first run: nothing to apply
        w.setGeometry(40, 50, 320, 200);
        w.show();
    }
    IniFile ini(dir.file("MivoEditor.ini"));
    // The placement is written as the window goes away, at the end of the block above. The keys
    // appear in the order they are written.
    EXPECT_EQ(ini.readSection("FormTest"),
              QStringList({"Working", "State", "Top", "Left", "Height", "Width"}));
    EXPECT_EQ(ini.readInteger("FormTest", "Width", 0), 320);
    {
        QWidget w;
        w.setObjectName("FormTest");
        auto *info = new TKivFormInfo(&w);
        info->SetActive(true);
        EXPECT_EQ(w.size(), QSize(320, 200));
        w.showMaximized();
    }
    // For a maximized window the bounds are not stored, and those of the earlier run are removed
    // from the section.
    EXPECT_EQ(ini.readSection("FormTest"), QStringList({"Working", "State"}));
    EXPECT_EQ(ini.readInteger("FormTest", "State", 0), 2);

    // "Working" set to 0 by hand: nothing is restored; the section is written again with 1.
    ini.writeInteger("FormTest", "Working", 0);
    {
        QWidget w;
        w.setObjectName("FormTest");
        auto *info = new TKivFormInfo(&w);
        info->SetActive(true);
        // The section still says maximized, from the block before; "Working" at 0 keeps it from
        // being applied.
        EXPECT_FALSE(w.isMaximized());
    }
    EXPECT_EQ(ini.readInteger("FormTest", "Working", 0), 1);
}

// Stored placements are fitted to the screens there are: kept while at least 100 pixels of the
// title bar are on a screen and the size fits; otherwise no larger than the screen (with room
// for the title bar) and wholly on it. The 800x500 screen is a 1600x1000 one at a scale factor
// of 2.
TEST(WindowPlacementTest, StoredPlacementsAreFittedToTheScreens)
{
    const QRect one(0, 0, 1600, 1000);
    const QRect second(1600, 0, 1280, 1024);
    const QRect scaled(0, 0, 800, 500);
    struct Case
    {
        const char *name;
        qint64 left, top, width, height;
        QList<QRect> screens;
        QRect fitted;
    };
    const Case cases[] = {
        {"fits", 100, 100, 800, 600, {one}, {100, 100, 800, 600}},
        {"partly off, title shown", 1450, 900, 800, 600, {one}, {1450, 900, 800, 600}},
        {"huge", 100, 100, INT_MAX, INT_MAX, {one}, {0, 0, 1600, 970}}, // room for the title
        {"far off", -50000, -50000, 800, 600, {one}, {0, 0, 800, 600}},
        {"too little title", 1550, 100, 800, 600, {one}, {800, 100, 800, 600}},
        {"below the screen", 100, 990, 800, 600, {one}, {100, 370, 800, 600}},
        {"title above the screen", 100, -10, 800, 600, {one}, {100, 0, 800, 600}},
        {"on the second screen", 1700, 50, 1000, 900, {one, second}, {1700, 50, 1000, 900}},
        {"across both", 1200, 50, 1000, 900, {one, second}, {1200, 50, 1000, 900}},
        {"second screen gone", 1700, 50, 1000, 900, {one}, {600, 50, 1000, 900}},
        {"larger than the scaled screen", 40, 30, 1500, 900, {scaled}, {0, 0, 800, 470}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TKivFormInfo::FitToScreens(c.left, c.top, c.width, c.height, c.screens), c.fitted)
            << c.name;
}

// A placement no screen can show comes back on the screen, and what is written back is what
// the window then had.
TEST(WindowPlacementTest, AnImpossiblePlacementIsNotRestoredAsItWas)
{
    TempSettingsDir dir;
    dir.writeSjis("MivoEditor.ini", "[FormTest]\r\nWorking=1\r\nState=0\r\nTop=-50000\r\n"
                                    "Left=-50000\r\nHeight=2147483647\r\nWidth=2147483647\r\n");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QWidget w;
        w.setObjectName("FormTest");
        auto *info = new TKivFormInfo(&w);
        info->SetActive(true);
        w.show();
        EXPECT_LE(w.width(), screen.width());
        EXPECT_LE(w.height(), screen.height());
        EXPECT_TRUE(screen.contains(w.pos())) << w.x() << "," << w.y();
    }
    IniFile ini(dir.file("MivoEditor.ini"));
    EXPECT_LE(ini.readInteger("FormTest", "Width", 0), screen.width());
    EXPECT_GE(ini.readInteger("FormTest", "Left", 0), screen.left());
}

} // namespace

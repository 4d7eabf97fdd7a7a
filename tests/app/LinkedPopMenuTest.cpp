// The launcher menu over a folder tree of desktop entries.
#include "KivLinkedPopMenu.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Captions in menu order, a submenu as its caption with its items in parentheses.
QString describe(const QMenu *menu)
{
    // Recurses into submenus, so a whole tree compares as one line: Tools holding c and a folder
    // Deep with f reads "Tools(c, Deep(f))", and an empty submenu reads "old()".
    QStringList parts;
    for (QAction *a : menu->actions())
        parts.append(a->menu() ? a->text() + '(' + describe(a->menu()) + ')' : a->text());
    return parts.join(", ");
}

// Fixture with a folder tree on disk that holds the awkward cases: other extensions, hidden and
// read-only folders, an empty folder, and links to a folder, to a parent and to nothing.
class LinkedPopMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path() + "/root";
        // The ampersand in "z&z" marks a shortcut letter in Qt menu texts, so the expected
        // captions have it doubled.
        for (const char *name :
             {"a.desktop", "b.txt", "X.DESKTOP", "Tools/c.desktop", ".hidden/d.desktop",
              "ro/e.desktop", "old.files/", "z&z.desktop", "Tools/Deep/f.desktop"})
            entry(name);
        // "link" leads to a sibling folder and is listed like one. "loop" leads back to the root,
        // and following it would never end. "broken" has no target but still appears as an entry.
        QFile::link(root + "/Tools", root + "/link");
        QFile::link(root, root + "/Tools/loop");
        QFile::link(root + "/gone.desktop", root + "/broken.desktop");
        // Only the write permission is taken away; the folder can still be entered and listed, so
        // its absence from the menu is due to being read-only.
        QFile::setPermissions(root + "/ro", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser
                                                | QFile::ExeUser);
    }
    void TearDown() override
    {
        // Gives the write permission back, without which the entry inside could not be deleted
        // along with the temporary folder.
        QFile::setPermissions(root + "/ro", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A name ending in a slash makes an empty folder; any other name makes a file, replacing one
    // that exists.
    void entry(const QString &name, const QByteArray &body = "[Desktop Entry]\nExec=true\n")
    {
        if (name.endsWith('/'))
            QDir().mkpath(root + '/' + name);
        else
            writeTestFile(root + '/' + name, body);
    }

    TempSettingsDir dir;
    QString root;
    ScriptedUserPrompts prompts;
    RecordingSoundPlayer sounds;
};

TEST_F(LinkedPopMenuTest, EntriesComeFirstThenFoldersAndHiddenOrReadOnlyFoldersAreLeftOut)
{
    TKivLinkedPopMenu menu;
    EXPECT_EQ(menu.FilterExt(), ".desktop");
    menu.SetRootFolder(root);
    EXPECT_EQ(menu.RootFolder(), root + '/');
    // Capitals in the extension do not match; the link back to the root is not followed.
    EXPECT_EQ(describe(&menu), "a, broken, z&&z, link(c, Deep(f)), old(), Tools(c, Deep(f))");
    // The caption drops folder and extension, while the status tip keeps the full path.
    QAction *a = menu.actions().first();
    EXPECT_EQ(a->statusTip(), root + "/a.desktop");

    // New entries appear only when the menu is built again.
    entry("Tools/new.desktop");
    EXPECT_EQ(describe(&menu), "a, broken, z&&z, link(c, Deep(f)), old(), Tools(c, Deep(f))");
    menu.Rebuild();
    EXPECT_EQ(describe(&menu),
              "a, broken, z&&z, link(c, new, Deep(f)), old(), Tools(c, new, Deep(f))");

    // The filter is kept in lower case and takes effect at the next Rebuild(). Folders without a
    // match stay as empty submenus.
    menu.SetFilterExt(".TXT");
    EXPECT_EQ(menu.FilterExt(), ".txt");
    menu.Rebuild();
    EXPECT_EQ(describe(&menu), "b, link(Deep()), old(), Tools(Deep())");

    // Setting the root rebuilds by itself, so an absent folder empties the menu without Rebuild().
    menu.SetRootFolder(root + "/absent");
    EXPECT_TRUE(menu.isEmpty());
    menu.SetRootFolder("");
    EXPECT_EQ(menu.RootFolder(), "");
    EXPECT_TRUE(menu.isEmpty());
}

TEST_F(LinkedPopMenuTest, ImagesTakeTheChosenSize)
{
    entry("icon.png", QByteArray());
    // At 48 pixels the picture matches none of the three sizes, so every image has to be scaled.
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.save(root + "/icon.png");
    entry("a.desktop", "[Desktop Entry]\nExec=true\nIcon=" + (root + "/icon.png").toUtf8() + '\n');
    TKivLinkedPopMenu menu;
    menu.SetRootFolder(root);
    for (const auto &[size, pixels] : {std::pair{TKivImgSize::isLarge, 32},
                                       {TKivImgSize::isMidium, 24},
                                       {TKivImgSize::isSmall, 16}}) {
        menu.SetImageSize(size);
        // Keeps the loop below from passing on an empty list.
        ASSERT_GE(menu.Images().size(), 2);
        for (const QPixmap &image : menu.Images())
            EXPECT_EQ(image.size(), QSize(pixels, pixels));
        // The style has to report the same size, since the menu lays out its icons by this metric.
        EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), pixels);
        EXPECT_FALSE(menu.actions().first()->icon().isNull());
        // The menu was built again once at the new size, not left with the old images.
        EXPECT_EQ(describe(&menu), "a, broken, z&&z, link(c, Deep(f)), old(), Tools(c, Deep(f))");
    }
}

TEST_F(LinkedPopMenuTest, ChoosingAnItemStartsItsEntryOrSaysItCannot)
{
    // No files are handed over, so "%F" disappears and "--go" is the only argument left.
    entry("a.desktop", "[Desktop Entry]\nExec=true --go %F\n");
    entry("b.desktop", "[Desktop Entry]\nName=no exec\n");
    RecordingShell shell;
    TKivLinkedPopMenu menu;
    menu.SetRootFolder(root);
    // Searches the top level only and gives null when no caption matches.
    auto item = [&](const QString &caption) {
        for (QAction *a : menu.actions())
            if (a->text() == caption)
                return a;
        return static_cast<QAction *>(nullptr);
    };
    item("a")->trigger();
    ASSERT_EQ(shell.started.size(), 1);
    // The first element is the program itself, whose full path may vary, so only the arguments are
    // compared.
    EXPECT_EQ(shell.started[0].mid(1), QStringList{"--go"});
    EXPECT_TRUE(prompts.shown.isEmpty());

    // Two ways to fail: "b" exists but has no Exec line, "broken" is a link without a target. Both
    // name the entry's path in the message.
    for (const QString &caption : {QString("b"), QString("broken")}) {
        menu.ExecuteItem(item(caption));
        ASSERT_FALSE(prompts.shown.isEmpty());
        EXPECT_EQ(prompts.shown.last().text,
                  "Error: Can not Execute " + root + '/' + caption + ".desktop");
    }
    // Still the one start from before: the failed entries never reached the shell.
    EXPECT_EQ(shell.started.size(), 1);
}

} // namespace

// The desktop's recently-used list gets the files with this application's metadata, keeps every
// other program's entries, and is left alone when it is no list or is turned off.
#include "DesktopRecentFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A list as GLib writes it: one file that a GTK program opened.
const char kGtkList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/u/%E6%97%A5%E6%9C%AC.txt" added="2026-01-02T03:04:05.678901Z" modified="2026-01-02T03:04:05.678901Z" visited="2026-01-02T03:04:05.678901Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups>
          <bookmark:group>gedit</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-01-02T03:04:05.678901Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

struct Entry
{
    QString href;
    QString mime;
    QStringList applications; // "name exec count"
};

// Reads the list back independently of the code under test. Elements or attributes that are
// missing come out as empty strings, so they show up in the comparisons of the callers. The checks
// inside are EXPECT because ASSERT cannot be used in a function that returns a value.
QList<Entry> entries(const QByteArray &xbel)
{
    QDomDocument doc;
    // Namespace processing is off, so the tags keep their prefixes and are found below under names
    // such as "mime:mime-type".
    EXPECT_TRUE(doc.setContent(xbel, false));
    QList<Entry> result;
    for (QDomElement b = doc.documentElement().firstChildElement("bookmark"); !b.isNull();
         b = b.nextSiblingElement("bookmark")) {
        const QDomElement metadata = b.firstChildElement("info").firstChildElement("metadata");
        Entry e{b.attribute("href"),
                metadata.firstChildElement("mime:mime-type").attribute("type"),
                {}};
        for (QDomElement a = metadata.firstChildElement("bookmark:applications")
                                 .firstChildElement("bookmark:application");
             !a.isNull(); a = a.nextSiblingElement("bookmark:application"))
            e.applications.append(a.attribute("name") + ' ' + a.attribute("exec") + ' '
                                  + a.attribute("count"));
        // The time stamps are checked here for all bookmarks, those of other programs included.
        EXPECT_FALSE(b.attribute("added").isEmpty());
        EXPECT_TRUE(b.attribute("modified").endsWith('Z')) << b.attribute("modified").toStdString();
        result.append(e);
    }
    return result;
}

// A file that cannot be opened reads as empty, which then fails in the caller's comparison or
// parse.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points XDG_DATA_HOME into a folder of the test's own.
struct DataHome
{
    // The old value is saved before the body overwrites it, and dir already exists by then because
    // members are built before the body runs. The destructor resets the variable first; the folder
    // is deleted afterwards, with the members.
    DataHome()
        : old(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("share")));
    }
    ~DataHome() { qputenv("XDG_DATA_HOME", old); }
    QTemporaryDir dir;
    QByteArray old;
};

// Ends in a space so that a test can append the expected count: kOurs + "2" is the whole text of
// an application opened twice.
const QString kOurs = QStringLiteral("MivoEditor 'MivoEditor %f' ");

} // namespace

TEST(DesktopRecentFilesTest, FilesOpenedTogetherGoIntoANewPrivateListInOneWrite)
{
    // Has to come before any call that asks for the list's path, since that path follows the
    // variable. The share folder does not exist yet, so writing the list must create it.
    DataHome home;
    const QString list = home.dir.filePath("share/recently-used.xbel");
    EXPECT_EQ(DesktopRecentFiles::listPath(), list);
    const QString spaced = home.dir.filePath("a b/メモ 1.txt");
    DesktopRecentFiles::add(spaced);
    DesktopRecentFiles::add(home.dir.filePath("x.cpp"));
    // The same file again in one batch: it must raise the count of the first entry to 2 and not
    // add a third bookmark.
    DesktopRecentFiles::add(spaced);
    EXPECT_FALSE(QFile::exists(list)) << "the list is written once, for all of them";
    DesktopRecentFiles::flush();

    const QList<Entry> e = entries(readAll(list));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(QUrl(e[0].href).toLocalFile(), spaced);
    // The space and the Japanese letters must be percent-encoded in the file, while decoding gives
    // the path back unchanged.
    EXPECT_TRUE(e[0].href.startsWith("file:///") && !e[0].href.contains(' '))
        << e[0].href.toStdString();
    EXPECT_EQ(e[0].mime, "text/plain");
    EXPECT_EQ(e[0].applications, QStringList({kOurs + "2"}));
    EXPECT_EQ(e[1].mime, "text/x-c++src");
    EXPECT_EQ(e[1].applications, QStringList({kOurs + "1"}));
    // Private means readable and writable by the owner alone. Qt reports the rights of the owner
    // and of the current user separately, and here they are the same person, hence four flags.
    EXPECT_EQ(QFile::permissions(list),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST(DesktopRecentFilesTest, OtherProgramsEntriesStay)
{
    // A fixed time makes the written stamps predictable: .010 seconds must appear as .010000, the
    // six digits that the existing entries use.
    const QDateTime now = QDateTime::fromString("2026-05-06T07:08:09.010Z", Qt::ISODateWithMs);
    // The GTK program's file opened here too, and a file of our own.
    QByteArray xbel
        = DesktopRecentFiles::withFile(kGtkList, QStringLiteral("/home/u/日本.txt"), "x", now);
    // Takes the result of the first call as its input, so the entry merged there must survive a
    // second rewrite.
    xbel = DesktopRecentFiles::withFile(xbel, QStringLiteral("/home/u/b.txt"), "text/plain", now);
    const QList<Entry> e = entries(xbel);
    // Two, not three: the href %E6%97%A5%E6%9C%AC.txt decodes to 日本.txt, so the first call has to
    // recognise the existing bookmark and join it. The "x" passed as its type must then be
    // ignored.
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].mime, "text/plain") << "the type already given stays";
    EXPECT_EQ(e[0].applications, QStringList({"gedit 'gedit %u' 3", kOurs + "1"}));
    EXPECT_TRUE(xbel.contains("<bookmark:group>gedit</bookmark:group>"));
    EXPECT_TRUE(xbel.contains(R"(added="2026-01-02T03:04:05.678901Z")"));
    EXPECT_TRUE(xbel.contains(R"(modified="2026-05-06T07:08:09.010000Z")"));
    EXPECT_EQ(QUrl(e[1].href).toLocalFile(), "/home/u/b.txt");
}

// A list that cannot be read as one, and a list turned off by a link to /dev/null, are left as
// they are.
TEST(DesktopRecentFilesTest, WhatIsNoListIsLeftAlone)
{
    DataHome home;
    // The folder is made by hand because the test itself writes the list before the code under
    // test does.
    QDir().mkpath(home.dir.filePath("share"));
    const QString list = DesktopRecentFiles::listPath();
    const QByteArray broken = "<xbel version=\"1.0\"><bookmark href=";
    {
        // The inner scope closes the file, so the bytes are on disk before flush() reads them.
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(broken);
    }
    DesktopRecentFiles::add("/tmp/a.txt");
    DesktopRecentFiles::flush();
    EXPECT_EQ(readAll(list), broken);
    // Well-formed XML with another root is refused as well; the empty result tells the caller to
    // write nothing.
    EXPECT_TRUE(DesktopRecentFiles::withFile("<html/>", "/a", "text/plain", {}).isEmpty());

    // The link cannot be made while a file of that name exists.
    QFile::remove(list);
    ASSERT_TRUE(QFile::link("/dev/null", list));
    DesktopRecentFiles::add("/tmp/a.txt");
    DesktopRecentFiles::flush();
    // Replacing the list by renaming a new file over it would turn the link into an ordinary file,
    // and the target would then be empty.
    EXPECT_EQ(QFileInfo(list).symLinkTarget(), "/dev/null");
}

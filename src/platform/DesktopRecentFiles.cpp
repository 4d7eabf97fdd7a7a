// Adding files to the desktop's recently-used list, in the XBEL form with the desktop bookmark
// metadata that GLib's and KDE's readers expect.
#include "DesktopRecentFiles.h"

#include "CarefulSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace DesktopRecentFiles {
namespace {

const QString kBookmarkNs
    = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kOwner = QStringLiteral("http://freedesktop.org");

// Absolute paths waiting for flush(). This list and the flag below have no lock, so add() and
// flush() must be called on the same thread.
QStringList g_pending;
// Set while a timer for flush() is outstanding, so that further calls of add() do not start
// another.
bool g_flushQueued = false;

QString timestamp(const QDateTime &time)
{
    // The clock gives milliseconds and the quoted zeros fill them up to six digits, as in
    // 2024-01-02T03:04:05.678000Z. The Z is literal too, so the time must be converted to UTC
    // first.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"));
}

// The first child element of that name, made when there is none.
QDomElement child(QDomDocument &doc, QDomElement &parent, const QString &name,
                  const QString &attribute = QString(), const QString &value = QString())
{
    // With an attribute given, elements of that name with another value are passed over and left
    // alone. This is how the entries of other owners and applications survive.
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        if (attribute.isEmpty() || e.attribute(attribute) == value)
            return e;
    QDomElement e = doc.createElement(name);
    if (!attribute.isEmpty())
        e.setAttribute(attribute, value);
    // createElement only makes the element; until it is appended it is no part of the tree and
    // would not be written.
    parent.appendChild(e);
    return e;
}

// The command as GLib keeps it: quoted for the shell.
QString quotedExec()
{
    return QLatin1Char('\'') + QLatin1String(kExec) + QLatin1Char('\'');
}

// Attributes in a fixed order (those GLib writes first, in its order, then the rest by name), so
// that the same list is always written the same way.
QStringList orderedAttributes(const QDomElement &element)
{
    static const QStringList first
        = {"version", "xmlns:bookmark", "xmlns:mime", "href",  "added", "modified",
           "visited", "name",           "exec",       "owner", "type"};
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const qsizetype ia = first.indexOf(a), ib = first.indexOf(b);
        // Names missing from the list have index -1. A listed name goes before an unlisted one,
        // and two listed names go by position: href, added, then an unlisted name. Two unlisted
        // names have equal indexes and fall through to the comparison by name.
        if (ia != ib)
            return ia >= 0 && (ib < 0 || ia < ib);
        return a < b;
    });
    return names;
}

// Writes the children of the node, not the node itself, and calls itself for each element. Called
// with the document, it therefore writes the root element and whatever stands beside it.
void write(QXmlStreamWriter &out, const QDomNode &node)
{
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            out.writeStartElement(e.tagName());
            for (const QString &name : orderedAttributes(e))
                out.writeAttribute(name, e.attribute(name));
            write(out, e);
            out.writeEndElement();
        } else if (n.isCDATASection()) {
            // QDom counts a CDATA section as text as well, so this test must come before the one
            // for text, or the section would be written as escaped characters.
            out.writeCDATA(n.toCDATASection().data());
        } else if (n.isText()) {
            out.writeCharacters(n.toText().data());
        } else if (n.isComment()) {
            out.writeComment(n.toComment().data());
        } else if (n.isProcessingInstruction() && n.nodeName() != QLatin1String("xml")) {
            // The XML declaration, which QDom also holds as a processing instruction, is excluded
            // above because writeStartDocument() has already written one.
            out.writeProcessingInstruction(n.nodeName(), n.toProcessingInstruction().data());
        }
    }
}

// Said once a session: a list that cannot be read is left alone.
void warnOnce(const QString &what)
{
    // One flag serves all messages: after the first of them, a different one is not printed
    // either.
    static bool warned = false;
    if (!warned)
        std::fprintf(stderr, "MivoEditor: %s\n", what.toLocal8Bit().constData());
    warned = true;
}

} // namespace

QString listPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(base).filePath(QStringLiteral("recently-used.xbel"));
}

// Works on its arguments alone and touches no file. flush() passes the result of one call into the
// next to add several files.
QByteArray withFile(const QByteArray &xbel, const QString &fileName, const QString &mimeType,
                    const QDateTime &now)
{
    // The list is parsed without namespace processing, so a prefix stays part of the name and
    // child() can look up bookmark:applications as a plain tag name.
    QDomDocument doc;
    if (xbel.trimmed().isEmpty()) {
        QDomElement root = doc.createElement(QStringLiteral("xbel"));
        root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        doc.appendChild(root);
    } else if (!doc.setContent(xbel, false)
               || doc.documentElement().tagName() != QLatin1String("xbel")) {
        // Malformed XML or another root element. The empty result tells flush() to write nothing.
        return QByteArray();
    }
    QDomElement root = doc.documentElement();
    // The elements added below use both prefixes, which must be declared for the list to be valid.
    // Declarations already there are kept.
    if (!root.hasAttribute(QStringLiteral("xmlns:bookmark")))
        root.setAttribute(QStringLiteral("xmlns:bookmark"), kBookmarkNs);
    if (!root.hasAttribute(QStringLiteral("xmlns:mime")))
        root.setAttribute(QStringLiteral("xmlns:mime"), kMimeNs);

    const QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    const QString stamp = timestamp(now);
    QDomElement bookmark;
    // Addresses are compared as QUrl and not as text, so an entry written with ü and one written
    // with %C3%BC count as the same file and no second entry is made.
    for (QDomElement e = root.firstChildElement(QStringLiteral("bookmark")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("bookmark")))
        if (QUrl(e.attribute(QStringLiteral("href"))) == url) {
            bookmark = e;
            break;
        }
    if (bookmark.isNull()) {
        bookmark = doc.createElement(QStringLiteral("bookmark"));
        // toEncoded() yields ASCII with everything else percent-encoded, so the Latin-1 conversion
        // loses nothing.
        bookmark.setAttribute(QStringLiteral("href"), QString::fromLatin1(url.toEncoded()));
        // Set for a new entry alone; a known file keeps the time it was first added.
        bookmark.setAttribute(QStringLiteral("added"), stamp);
        root.appendChild(bookmark);
    }
    bookmark.setAttribute(QStringLiteral("modified"), stamp);
    bookmark.setAttribute(QStringLiteral("visited"), stamp);

    QDomElement info = child(doc, bookmark, QStringLiteral("info"));
    QDomElement metadata
        = child(doc, info, QStringLiteral("metadata"), QStringLiteral("owner"), kOwner);
    QDomElement mime = child(doc, metadata, QStringLiteral("mime:mime-type"));
    // A type already recorded is kept, even when it differs from the one given.
    if (!mime.hasAttribute(QStringLiteral("type")))
        mime.setAttribute(QStringLiteral("type"), mimeType);
    QDomElement applications = child(doc, metadata, QStringLiteral("bookmark:applications"));
    // Found by the application's name, so the other applications listed for this file keep their
    // own command, time and count.
    QDomElement application = child(doc, applications, QStringLiteral("bookmark:application"),
                                    QStringLiteral("name"), QLatin1String(kApplicationName));
    application.setAttribute(QStringLiteral("exec"), quotedExec());
    application.setAttribute(QStringLiteral("modified"), stamp);
    // A missing or unreadable count reads as 0 and a negative one is raised to 0 before 1 is
    // added: 4 becomes 5, while no count and -3 both become 1.
    application.setAttribute(
        QStringLiteral("count"),
        QString::number(qMax(0, application.attribute(QStringLiteral("count")).toInt()) + 1));
    QByteArray result;
    QXmlStreamWriter out(&result);
    // QDom drops text made of blanks alone when it parses, so the indentation written here does
    // not pile up each time the list is read and written again.
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(2);
    out.writeStartDocument();
    write(out, doc);
    out.writeEndDocument();
    return result;
}

void add(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // Made absolute at once, because the current folder may have changed by the time flush() runs.
    g_pending.append(QFileInfo(fileName).absoluteFilePath());
    // Without an application object there is no event loop to fire a timer, so the list is written
    // immediately.
    if (!QCoreApplication::instance()) {
        flush();
        return;
    }
    if (!g_flushQueued) {
        g_flushQueued = true;
        // A timer of 0 fires when control is back in the event loop, after the caller has added
        // its files. Files added once that loop has ended wait for a direct call of flush().
        QTimer::singleShot(0, QCoreApplication::instance(), &flush);
    }
}

void flush()
{
    // Cleared before the first return, or a flush that ends early would keep add() from queuing
    // another.
    g_flushQueued = false;
    if (g_pending.isEmpty())
        return;
    // The pending files are taken out before anything can fail, so files that could not be added
    // are not tried again by the next flush.
    const QStringList files = std::exchange(g_pending, {});
    const QString path = listPath();
    // exists() and isFile() follow links: a link to nothing is a link that does not exist, and a
    // link to /dev/null exists but is no file.
    const QFileInfo info(path);
    // Stays empty when there is no list yet, which withFile() takes as a request for a new one.
    QByteArray xbel;
    // A link to /dev/null (or to nothing), or anything else than a file, is how a user keeps
    // the list off.
    if ((info.isSymLink() && !info.exists()) || (info.exists() && !info.isFile()))
        return;
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Going on with an empty text would replace the user's list with one that holds these
            // files alone.
            warnOnce(QStringLiteral("%1 cannot be read: the file is not added to it").arg(path));
            return;
        }
        xbel = file.readAll();
    }
    // An existing but empty file also gives an empty text, hence the second test: the permissions
    // below are for a file that was not there before.
    const bool created = xbel.isEmpty() && !info.exists();
    const QMimeDatabase mimes;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &file : files) {
        const QByteArray next = withFile(xbel, file, mimes.mimeTypeForFile(file).name(), now);
        // Nothing has been written so far, so returning leaves the file on disk as it was, without
        // the files already handled in this loop.
        if (next.isEmpty()) {
            warnOnce(QStringLiteral("%1 is not a list of recently used files: it is left as it "
                                    "is")
                         .arg(path));
            return;
        }
        xbel = next;
    }
    // flush() usually runs from a timer, and Qt's event loop does not support exceptions passing
    // through it, so a failed save ends here as a message.
    try {
        QDir().mkpath(info.absolutePath());
        CarefulSave save(path);
        save.device().write(xbel);
        save.checkWrites();
        save.commit();
        // The list tells which files the user has worked on, so a new one is readable by its owner
        // alone.
        if (created)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } catch (const std::exception &error) {
        warnOnce(QString::fromUtf8(error.what()));
    }
}

} // namespace DesktopRecentFiles

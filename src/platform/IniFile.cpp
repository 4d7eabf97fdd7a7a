// INI file reading and writing with the behaviour of the platform's profile calls.
#include "IniFile.h"

#include "AppError.h"
#include "AppPaths.h"
#include "CarefulSave.h"
#include "CodePages.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace {

// Section and key names both ignore case, so all lookups must go through this comparison.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Guards the list in refused(). It is not recursive: a function holding it must not call
// isRefused().
QMutex g_refusedLock;

QList<QPair<QString, qint64>> &refused()
{
    static QList<QPair<QString, qint64>> list;
    return list;
}

// Paths are compared as exact text, so callers have to pass the absolute path in the form
// QFileInfo gives it.
bool isRefused(const QString &absolute)
{
    const QMutexLocker lock(&g_refusedLock);
    for (const auto &entry : std::as_const(refused()))
        if (entry.first == absolute)
            return true;
    return false;
}

void refuse(const QString &absolute, qint64 size)
{
    // Asked before the lock is taken, since isRefused() locks the same mutex and would otherwise
    // deadlock. A file already listed keeps the size first recorded.
    if (isRefused(absolute))
        return;
    const QMutexLocker lock(&g_refusedLock);
    refused().append({absolute, size});
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{}

// Brings `m_lines` up to date with the disk; the public reads and writes go through it before
// using any line index. A reload replaces the whole list, so indices from before it are void.
void IniFile::refresh() const
{
    const QFileInfo info(m_fileName);
    const bool exists = info.exists();
    // A missing file is remembered as a null time and size -1, so it is not looked at again until
    // it appears.
    const QDateTime stamp = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_lines.clear();
    m_stamp = stamp;
    m_size = size;
    // Set before the early returns below, so a refused or unopenable file is not tried again on
    // each read while its time and size stay the same.
    m_loaded = true;
    // A refused file reads as empty. It stays refused even if it shrinks, because store() relies
    // on the entry to avoid replacing its contents with the few lines held in memory.
    if (exists && (size > kMaxFileSize || isRefused(info.absoluteFilePath()))) {
        refuse(info.absoluteFilePath(), size);
        return;
    }
    QFile file(m_fileName);
    if (!exists || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.read(kMaxFileSize);
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        // Splitting the raw bytes is sound because no second byte of a Shift_JIS character equals
        // CR or LF. Brackets can occur as second bytes, so the line is converted before they are
        // searched for.
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        Line line;
        line.text = CodePages::sjisToDisplay(QByteArrayView(data).sliced(start, end - start));
        const QString trimmed = line.text.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            line.isSection = true;
            // Text after the bracket is ignored and an unclosed header runs to the end of the
            // line: "[Main] x" has `close` 5 and takes 4 characters, "Main", and "[Main" gives the
            // same.
            line.section = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        } else if (!trimmed.startsWith(';')) {
            // Comments, blank lines and lines without a name before "=" keep an empty key. They
            // are invisible to lookups but stay in the list, so store() writes them back.
            const qsizetype eq = line.text.indexOf('=');
            if (eq > 0)
                line.key = line.text.left(eq).trimmed();
        }
        m_lines.append(line);
        // CR LF counts as one line end, while a lone CR or LF also ends a line.
        if (end < data.size() && data[end] == '\r' && end + 1 < data.size()
            && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void IniFile::store()
{
    // A read-only settings folder, or a file refused for its size, was reported once at start-up;
    // its files keep the changes in memory only.
    if (AppPaths::isReadOnlySettingsFile(m_fileName)
        || isRefused(QFileInfo(m_fileName).absoluteFilePath()))
        return;
    // The file is rebuilt from the text of every line, which preserves comments and order; all
    // line ends become CR LF.
    QByteArray data;
    for (const Line &line : std::as_const(m_lines)) {
        data += CodePages::displayToSjis(line.text);
        data += "\r\n";
    }
    try {
        // Every write and the flush are checked: a full disk leaves the old file as it was.
        CarefulSave file(m_fileName);
        file.device().write(data);
        file.commit();
    } catch (const AppError &) {
        m_loaded = false; // the file on disk is what counts; read it again next time
        throw;
    }
    // Recording the new time and size keeps the next refresh() from reading back what was just
    // written.
    const QFileInfo info(m_fileName);
    m_stamp = info.lastModified();
    m_size = info.size();
}

// The first section of that name wins; later ones with the same name are not searched for keys.
qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSection && sameName(m_lines[i].section, section))
            return i;
    return -1;
}

// Returns the index one past the section's last line, which is the next header or the end of the
// list.
qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && !m_lines[i].isSection)
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString &key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].key, key))
            return i;
    return -1;
}

// Expects a line that has a key, and so an "=". Only the first one separates: "a = b=c" yields
// "b=c".
QString IniFile::valueOf(const Line &line)
{
    return line.text.mid(line.text.indexOf('=') + 1).trimmed();
}

// The default stands in for a missing section or key only; a key with nothing after "=" returns an
// empty string.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    refresh();
    const qsizetype header = findSection(section);
    if (header < 0)
        return def;
    const qsizetype i = findKey(header, key);
    return i < 0 ? def : valueOf(m_lines[i]);
}

QList<QPair<QString, qint64>> IniFile::refusedFiles()
{
    // The list is copied while the lock is held, so the caller can walk it without locking.
    const QMutexLocker lock(&g_refusedLock);
    return refused();
}

void IniFile::forgetRefusedFiles()
{
    const QMutexLocker lock(&g_refusedLock);
    refused().clear();
}

// `value` is written only on success.
bool IniFile::parseInteger(const QString &text, int &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    const bool dollar = t.startsWith('$');
    if (dollar || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal may spell a negative number as its 32-bit pattern (0xFF00000C).
        const qulonglong v = t.mid(dollar ? 1 : 2).toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFULL)
            return false;
        // Going through uint32_t keeps the bit pattern: 0xFF00000C becomes -16777204.
        value = int(uint32_t(v));
        return true;
    }
    // Parsed in 64 bits and then checked, so 3000000000 is rejected instead of wrapping to a
    // negative number.
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int(v);
    return true;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    int value = 0;
    // A missing key reads as an empty string, which does not parse, so it yields `def` just as
    // malformed text does.
    return parseInteger(readString(section, key, QString()), value) ? value : def;
}

// Names repeated in another case are listed once, in the spelling and position of the first.
QStringList IniFile::readSections() const
{
    refresh();
    QStringList out;
    for (const Line &line : std::as_const(m_lines))
        if (line.isSection && !out.contains(line.section, Qt::CaseInsensitive))
            out.append(line.section);
    return out;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList out;
    for (const auto &kv : readSectionValues(section))
        out.append(kv.first);
    return out;
}

// Gives a half-open range of line indices, valid until the next refresh or edit. A missing section
// gives {0, 0}, so callers' loops simply do not run.
std::pair<qsizetype, qsizetype> IniFile::keyLines(const QString &section) const
{
    refresh();
    const qsizetype header = findSection(section);
    if (header < 0)
        return {0, 0};
    return {header + 1, sectionEnd(header)};
}

QList<QPair<QString, QString>> IniFile::readSectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    const auto [first, end] = keyLines(section);
    for (qsizetype i = first; i < end; ++i) {
        const Line &line = m_lines[i];
        if (line.key.isEmpty())
            continue;
        // The first of several equal keys is kept, in line with what findKey() returns.
        bool seen = false;
        for (const auto &kv : std::as_const(out))
            seen = seen || sameName(kv.first, line.key);
        if (!seen)
            out.append({line.key, valueOf(line)});
    }
    return out;
}

// Collects keys made of the prefix and a number, ordered by number, so 2 comes before 10. With the
// prefix "Item", "Item7" is taken but "Item007" is not, since 7 is written "7". For a repeated key
// emplace() keeps the first value.
std::map<int, QString> IniFile::readNumberedKeys(const QString &section,
                                                 const QString &prefix) const
{
    std::map<int, QString> out;
    const auto [first, end] = keyLines(section);
    for (qsizetype i = first; i < end; ++i) {
        const Line &line = m_lines[i];
        if (!line.key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const QStringView digits = QStringView(line.key).mid(prefix.size());
        const int number = digits.toInt(&ok);
        // Only the exact decimal form names the key, as a lookup by name would.
        if (ok && number >= 0 && digits == QString::number(number))
            out.emplace(number, valueOf(line));
    }
    return out;
}

bool IniFile::sectionExists(const QString &section) const
{
    refresh();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    refresh();
    const qsizetype header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    refresh();
    // Kept for the rollback below; Qt shares the list's data until it is modified, so the copy
    // costs little up front.
    const QList<Line> before = m_lines;
    Line line;
    line.key = key;
    line.text = key + '=' + value;
    qsizetype header = findSection(section);
    if (header < 0) {
        Line head;
        head.isSection = true;
        head.section = section;
        head.text = '[' + section + ']';
        m_lines.append(head);
        m_lines.append(line);
    } else if (const qsizetype i = findKey(header, key); i >= 0) {
        // An existing key keeps its spelling and position: writing 7 to "WIDTH" over "Width = 5"
        // gives "Width=7".
        line.key = m_lines[i].key;
        line.text = line.key + '=' + value;
        m_lines[i] = line;
    } else {
        // After the section's last non-blank line, as the profile calls do.
        qsizetype at = sectionEnd(header);
        // Blank lines that separate this section from the next stay below the new key. With the
        // header at 0, a key at 1, a blank at 2 and the next header at 3, `at` moves from 3 to 2.
        // It stops just after the header, so a section with no keys works too.
        while (at > header + 1 && m_lines[at - 1].text.trimmed().isEmpty())
            --at;
        m_lines.insert(at, line);
    }
    try {
        store();
    } catch (...) {
        // A failed save must not leave a value in memory that the caller was told is not stored.
        m_lines = before;
        throw;
    }
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString &section)
{
    refresh();
    const QList<Line> before = m_lines;
    bool changed = false;
    // Removes every section of that name, not just the first. The search restarts each time
    // because removal shifts the indices.
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        m_lines.remove(header, sectionEnd(header) - header);
        changed = true;
    }
    // Nothing removed means nothing written, so erasing an absent section does not create or touch
    // the file.
    if (!changed)
        return;
    try {
        store();
    } catch (...) {
        m_lines = before;
        throw;
    }
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    refresh();
    const qsizetype header = findSection(section);
    if (header < 0)
        return;
    const qsizetype i = findKey(header, key);
    if (i < 0)
        return;
    // Copied only once the key is known to exist; a missing section or key has already returned
    // without a write.
    const QList<Line> before = m_lines;
    m_lines.remove(i);
    try {
        store();
    } catch (...) {
        m_lines = before;
        throw;
    }
}

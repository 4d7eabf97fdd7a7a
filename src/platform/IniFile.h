// Private-profile INI files: case-insensitive sections and keys, Shift-JIS text, every read and
// write going to the file itself, the file created by the first write.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>

class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    // Values are returned as written, with the blanks around them removed.
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Signed decimal or hexadecimal ("0x" or "$"); anything else gives `def`.
    int readInteger(const QString &section, const QString &key, int def) const;

    QStringList readSections() const;
    // Key names of a section in file order.
    QStringList readSection(const QString &section) const;
    QList<QPair<QString, QString>> readSectionValues(const QString &section) const;
    // The values of the keys `prefix`0, `prefix`1, ... of a section, by number, in one pass over
    // the section (a count stored beside them may be anything); the first of keys that differ
    // only in case wins, as for readString.
    std::map<int, QString> readNumberedKeys(const QString &section, const QString &prefix) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    // Writes raise AppError "<path> に書き込めません" when the file cannot be written; the file
    // is then left as it was.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

    // Parses a whole number the way readInteger does.
    static bool parseInteger(const QString &text, int &value);

    // A file larger than this is no settings file: it reads as empty (every key its default)
    // and is never written, so that it stays as it is, for the rest of the process.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
    // The files refused so far, with their sizes, for the message at start-up.
    static QList<QPair<QString, qint64>> refusedFiles();
    static void forgetRefusedFiles(); // for tests

private:
    struct Line
    {
        QString text;    // the line as it stands in the file (display form)
        QString section; // for a section header: its name; empty otherwise
        QString key;     // for a key line: its name (trimmed); empty otherwise
        bool isSection = false;
    };

    void refresh() const;
    void store();
    // Index of the header line of the first section with that name, or -1.
    qsizetype findSection(const QString &section) const;
    // End (exclusive) of the lines that belong to the section starting at `header`.
    qsizetype sectionEnd(qsizetype header) const;
    // The lines [first, end) of a section's keys, after re-reading a changed file; empty when the
    // section is missing.
    std::pair<qsizetype, qsizetype> keyLines(const QString &section) const;
    qsizetype findKey(qsizetype header, const QString &key) const;
    static QString valueOf(const Line &line);

    QString m_fileName;
    mutable QList<Line> m_lines;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
    mutable bool m_loaded = false;
};

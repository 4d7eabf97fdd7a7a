// The program's version, read from the version table built into the executable.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class TKivVersionInfo : public QObject
{
    Q_OBJECT
public:
    explicit TKivVersionInfo(QObject *parent = nullptr);

    // The table built into the program (a Qt resource made from the project's version).
    static QString programTable() { return QStringLiteral(":/version/MivoEditor.version"); }
    // The table read by GetFileVersion [programTable()].
    QString TableFile() const { return m_tableFile; }
    void SetTableFile(const QString &fileName) { m_tableFile = fileName; }

    // The FileVersion of the Japanese string table (code page 932), or
    // "Version情報はありません" when the table or that value is missing.
    void GetFileVersion(QString &Text) const;

    // A value of a version table by its path ("StringFileInfo\041103A4\FileVersion"). The table
    // is UTF-8 text, one "path=value" per line; lines starting with ";" are comments.
    static std::optional<QString> queryValue(const QByteArray &table, const QString &path);

private:
    QString m_tableFile;
};

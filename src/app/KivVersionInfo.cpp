// The version table reader.
#include "KivVersionInfo.h"

#include <QFile>

// Looks up the program's version in a text table of path and value lines. GetFileVersion reads the
// whole table file and hands its bytes to the static queryValue, which scans line by line and
// returns the first match.
TKivVersionInfo::TKivVersionInfo(QObject *parent)
    : QObject(parent)
    , m_tableFile(programTable())
{}

void TKivVersionInfo::GetFileVersion(QString &Text) const
{
    // Set before the file is opened, so both failure paths leave this text.
    Text = QStringLiteral("Version情報はありません");
    QFile file(m_tableFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (const auto value
        = queryValue(file.readAll(), QStringLiteral("StringFileInfo\\041103A4\\FileVersion")))
        Text = *value;
}

std::optional<QString> TKivVersionInfo::queryValue(const QByteArray &table, const QString &path)
{
    const QByteArray key = path.toUtf8();
    for (QByteArray line : table.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(';'))
            continue;
        // Only the first '=' splits the line: "a=b=c" has path "a" and value "b=c". Lines with no
        // '=' or nothing before it are skipped.
        const qsizetype equals = line.indexOf('=');
        // Paths are matched without regard to ASCII case, as version queries are.
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

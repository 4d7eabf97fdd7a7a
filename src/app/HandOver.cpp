// Writing and reading the files of the hand-over.
#include "HandOver.h"

#include <QByteArrayView>
#include <QtEndian>

#include <array>
#include <cstring>

namespace HandOver {
namespace {

// The byte order is fixed, so writer and reader agree on any machine: 300 is written as 2C 01 00
// 00.
void appendNumber(QByteArray &out, quint32 value)
{
    std::array<char, 4> bytes{};
    qToLittleEndian<quint32>(value, bytes.data());
    out.append(bytes.data(), qsizetype(bytes.size()));
}

// The 32-bit number at `at`, moving past it; nothing when fewer than four bytes are left.
std::optional<quint32> takeNumber(QByteArrayView payload, qsizetype &at)
{
    // Comparing the bytes left, rather than reading first, keeps sliced within the view. On
    // failure `at` stays where it was.
    if (payload.size() - at < 4)
        return std::nullopt;
    std::array<char, 4> bytes{};
    std::memcpy(bytes.data(), payload.sliced(at, 4).data(), bytes.size());
    at += 4;
    return qFromLittleEndian<quint32>(bytes.data());
}

} // namespace

// No files give an empty payload, which decode reads back as an empty list, not as a failure.
QByteArray encode(const QList<FileArgument> &files)
{
    QByteArray out;
    for (const FileArgument &file : files) {
        const QByteArray name = file.name.toUtf8();
        // Counts UTF-8 bytes, not characters: "あ" counts as 3.
        appendNumber(out, quint32(name.size()));
        out.append(name);
        // Zero and negative lines all go out as -1, the bytes FF FF FF FF.
        appendNumber(out, quint32(qint32(file.line > 0 ? file.line : -1)));
    }
    return out;
}

std::optional<QList<FileArgument>> decode(const QByteArray &payload)
{
    const QByteArrayView bytes(payload);
    QList<FileArgument> files;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const std::optional<quint32> length = takeNumber(bytes, at);
        // A count of 10 with 4 bytes left gives nothing for the whole payload, even if earlier
        // files were read well.
        if (!length || bytes.size() - at < qsizetype(*length))
            return std::nullopt;
        FileArgument file;
        file.name = QString::fromUtf8(bytes.sliced(at, qsizetype(*length)));
        at += qsizetype(*length);
        const std::optional<quint32> line = takeNumber(bytes, at);
        if (!line)
            return std::nullopt;
        // Together with the test for 0 below, this leaves a line of -1 or at least 1, whatever
        // number was sent.
        file.line = qMax(-1, int(qint32(*line)));
        if (file.line == 0)
            file.line = -1;
        files.append(file);
    }
    return files;
}

} // namespace HandOver

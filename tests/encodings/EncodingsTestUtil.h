// Helpers shared by the encodings tests: running a decoder over bytes, and lines as text.
#pragma once

#include "CodePages.h"
#include "DisplayWriter.h"
#include "KivCharSetList.h"
#include "SjisStringList.h"

#include <QBuffer>
#include <cstring>
#include <string>
#include <vector>

// A device read front to back only: decoders copy it into a buffer of its exact size, where a
// read past the end is seen by the sanitizers.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(QByteArray data)
        : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// Runs the decoder of registry row `id` over `bytes` through its stream entry point.
inline std::vector<std::string> decodeWithRow(int32_t id, const std::string &bytes)
{
    static const TCharSetList rows; // built once, with the system's code pages
    const TCharSetItem *row = rows.FindById(id);
    if (!row)
        throw std::runtime_error("no row");
    auto decoder = row->CreateDecoder(QString());
    SequentialDevice buffer(QByteArray(bytes.data(), qsizetype(bytes.size())));
    SjisStringList lines;
    decoder->LoadFromStream(buffer, lines);
    std::vector<std::string> out;
    for (qsizetype i = 0; i < lines.count(); ++i)
        out.emplace_back(lines.line(i));
    return out;
}

// What loading `bytes` through row `id` shows in the editor: the decoder's lines joined by
// `lineBreak`, in display form.
inline std::string displayWithRow(int32_t id, const std::string &bytes, std::string_view lineBreak)
{
    std::string sjis;
    const std::vector<std::string> lines = decodeWithRow(id, bytes);
    for (size_t i = 0; i < lines.size(); ++i)
        sjis += (i ? std::string(lineBreak) : std::string()) + lines[i];
    std::string utf8;
    CodePages::sjisToUtf8(sjis.data(), sjis.size(), utf8);
    return utf8;
}

// The same decoded a block at a time (beginStream, decodeBlock), with a window of `window` bytes
// and at most `room` bytes of output per block.
inline std::string displayInBlocksWithRow(int32_t id, const std::string &bytes,
                                          std::string_view lineBreak, size_t window, size_t room)
{
    static const TCharSetList rows;
    auto decoder = rows.FindById(id)->CreateDecoder(QString());
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    decoder->beginStream(buffer, window);
    DisplayWriter writer(lineBreak);
    std::string out, block(room + DisplayWriter::kSlack, '\0');
    for (bool more = true; more;) {
        writer.setOutput(block.data());
        more = decoder->decodeBlock(writer, room);
        if (!more)
            writer.finish();
        if (size_t(writer.output() - block.data()) > room)
            throw std::runtime_error("a block overran its room");
        out.append(block.data(), size_t(writer.output() - block.data()));
    }
    // Measuring gives the size of the same text.
    buffer.seek(0);
    decoder->beginStream(buffer, window);
    if (const size_t measured = decoder->measureDisplay(lineBreak); measured != out.size())
        throw std::runtime_error(
            "row " + std::to_string(id) + " measured " + std::to_string(measured) + " instead of "
            + std::to_string(out.size()) + ", input "
            + QByteArray(bytes.data(), qsizetype(bytes.size())).toHex().toStdString());
    return out;
}

// The decoder's Shift-JIS text a block at a time (beginStream, decodeSjisBlock), its lines joined
// again by `lineBreak` through SjisLineJoiner, each block fed to the joiner in two pieces.
inline std::string sjisInBlocksWithRow(int32_t id, const std::string &bytes,
                                       std::string_view lineBreak, size_t window, size_t room)
{
    static const TCharSetList rows;
    auto decoder = rows.FindById(id)->CreateDecoder(QString());
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    decoder->beginStream(buffer, window);
    SjisLineJoiner joiner(lineBreak);
    std::string out, block(room, '\0');
    for (bool more = true; more;) {
        char *end = block.data();
        more = decoder->decodeSjisBlock(end, room);
        const size_t size = size_t(end - block.data());
        if (size > room)
            throw std::runtime_error("a block overran its room");
        joiner.feed(block.data(), size / 2, out);
        joiner.feed(block.data() + size / 2, size - size / 2, out);
    }
    return out;
}

// Lines joined with "|" for readable failures; bytes outside printable ASCII as \xHH.
inline std::string show(const std::vector<std::string> &lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += '|';
        for (unsigned char c : lines[i]) {
            if (c >= 0x20 && c < 0x7F && c != '|' && c != '\\') {
                out += char(c);
            } else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            }
        }
    }
    return out;
}

// Helpers shared by the encodings tests: running a decoder over bytes, and lines as text.
#pragma once

#include "KivCharSetList.h"
#include "KivStringList.h"

#include <QBuffer>
#include <cstring>
#include <string>
#include <vector>

// A device read front to back only: decoders copy it into a buffer of its exact size, where a
// read past the end is seen by the sanitizers.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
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
    TKivStringList lines;
    decoder->LoadFromStream(buffer, lines);
    std::vector<std::string> out;
    for (qsizetype i = 0; i < lines.Count(); ++i)
        out.emplace_back(lines.Strings(i));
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

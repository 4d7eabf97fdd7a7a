// Helpers shared by the encodings tests: running a decoder over bytes, and lines as text.
#pragma once

#include "KivCharSetList.h"
#include "KivStringList.h"

#include <QBuffer>
#include <string>
#include <vector>

// Runs the decoder of registry row `id` over `bytes` through its stream entry point.
inline std::vector<std::string> decodeWithRow(int32_t id, const std::string &bytes)
{
    const TCharSetList rows;
    const TCharSetItem *row = rows.FindById(id);
    if (!row)
        throw std::runtime_error("no row");
    auto decoder = row->CreateDecoder(QString());
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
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

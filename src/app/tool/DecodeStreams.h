// The paths of mivo-tool decode that need no editing control: a file decoded a block at a time
// straight to standard output, as saving the document it loads into would write it. Built into
// both builds of the tool, so that the light one runs decode itself whenever it can.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct DecodeArguments
{
    bool autoDecode = true;
    std::optional<int32_t> charset;
    QString name;
};

// Reads decode's arguments; false when they are wrong (a message for an id that is not one is
// on standard error then).
bool parseDecodeArguments(const QStringList &Arguments, DecodeArguments &Out);

// Writes the file to standard output without the control, under the settings applied already
// ("KeepFileEncoding"): nothing happens (and nothing is returned) when the document needs the
// control's own path. Otherwise the exit status: 0, or 1 after a message when reading or
// writing failed.
std::optional<int> decodeWithoutControl(const DecodeArguments &Arguments);

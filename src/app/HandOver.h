// The payload of the hand-over tag HandOverFilesTag: the files of a start with their lines.
//
// For each file in order: its name's byte count (32 bits, little-endian), the name in UTF-8,
// and the line (32 bits, little-endian, signed; -1 for none).
#pragma once

#include "CommandLine.h"

#include <QByteArray>
#include <optional>

namespace HandOver {

QByteArray encode(const QList<FileArgument> &files);
// Nothing when the payload is cut short or holds more than its files.
std::optional<QList<FileArgument>> decode(const QByteArray &payload);

} // namespace HandOver

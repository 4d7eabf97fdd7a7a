// A file passed through its own charset the way a document that keeps its file's encoding reads
// and saves it, a block at a time: the bytes that loading the file and saving it unedited
// write, without the text ever held whole (mivo-tool decode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class QIODevice;

namespace KeptStream {

// Takes each piece of the output in order; may throw (AppError) to stop.
using Sink = std::function<void(const char *Data, size_t Size)>;

// Whether a file in charset Id loads into a document that keeps it (a codec reads and writes
// it); Shift-JIS always does.
bool available(int32_t Id);

// Reads Stream from its start as charset Id and hands Out what saving the loaded document
// writes: the mark when the file has one, line breaks and the final break as they are, and
// bytes that are no character in the charset as they were. The stream is read BlockSize bytes
// at a time. Raises AppError when it cannot be read, and nothing when Id is not available.
void write(int32_t Id, QIODevice &Stream, const Sink &Out, size_t BlockSize = 256 << 10);

} // namespace KeptStream

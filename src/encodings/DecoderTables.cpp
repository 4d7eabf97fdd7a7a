// The decoders' conversion tables.
#include "DecoderTables.h"

#include <memory>

namespace DecoderTables {

// Builds lookup tables that turn characters and raw bytes into Shift-JIS or display entries. Each
// table is a function-local static filled by a lambda on the first call, which C++ runs once even
// if threads race; later calls return the same pointer. The static keeps ownership, so callers
// must not free it.
const uint16_t *uniToSjisTable()
{
    static const std::unique_ptr<uint16_t[]> table = [] {
        auto t = std::make_unique<uint16_t[]>(0x10000);
        for (uint32_t c = 0; c < 0x10000; ++c) {
            const uint16_t code = CodePages::sjisCodeOf(char32_t(c));
            // The no-form marker is tested first, so it is never split into bytes as if it were a
            // code.
            if (code == CodePages::kNoSjis)
                t[c] = '?';
            else if (code < 0x100)
                t[c] = code;
            else
                t[c] = uint16_t(code >> 8 | (code & 0xFF) << 8);
        }
        return t;
    }();
    return table.get();
}

const uint16_t *jisTable()
{
    static const std::unique_ptr<uint16_t[]> table = [] {
        auto t = std::make_unique<uint16_t[]>(0x10000);
        // Row 0x30, cell 0x21 gives first byte 0x88 and second 0x9F, stored at index 0x3021 as
        // 0x9F88.
        for (int j1 = 0; j1 < 256; ++j1)
            for (int j2 = 0; j2 < 256; ++j2)
                t[size_t(j1 << 8 | j2)]
                    = uint16_t(jisFirst(uint8_t(j1)) | jisSecond(uint8_t(j1), uint8_t(j2)) << 8);
        return t;
    }();
    return table.get();
}

const Utf8Entry *jisDisplayTable()
{
    static const std::unique_ptr<Utf8Entry[]> table = [] {
        const uint16_t *pairs = jisTable();
        auto t = std::make_unique<Utf8Entry[]>(0x10000);
        for (size_t k = 0; k < 0x10000; ++k) {
            const uint8_t bytes[2] = {uint8_t(pairs[k]), uint8_t(pairs[k] >> 8)};
            t[k] = CodePages::displayOfSjisForm(bytes, 2);
        }
        return t;
    }();
    return table.get();
}

const Utf8Entry *byteDisplayTable()
{
    static const std::unique_ptr<Utf8Entry[]> table = [] {
        auto t = std::make_unique<Utf8Entry[]>(256);
        for (int b = 0; b < 256; ++b) {
            const uint8_t byte = uint8_t(b);
            t[size_t(b)] = CodePages::displayOfSjisForm(&byte, 1);
        }
        return t;
    }();
    return table.get();
}

} // namespace DecoderTables

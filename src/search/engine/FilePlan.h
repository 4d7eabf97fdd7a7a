// How one file is searched: in which encoding, detected from its first bytes as opening it in the
// editor would detect it.
#pragma once

#include "LineMatcher.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCharSetItem;
class TCharSetList;

struct FilePlan
{
    int32_t charsetId = 932;        // the registry id detection gave (932 without detection)
    std::string shortName = "SJIS"; // that row's short name (its id when there is no row)
    TextForm form = TextForm::ShiftJis;
    // Searched in the text the row's decoder makes (display text, UTF-8), not in its bytes.
    const TCharSetItem *decoder = nullptr;
    size_t skip = 0;      // bytes of a byte-order mark before the text
    bool zeroEnds = true; // the text ends at the first zero byte (not for UTF-16)
};

// Decides the plans, with one registry for every file of a search.
class FilePlanner
{
public:
    // `autoDecode` off: every file is Shift-JIS bytes, as the editor reads it then.
    explicit FilePlanner(bool autoDecode);
    ~FilePlanner();
    FilePlanner(const FilePlanner &) = delete;
    FilePlanner &operator=(const FilePlanner &) = delete;

    bool autoDecode() const { return m_autoDecode; }

    // From the first `size` bytes of the file (at least its first 64000 when it has that many);
    // `moreFollows`: the file goes on after them. `firstZero`: where the first zero byte of
    // those bytes is, or SIZE_MAX when they have none.
    FilePlan plan(const uint8_t *data, size_t size, bool moreFollows, size_t firstZero) const;
    // True when, from the same bytes, the plan can only be one that searches the file's bytes
    // up to its first zero byte (Shift-JIS, EUC-JP, UTF-8): then a file in which no form of an
    // ASCII text occurs needs no plan at all. Cheaper than plan().
    bool searchesBytes(const uint8_t *data, size_t size) const;

private:
    bool m_autoDecode;
    int32_t m_default;
    bool m_defaultSearchesBytes = true; // the default row is Shift-JIS or has no decoder
    std::unique_ptr<TCharSetList> m_registry;
    // The rows of the ids searched as bytes, looked up once for every file.
    struct Row
    {
        int32_t id;
        const TCharSetItem *row;
        std::string shortName;
    };
    std::vector<Row> m_byteRows;
};

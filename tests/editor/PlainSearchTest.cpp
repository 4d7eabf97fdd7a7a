// The plain engine over a long text, which it scans in two halves at once: the earliest match
// wins wherever the halves meet.
#include "TSynEditSearch.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PlainSearchTest, LongTextsGiveTheEarliestMatchWhereverTheHalvesMeet)
{
    const std::string needle = "\xE6\xA4\x9C\xE7\xB4\xA2XYZ"; // 検索XYZ
    const size_t size = size_t(20) << 20;
    const size_t middle = size / 2;
    TSynEditSearch search;
    search.setPattern(QByteArray::fromStdString(needle), true);

    struct Case
    {
        const char *what;
        std::vector<size_t> at; // where copies of the needle go
        size_t from;
        long expected; // -1: none
    } cases[] = {
        {"none", {}, 0, -1},
        {"first half only", {100}, 0, 100},
        {"second half only", {middle + 5}, 0, long(middle + 5)},
        {"both halves", {middle + 5, middle - 1000}, 0, long(middle - 1000)},
        {"across the middle", {middle - 3, middle + 100}, 0, long(middle - 3)},
        {"starting at the middle", {middle}, 0, long(middle)},
        {"at the very end", {size - needle.size()}, 0, long(size - needle.size())},
        {"before the start point", {50, middle + 7}, 60, long(middle + 7)},
    };
    for (const Case &c : cases) {
        std::string text(size, 'a');
        for (size_t i = 0; i < text.size(); i += 61)
            text[i] = '\n';
        for (size_t pos : c.at)
            text.replace(pos, needle.size(), needle);
        SearchMatch match{};
        const bool found = search.findNext(text.data(), text.size(), c.from, 0, match);
        EXPECT_EQ(found ? long(match.start) : -1L, c.expected) << c.what;
        if (found) {
            EXPECT_EQ(match.end, match.start + needle.size()) << c.what;
        }
    }
}

} // namespace

// Plain models of the line-match rule and of splitting a file into lines, and random text for
// comparing them with the fast code.
#pragma once

#include "ByteScan.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace SearchModel {

// A plain model of the rule: characters found by walking the line from its start.
inline bool modelMatch(const std::string &line, const std::string &text, bool matchCase,
                       bool wholeWord)
{
    using namespace ByteScan;
    if (text.empty() || text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    auto parse = [](const std::string &s, std::vector<bool> &starts, std::vector<bool> &single) {
        starts.assign(s.size() + 1, false);
        single.assign(s.size(), false);
        for (size_t i = 0; i < s.size();) {
            starts[i] = true;
            if (isLead(uint8_t(s[i])) && i + 1 < s.size() && isTrail(uint8_t(s[i + 1])))
                i += 2;
            else
                single[i++] = true;
        }
        starts[s.size()] = true;
    };
    std::vector<bool> lineStarts, lineSingle, textStarts, textSingle;
    parse(line, lineStarts, lineSingle);
    parse(text, textStarts, textSingle);
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    for (size_t s = 0; s + text.size() <= line.size(); ++s) {
        if (!lineStarts[s] || !lineStarts[s + text.size()])
            continue;
        bool equal = true;
        for (size_t i = 0; i < text.size() && equal; ++i) {
            const char l = line[s + i], t = text[i];
            if (!matchCase && textSingle[i] && isLetter(t))
                equal = upper(l) == upper(t) && isLetter(l);
            else
                equal = l == t;
        }
        if (!equal)
            continue;
        if (wholeWord) {
            if (s > 0 && lineSingle[s - 1] && isAsciiAlnum(uint8_t(line[s - 1])))
                continue;
            const size_t e = s + text.size();
            if (e < line.size() && lineSingle[e] && isAsciiAlnum(uint8_t(line[e])))
                continue;
        }
        return true;
    }
    return false;
}

inline std::string randomBytes(std::mt19937 &rng, size_t length, bool withBreaks)
{
    // Few distinct bytes, so that matches, lead-range runs and letter trails are frequent.
    static const char alphabet[] = {'a',    'b',    'A',    'B',    ' ',    '1',    '_',   '\x82',
                                    '\x83', '\x9f', '\xe0', '\xa0', '\x41', '\x61', '\x88'};
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<int> breakChance(0, 40);
    std::string s;
    for (size_t i = 0; i < length; ++i) {
        if (withBreaks && breakChance(rng) == 0)
            s += "\r\n\n\r"[rng() % 4];
        else
            s += alphabet[pick(rng)];
    }
    return s;
}

// The matching lines of a file's content: text up to the first zero byte, lines split at CR, LF
// and CR LF, nothing when the first line begins with "MZ".
inline std::vector<std::pair<int64_t, std::string>>
modelScan(std::string content, const std::string &text, bool matchCase, bool wholeWord)
{
    std::vector<std::pair<int64_t, std::string>> hits;
    if (const size_t zero = content.find('\0'); zero != std::string::npos)
        content.resize(zero);
    if (content.compare(0, 2, "MZ") == 0)
        return hits;
    int64_t number = 1;
    size_t start = 0;
    for (;;) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = content.size();
        if (end == content.size() && start == end)
            break; // no last line after a final break
        const std::string line = content.substr(start, end - start);
        if (modelMatch(line, text, matchCase, wholeWord))
            hits.emplace_back(number, line);
        if (end == content.size())
            break;
        ++number;
        start = end + 1;
        if (content[end] == '\r' && start < content.size() && content[start] == '\n')
            ++start;
    }
    return hits;
}

} // namespace SearchModel

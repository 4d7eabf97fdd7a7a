// A compiled PCRE2 pattern (8-bit, UTF, JIT when the machine has it) with the match limits that
// make a runaway pattern fail quickly instead of hanging the editor.
#pragma once

#include "AbstractSearchEngine.h"

#include <QByteArray>
#include <cstdint>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

class Pcre2Pattern
{
public:
    Pcre2Pattern();
    ~Pcre2Pattern();
    Pcre2Pattern(const Pcre2Pattern &) = delete;
    Pcre2Pattern &operator=(const Pcre2Pattern &) = delete;

    // Compiles with UTF (invalid UTF-8 in the text is tolerated), multi-line anchors and any of
    // CR, LF, CR LF as line breaks, plus the given PCRE2 options. Raises SearchError.
    void compile(const QByteArray &pattern, uint32_t options);
    bool isCompiled() const { return m_code != nullptr; }
    // AbstractSearchEngine::findNext with the flags of that class. Raises SearchRunawayError when
    // a limit on backtracking is hit, SearchError when PCRE2 reports another error.
    bool match(const char *text, size_t length, size_t from, unsigned flags, SearchMatch &found);
    // Group n of the last match: false when the pattern has no such group or it took no part.
    bool group(int n, SearchMatch &range) const;

private:
    void release();

    pcre2_real_code_8 *m_code = nullptr;
    pcre2_real_match_data_8 *m_data = nullptr;
    pcre2_real_match_context_8 *m_context = nullptr;
    pcre2_real_jit_stack_8 *m_jitStack = nullptr;
    bool m_jit = false;
};

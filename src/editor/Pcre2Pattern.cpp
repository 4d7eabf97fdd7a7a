// PCRE2 compiled once per search, matched over the control's buffer in place.
#include "Pcre2Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// Backtracking steps one match attempt may take: far more than any sensible pattern needs on a
// line, and reached within a fraction of a second by one that backtracks without end.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 100'000;
// The JIT's stack grows up to this (address space reserved, pages used as needed), so that a
// repeated group runs along a long line instead of failing at the default 32 KB.
constexpr size_t kJitStackMax = 64 * 1024 * 1024;

QString pcre2Message(int code)
{
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(code, buffer, sizeof buffer);
    return QString::fromUtf8(reinterpret_cast<const char *>(buffer));
}

} // namespace

Pcre2Pattern::Pcre2Pattern() = default;

Pcre2Pattern::~Pcre2Pattern()
{
    release();
}

void Pcre2Pattern::release()
{
    pcre2_match_data_free(m_data);
    pcre2_match_context_free(m_context);
    pcre2_jit_stack_free(m_jitStack);
    pcre2_code_free(m_code);
    m_jitStack = nullptr;
    m_data = nullptr;
    m_context = nullptr;
    m_code = nullptr;
}

void Pcre2Pattern::compile(const QByteArray &pattern, uint32_t options)
{
    release();
    pcre2_compile_context *compileContext = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    // A literal takes no anchors, and PCRE2 refuses the multi-line option with it.
    if (!(options & PCRE2_LITERAL))
        options |= PCRE2_MULTILINE;
    m_code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()),
        options | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!m_code)
        throw SearchError(pcre2Message(error));
    m_jit = pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0;
    m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    m_context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(m_context, kMatchLimit);
    pcre2_set_depth_limit(m_context, kDepthLimit);
    if (m_jit) {
        m_jitStack = pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr);
        pcre2_jit_stack_assign(m_context, nullptr, m_jitStack);
    }
}

bool Pcre2Pattern::match(const char *text, size_t length, size_t from, unsigned flags,
                         SearchMatch &found)
{
    if (!m_code || from > length)
        return false;
    uint32_t options = 0;
    if (flags & AbstractSearchEngine::NotEmptyAtFrom)
        options |= PCRE2_NOTEMPTY_ATSTART;
    if (flags & AbstractSearchEngine::NotEol)
        options |= PCRE2_NOTEOL;
    // An empty buffer has no pointer of its own.
    static const char nothing = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text ? text : &nothing);
    const int rc = m_jit
                       ? pcre2_jit_match(m_code, subject, length, from, options, m_data, m_context)
                       : pcre2_match(m_code, subject, length, from, options, m_data, m_context);
    if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL)
        return false;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
        || rc == PCRE2_ERROR_JIT_STACKLIMIT)
        throw SearchRunawayError(pcre2Message(rc));
    if (rc < 0)
        throw SearchError(pcre2Message(rc));
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(m_data);
    found.start = ovector[0];
    found.end = ovector[1];
    // \K in a look-ahead can put the end before the start; such a match selects nothing.
    if (found.end < found.start)
        found.end = found.start;
    return true;
}

bool Pcre2Pattern::group(int n, SearchMatch &range) const
{
    if (!m_data || n < 0 || uint32_t(n) >= pcre2_get_ovector_count(m_data))
        return false;
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(m_data);
    if (ovector[2 * n] == PCRE2_UNSET || ovector[2 * n + 1] < ovector[2 * n])
        return false;
    range.start = ovector[2 * n];
    range.end = ovector[2 * n + 1];
    return true;
}

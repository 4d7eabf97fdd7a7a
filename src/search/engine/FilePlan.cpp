// Each file's encoding, decided as the editor's open decides it.
#include "FilePlan.h"

#include "KivCharSetList.h"
#include "KivEncoderJudgment.h"

#include <algorithm>
#include <cstring>

FilePlanner::FilePlanner(bool autoDecode)
    : m_autoDecode(autoDecode)
    , m_default(TKivEncoderJudgment::DefaultCharset())
{
    if (autoDecode) {
        m_registry = std::make_unique<TCharSetList>();
        const TCharSetItem *row = m_registry->FindById(m_default);
        m_defaultSearchesBytes = m_default == 932 || !row || !row->DecoderClass;
        for (const int32_t id : {932, -932, 65001, -65001}) {
            const TCharSetItem *r = m_registry->FindById(id);
            m_byteRows.push_back({id, r, r ? r->ShortName.toStdString() : std::to_string(id)});
        }
    }
}

bool FilePlanner::searchesBytes(const uint8_t *data, size_t size) const
{
    if (!m_autoDecode)
        return true;
    if (!m_defaultSearchesBytes)
        return false;
    const size_t n = std::min<size_t>(size, size_t(TKivEncoderJudgment::kSampleSize));
    if (n < 4)
        return true; // the default
    // Marks of UTF-16 and UTF-32, and the escapes of the Korean and Chinese forms.
    if ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE)
        || (data[0] == 0x00 && data[1] == 0x00) || (data[0] == 0x1B && data[1] == '$'))
        return false;
    // Two zero bytes make UTF-16.
    const void *zero = std::memchr(data, 0, n);
    const size_t after = zero ? size_t(static_cast<const uint8_t *>(zero) - data) + 1 : n;
    if (zero && std::memchr(data + after, 0, n - after))
        return false;
    // With high bytes the answer is UTF-8, EUC-JP or the default; without them ISO-2022-JP
    // (an escape) or UTF-5 (nothing but its digits) may be it.
    for (size_t i = 0; i < n; ++i)
        if (data[i] >= 0x80)
            return true;
    if (std::memchr(data, 0x1B, n))
        return false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = data[i];
        if (!((b >= '0' && b <= '9') || (b >= 'A' && b <= 'V')))
            return true;
    }
    return false;
}

FilePlanner::~FilePlanner() = default;

FilePlan FilePlanner::plan(const uint8_t *data, size_t size, bool moreFollows,
                           size_t firstZero) const
{
    FilePlan plan;
    if (!m_autoDecode)
        return plan;
    const size_t sample = std::min<size_t>(size, size_t(TKivEncoderJudgment::kSampleSize));
    const int32_t id = TKivEncoderJudgment::judgeSampleId(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(sample)), m_default,
        moreFollows || size > sample, firstZero < sample ? qsizetype(firstZero) : -1);
    plan.charsetId = id;
    const TCharSetItem *row = nullptr;
    const auto known = std::find_if(m_byteRows.begin(), m_byteRows.end(),
                                    [id](const Row &r) { return r.id == id; });
    if (known != m_byteRows.end()) {
        row = known->row;
        plan.shortName = known->shortName;
    } else {
        row = m_registry->FindById(id);
        plan.shortName = row ? row->ShortName.toStdString() : std::to_string(id);
    }
    switch (id) {
    case 932: return plan;
    case -932: plan.form = TextForm::EucJp; return plan;
    case 65001:
    case -65001:
        plan.form = TextForm::Utf8;
        // As the decoder reads it: a text starting EF BB has its mark skipped.
        if (size >= 2 && data[0] == 0xEF && data[1] == 0xBB)
            plan.skip = std::min<size_t>(3, size);
        return plan;
    default: break;
    }
    if (row && row->DecoderClass) {
        plan.form = TextForm::Utf8;
        plan.decoder = row;
        plan.zeroEnds = false;
    }
    // A row nothing can read: its bytes are searched as Shift-JIS.
    return plan;
}

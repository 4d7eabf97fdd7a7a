// Each file's encoding, decided as the editor's open decides it.
#include "FilePlan.h"

#include "KivCharSetList.h"
#include "KivEncoderJudgment.h"

#include <algorithm>

FilePlanner::FilePlanner(bool autoDecode)
    : m_autoDecode(autoDecode)
{
    if (autoDecode)
        m_registry = std::make_unique<TCharSetList>();
}

FilePlanner::~FilePlanner() = default;

FilePlan FilePlanner::plan(const uint8_t *data, size_t size, bool moreFollows) const
{
    FilePlan plan;
    if (!m_autoDecode)
        return plan;
    const size_t sample = std::min<size_t>(size, size_t(TKivEncoderJudgment::kSampleSize));
    int16_t lineBreak = 2, confidence = 0;
    const int32_t id = TKivEncoderJudgment::judgeSample(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(sample)),
        TKivEncoderJudgment::DefaultCharset(), lineBreak, confidence, moreFollows || size > sample);
    plan.charsetId = id;
    const TCharSetItem *row = m_registry->FindById(id);
    plan.shortName = row ? row->ShortName.toStdString() : std::to_string(id);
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

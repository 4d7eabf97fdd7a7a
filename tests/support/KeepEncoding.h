// Sets whether documents keep their file's encoding for one test's lifetime (the design's own
// behaviour is tested with it off).
#pragma once

#include "TSynEditStringJPList.h"

class KeepEncodingScope
{
public:
    explicit KeepEncodingScope(bool On)
        : m_was(TSynEditStringJPList::keepFileEncoding())
    {
        TSynEditStringJPList::setKeepFileEncoding(On);
    }
    ~KeepEncodingScope() { TSynEditStringJPList::setKeepFileEncoding(m_was); }
    KeepEncodingScope(const KeepEncodingScope &) = delete;
    KeepEncodingScope &operator=(const KeepEncodingScope &) = delete;

private:
    bool m_was;
};

// A file's bytes decoded through its codec a block at a time, as they are read: the codec's mark
// (when the file starts with it) set aside, and a sequence cut off at the end of a block left
// for the next.
#pragma once

#include "FileCodec.h"

#include <string>
#include <string_view>

class MarkedBlocks
{
public:
    explicit MarkedBlocks(FileCodec &codec)
        : m_codec(codec)
        , m_mark(codec.mark())
    {}

    // Decodes the block just read (`more`: others follow) and appends its display text to
    // `text`. False when the block was only kept, still too short to tell the mark apart.
    bool decode(std::string_view block, bool more, std::string &text)
    {
        std::string_view data = block;
        if (!m_pending.empty()) {
            m_joined.assign(m_pending);
            m_joined.append(block);
            data = m_joined;
        }
        m_pending.clear();
        size_t start = 0;
        if (m_first && (more || !data.empty())) {
            if (data.size() < m_mark.size() && more) {
                m_pending.assign(data);
                return false;
            }
            m_first = false;
            m_hasMark = !m_mark.empty() && data.starts_with(m_mark);
            if (m_hasMark)
                start = m_mark.size();
        }
        const size_t used = m_codec.decode(reinterpret_cast<const uint8_t *>(data.data()) + start,
                                           data.size() - start, !more, text);
        m_pending.assign(data.substr(start + used));
        return true;
    }

    // Whether the file starts with the mark (known once a block has been decoded).
    bool hasMark() const { return m_hasMark; }

private:
    FileCodec &m_codec;
    const std::string_view m_mark;
    // The buffers are kept from block to block: fresh ones would cost a page fault for every
    // 4 KB of text.
    std::string m_pending, m_joined;
    bool m_first = true;
    bool m_hasMark = false;
};

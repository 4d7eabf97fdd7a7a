// The character set registry: every character set the editor knows, with its caption, short
// name and decoder, built from the code pages installed at the time.
#pragma once

#include "KivTextDecorder.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TCharSetItem
{
public:
    int32_t Id = 0;
    QString Caption;
    QString ShortName; // at most four ASCII characters; empty on the detection row
    uint8_t Flag = 0;
    DecoderClassRef DecoderClass = nullptr; // none: known, but cannot be read
    bool SwapBytes = false;
    bool SkipBom = false;

    // A new decoder for this row (owned by the caller), or none when the row has no decoder.
    std::unique_ptr<TKivDecorderBase> CreateDecoder(const QString &FileName) const;
};

class TCharSetList
{
public:
    // Builds the rows, testing each code page as it goes.
    TCharSetList();
    ~TCharSetList();
    TCharSetList(const TCharSetList &) = delete;
    TCharSetList &operator=(const TCharSetList &) = delete;

    void Clear();
    int Count() const { return int(m_items.size()); }
    // The row at Index, or none outside 0 to Count() - 1.
    TCharSetItem *Items(int Index) const;
    // The first row with this id, or none.
    TCharSetItem *FindById(int32_t Id) const;
    // Appends a row; none when it cannot be created.
    TCharSetItem *AddCharSet(int32_t Id, const QString &Caption, const QString &ShortName,
                             uint8_t Flag, DecoderClassRef DecoderClass, bool SkipBom,
                             bool SwapBytes);

private:
    std::vector<std::unique_ptr<TCharSetItem>> m_items;
};

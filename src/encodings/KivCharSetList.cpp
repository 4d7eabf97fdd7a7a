// The character set registry.
#include "KivCharSetList.h"

#include "CodePages.h"
#include "KivTextDecorder_p.h"

#include <new>

// Keeps an ordered list of character sets, each tying an id and its labels to an optional decoder
// class and two byte-order settings. The constructor fills it once, adding rows only for code
// pages that pass the validity test, so both the number of rows and their indexes depend on the
// system. Callers find a row by index or id and then ask it for a decoder; a null result at either
// step is a normal answer. The list owns its rows and hands out plain pointers to them.
std::unique_ptr<TKivDecorderBase> TCharSetItem::CreateDecoder(const QString &FileName) const
{
    if (!DecoderClass)
        return nullptr;
    // SwapBytes goes first here, while AddCharSet takes SkipBom first. Both are bool, so a mix-up
    // would still compile.
    return DecoderClass->create(FileName, SwapBytes, SkipBom);
}

TCharSetList::TCharSetList()
{
    const DecoderClassRef none = nullptr;
    const DecoderClassRef sjis = decoderClassOf<TKivDecorderBase>();
    const DecoderClassRef utf8 = decoderClassOf<TKivUTF8Decorder>();
    const DecoderClassRef utf16 = decoderClassOf<TKivUTF16Decorder>();
    auto add = [this](int32_t id, const char *caption, const char *shortName, uint8_t flag,
                      DecoderClassRef decoder, bool skipBom, bool swapBytes) {
        // The captions hold Japanese text and need UTF-8 decoding; the short names are plain
        // ASCII, for which Latin-1 is enough.
        AddCharSet(id, QString::fromUtf8(caption), QString::fromLatin1(shortName), flag, decoder,
                   skipBom, swapBytes);
    };
    // Arguments after the decoder: SkipBom, then SwapBytes.
    add(0, "自動判定", "", 1, none, false, false);
    // The Unicode and Western rows hang on code page 932 as well, so without it FindById gives
    // null for ids such as 65001 and -1.
    if (CodePages::isValidCodePage(932)) {
        add(932, "日本語(ShiftJIS)", "SJIS", 2, sjis, false, false);
        add(-932, "日本語(EUC)", "EUC", 2, decoderClassOf<TKivEUCJPDecorder>(), false, false);
        add(-933, "日本語(ISO-2022-JP)", "JIS", 2, decoderClassOf<TKivJISDecorder>(), false, false);
        add(-2, "UTF-5", "UTF5", 2, decoderClassOf<TKivUTF5Decorder>(), false, false);
        add(65000, "UTF-7", "UTF7", 2, none, false, false);
        // The two UTF-8 rows share a decoder class and differ in the sign of the id and in
        // SkipBom. Detection returns -65001 when it sees the mark EF BB BF and 65001 when the
        // bytes merely read as UTF-8.
        add(-65001, "UTF-8(BOM)", "UTF8", 2, utf8, false, false);
        add(65001, "UTF-8N", "UTF8", 0, utf8, true, false);
        // The four UTF-16 rows share one class: SwapBytes is set for the big-endian ones and
        // SkipBom for those with a mark. Detection returns these same ids, for example -3 for a
        // sample starting FE FF, so they must change together.
        add(-3, "UTF-16BE(BOM)", "U16B", 0, utf16, true, true);
        add(-4, "UTF-16LE(BOM)", "U16L", 0, utf16, true, false);
        add(-5, "UTF-16BE", "U16B", 2, utf16, false, true);
        add(-6, "UTF-16LE", "U16L", 2, utf16, false, false);
        add(-7, "UTF-32BE(BOM)", "U32B", 0, none, false, false);
        add(-8, "UTF-32LE(BOM)", "U32L", 0, none, false, false);
        add(-9, "UTF-32BE", "U32B", 2, none, false, false);
        add(-10, "UTF-32LE", "U32L", 2, none, false, false);
        add(-1, "欧米", "LTN1", 2, none, false, false);
    }
    if (CodePages::isValidCodePage(28592))
        add(28592, "中欧", "LTN2", 2, none, false, false);
    if (CodePages::isValidCodePage(949)) {
        add(949, "韓国語(EUC-KR)", "UHC", 2, none, false, false);
        add(-950, "韓国語(ISO-2022-KR)", "I2KR", 2, none, false, false);
    }
    if (CodePages::isValidCodePage(1361))
        add(1361, "韓国語(Johab)", "Jhb", 2, none, false, false);
    if (CodePages::isValidCodePage(936)) {
        add(936, "中国語(GB2312)", "GBK", 2, none, false, false);
        add(-936, "中国語(ISO-2022-CN)", "I2CN", 2, none, false, false);
        add(-937, "中国語(HZ)", "HZ", 2, none, false, false);
    }
    if (CodePages::isValidCodePage(950))
        add(950, "中国語(Big5)", "BIG5", 2, none, false, false);
    if (CodePages::isValidCodePage(28595))
        add(28595, "キリル語(Windows)", "CYRL", 2, none, false, false);
    if (CodePages::isValidCodePage(20866))
        add(20866, "キリル語(KOI8-R)", "KO8R", 2, none, false, false);
    if (CodePages::isValidCodePage(21866))
        add(21866, "キリル語(KOI8-U)", "KO8U", 2, none, false, false);
    if (CodePages::isValidCodePage(874))
        add(874, "タイ語", "THAI", 2, none, false, false);
    if (CodePages::isValidCodePage(1254))
        add(1254, "トルコ語", "TRK", 2, none, false, false);
    if (CodePages::isValidCodePage(1257))
        add(1257, "バルト語", "BALT", 2, none, false, false);
    if (CodePages::isValidCodePage(1258))
        add(1258, "ベトナム語", "VTNM", 2, none, false, false);
    // The MS-DOS row goes with the Greek one.
    if (CodePages::isValidCodePage(28597)) {
        add(28597, "ギリシャ語", "GRK", 2, none, false, false);
        add(437, "MSDOS(us)", "DOS", 2, none, false, false);
    }
}

TCharSetList::~TCharSetList()
{
    Clear();
}

void TCharSetList::Clear()
{
    // Destroys the rows, so pointers obtained earlier from Items, FindById or AddCharSet dangle
    // afterwards.
    m_items.clear();
}

TCharSetItem *TCharSetList::Items(int Index) const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (Index < 0 || size_t(Index) >= m_items.size())
        return nullptr;
    return m_items[size_t(Index)].get();
}

TCharSetItem *TCharSetList::FindById(int32_t Id) const
{
    for (const auto &item : m_items)
        if (item->Id == Id)
            return item.get();
    return nullptr;
}

TCharSetItem *TCharSetList::AddCharSet(int32_t Id, const QString &Caption, const QString &ShortName,
                                       uint8_t Flag, DecoderClassRef DecoderClass, bool SkipBom,
                                       bool SwapBytes)
{
    try {
        auto item = std::make_unique<TCharSetItem>();
        item->Id = Id;
        item->Caption = Caption;
        item->ShortName = ShortName;
        item->Flag = Flag;
        item->DecoderClass = DecoderClass;
        item->SkipBom = SkipBom;
        item->SwapBytes = SwapBytes;
        // Ids are not checked for duplicates; FindById would keep returning the earlier row. If
        // the vector cannot grow, the list is unchanged and the new row is freed on the way to the
        // handler.
        m_items.push_back(std::move(item));
        // The row lives in its own allocation, so this pointer stays good when the vector grows.
        return m_items.back().get();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// The converter between registry rows and decoders.
#include "KivTextFileConverter.h"

#include "UserPrompts.h"

#include <QCoreApplication>

// Turns a charset id into a decoder and runs it over a file or stream to fill a line list. Both
// conversions go through createDecoder, which selects the row first, so the current row changes
// even when the conversion then fails. Each conversion makes its own decoder and drops it on
// return. The QObject class only forwards to the plain object it owns.
TKivTextConvertObj::TKivTextConvertObj()
    : m_charSets(std::make_unique<TCharSetList>())
{
    m_current = m_charSets->FindById(932);
}

TKivTextConvertObj::~TKivTextConvertObj() = default;

TCharSetItem *TKivTextConvertObj::SelectCharSet(int32_t Id)
{
    // The result is stored even when the lookup finds nothing, so an unknown id leaves Current()
    // null instead of at the previous row.
    m_current = m_charSets->FindById(Id);
    return m_current;
}

QString TKivTextConvertObj::notSupportedMessage()
{
    return QCoreApplication::translate("TKivTextConvertObj",
                                       "このファイルタイプは対応していません");
}

std::unique_ptr<TKivDecorderBase> TKivTextConvertObj::createDecoder(int32_t Id,
                                                                    const QString &FileName)
{
    TCharSetItem *row = SelectCharSet(Id);
    if (!row)
        return nullptr;
    auto decoder = row->CreateDecoder(FileName);
    if (!decoder)
        showMessage(notSupportedMessage());
    return decoder;
}

bool TKivTextConvertObj::ConvertFile(int32_t Id, const QString &FileName, SjisStringList &Lines)
{
    const auto decoder = createDecoder(Id, FileName);
    if (!decoder)
        return false;
    // An error raised here passes through, so true means that the load ran to its end.
    decoder->LoadFromFile(Lines);
    return true;
}

bool TKivTextConvertObj::ConvertStream(int32_t Id, QIODevice &Stream, SjisStringList &Lines)
{
    const auto decoder = createDecoder(Id, QString());
    if (!decoder)
        return false;
    decoder->LoadFromStream(Stream, Lines);
    return true;
}

TKivTextFileConverter::TKivTextFileConverter(QObject *Owner)
    : QObject(Owner)
    , m_obj(std::make_unique<TKivTextConvertObj>())
{}

TKivTextFileConverter::~TKivTextFileConverter() = default;

bool TKivTextFileConverter::ConvertFile(int32_t Id, const QString &FileName, SjisStringList &Lines)
{
    return m_obj->ConvertFile(Id, FileName, Lines);
}

bool TKivTextFileConverter::ConvertStream(int32_t Id, QIODevice &Stream, SjisStringList &Lines)
{
    return m_obj->ConvertStream(Id, Stream, Lines);
}

// The converter: finds a charset id's row in a fresh registry, runs that row's decoder into a line
// list, and tells which row it used.
#pragma once

#include "KivCharSetList.h"
#include "SjisStringList.h"

#include <QObject>
#include <QString>
#include <memory>

class QIODevice;

class TKivTextConvertObj
{
public:
    TKivTextConvertObj();
    ~TKivTextConvertObj();

    TCharSetList *CharSets() const { return m_charSets.get(); }
    // The row selected last; the Shift-JIS row (or none) at first.
    TCharSetItem *Current() const { return m_current; }

    TCharSetItem *SelectCharSet(int32_t Id);
    // Reads the file through the decoder of row Id. False, with Lines untouched, when there is no
    // such row; false after the "not supported" message when the row has no decoder. A decoder's
    // error goes to the caller.
    bool ConvertFile(int32_t Id, const QString &FileName, SjisStringList &Lines);
    bool ConvertStream(int32_t Id, QIODevice &Stream, SjisStringList &Lines);

    // The message shown for a row that cannot be read.
    static QString notSupportedMessage();

    // Selects row Id and creates its decoder for FileName: none when there is no such row, none
    // after the "not supported" message when the row has no decoder.
    std::unique_ptr<TKivDecorderBase> createDecoder(int32_t Id, const QString &FileName);

private:
    std::unique_ptr<TCharSetList> m_charSets;
    TCharSetItem *m_current = nullptr;
};

class TKivTextFileConverter : public QObject
{
    Q_OBJECT
public:
    explicit TKivTextFileConverter(QObject *Owner = nullptr);
    ~TKivTextFileConverter() override;

    bool ConvertFile(int32_t Id, const QString &FileName, SjisStringList &Lines);
    bool ConvertStream(int32_t Id, QIODevice &Stream, SjisStringList &Lines);
    TCharSetItem *CurrentCharSet() const { return m_obj->Current(); }
    TKivTextConvertObj *convertObj() const { return m_obj.get(); }

private:
    std::unique_ptr<TKivTextConvertObj> m_obj;
};

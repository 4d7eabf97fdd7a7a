// The editing control: a QScintilla editor in UTF-8 whose document is Shift-JIS text. Its line
// list converts at the boundary, text entering the document is limited to what Shift-JIS can
// hold, and bytes that are no Shift-JIS character show as boxed hex escapes.
#pragma once

#include "TSynEditStringJPList.h"

#include <Qsci/qsciscintilla.h>
#include <memory>

// A place in the text, both 1-based: Char counts Shift-JIS bytes (a double-byte character is two).
struct TBufferCoord
{
    int Char = 1;
    int Line = 1;
    bool operator==(const TBufferCoord &) const = default;
};

class TSynEdit : public QsciScintilla
{
    Q_OBJECT
    Q_PROPERTY(bool AutoDecode READ AutoDecode WRITE SetAutoDecode STORED true)

public:
    explicit TSynEdit(QWidget *parent = nullptr);
    ~TSynEdit() override;

    TSynEditStringJPList *Lines() const { return m_lines.get(); }

    bool AutoDecode() const { return m_lines->AutoDecode(); }
    void SetAutoDecode(bool On);
    QString DecoderName() const { return m_lines->GetDecoderName(); }
    void ReloadWithCharset(int32_t Id, const QString &FileName);

    void LoadFromFile(const QString &FileName);
    // Saves through the line list; on success the document is no longer modified.
    void SaveToFile(const QString &FileName);

    TLineBreak LineBreak() const { return m_lines->LineBreak(); }
    void SetLineBreak(TLineBreak Kind) { m_lines->SetLineBreak(Kind); }

    bool Modified() const;
    void SetModified(bool On);

    TBufferCoord CaretXY() const;
    void SetCaretXY(const TBufferCoord &Place);
    int CaretX() const { return CaretXY().Char; }
    int CaretY() const { return CaretXY().Line; }

    // The text between two byte positions of the control, as stored (UTF-8).
    QByteArray RawRange(qint64 From, qint64 To) const;
    qint64 RawLength() const;

protected:
    // Typed, composed, pasted and dropped text enters through these; what Shift-JIS cannot hold
    // becomes "?" on the way in.
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;

private:
    bool m_forcedModified = false;
    std::unique_ptr<TSynEditStringJPList> m_lines;
};

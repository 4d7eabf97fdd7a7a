// The editing control on QScintilla.
#include "TSynEdit.h"

#include "CodePages.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <string>

TSynEdit::TSynEdit(QWidget *parent)
    : QsciScintilla(parent)
    , m_lines(std::make_unique<TSynEditStringJPList>(this))
{
    setUtf8(true);
    setEolMode(EolWindows);
    // Bytes that are not a Shift-JIS character (a lone byte, or either byte of a pair that is no
    // character) are kept as escape characters; show their value.
    for (int b = 0; b < 0x100; ++b) {
        const QByteArray escape = QString(QChar(char16_t(CodePages::kEscapeBase + b))).toUtf8();
        const QByteArray label = "x" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        SendScintilla(SCI_SETREPRESENTATION, escape.constData(), label.constData());
    }
}

TSynEdit::~TSynEdit() = default;

void TSynEdit::SetAutoDecode(bool On)
{
    if (m_lines->AutoDecode() != On)
        m_lines->SetAutoDecode(On);
}

void TSynEdit::ReloadWithCharset(int32_t Id, const QString &FileName)
{
    m_lines->ReloadWithCharset(Id, FileName);
}

void TSynEdit::LoadFromFile(const QString &FileName) { m_lines->LoadFromFile(FileName); }

void TSynEdit::SaveToFile(const QString &FileName)
{
    m_lines->SaveToFile(FileName);
    SetModified(false);
}

bool TSynEdit::Modified() const { return m_forcedModified || SendScintilla(SCI_GETMODIFY) != 0; }

void TSynEdit::SetModified(bool On)
{
    m_forcedModified = On;
    if (!On)
        SendScintilla(SCI_SETSAVEPOINT);
}

qint64 TSynEdit::RawLength() const { return SendScintilla(SCI_GETLENGTH); }

QByteArray TSynEdit::RawRange(qint64 From, qint64 To) const
{
    if (To <= From)
        return QByteArray();
    QByteArray out(qsizetype(To - From + 1), Qt::Uninitialized);
    const long n = SendScintilla(SCI_GETTEXTRANGE, long(From), long(To), out.data());
    out.truncate(qsizetype(n));
    return out;
}

namespace {
qsizetype sjisLength(const QByteArray &utf8)
{
    std::string sjis;
    CodePages::utf8ToSjis(utf8.constData(), size_t(utf8.size()), sjis);
    return qsizetype(sjis.size());
}
} // namespace

TBufferCoord TSynEdit::CaretXY() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, (unsigned long)pos);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, (unsigned long)line);
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    const long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, (unsigned long)main);
    TBufferCoord c;
    c.Line = int(line + 1);
    c.Char = int(sjisLength(RawRange(lineStart, pos)) + virtualSpace + 1);
    return c;
}

void TSynEdit::SetCaretXY(const TBufferCoord &Place)
{
    const long lineCount = SendScintilla(SCI_GETLINECOUNT);
    const long line = std::clamp<long>(Place.Line - 1, 0, lineCount - 1);
    long pos = SendScintilla(SCI_POSITIONFROMLINE, (unsigned long)line);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, (unsigned long)line);
    // A column inside a double-byte character puts the caret before it.
    const qsizetype target = Place.Char - 1;
    qsizetype column = 0;
    while (pos < lineEnd) {
        const long next = SendScintilla(SCI_POSITIONAFTER, (unsigned long)pos);
        const qsizetype width = sjisLength(RawRange(pos, next));
        if (column + width > target)
            break;
        column += width;
        pos = next;
    }
    SendScintilla(SCI_GOTOPOS, (unsigned long)pos);
}

void TSynEdit::keyPressEvent(QKeyEvent *e)
{
    const QString text = e->text();
    const QString kept = CodePages::filterForSjis(text);
    if (kept == text) {
        QsciScintilla::keyPressEvent(e);
        return;
    }
    QKeyEvent filtered(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                       e->nativeVirtualKey(), e->nativeModifiers(), kept, e->isAutoRepeat(),
                       ushort(e->count()));
    QsciScintilla::keyPressEvent(&filtered);
    e->setAccepted(filtered.isAccepted());
}

void TSynEdit::inputMethodEvent(QInputMethodEvent *e)
{
    const QString text = e->commitString();
    const QString kept = CodePages::filterForSjis(text);
    if (kept == text) {
        QsciScintilla::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QsciScintilla::inputMethodEvent(&filtered);
    e->setAccepted(filtered.isAccepted());
}

QByteArray TSynEdit::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    const QByteArray utf8 = QsciScintilla::fromMimeData(source, rectangular);
    return CodePages::filterForSjis(QString::fromUtf8(utf8)).toUtf8();
}

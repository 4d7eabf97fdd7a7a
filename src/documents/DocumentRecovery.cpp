// The recovery copy of an editor window's document.
#include "DocumentRecovery.h"

#include "KivTEAppIniData.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "TSynEdit.h"

#include <algorithm>
#include <cstring>

namespace {

int intervalSeconds()
{
    return AppIniData ? AppIniData->generalInt(QStringLiteral("RecoveryInterval")) : 0;
}

QByteArray lineBreakName(TLineBreak kind)
{
    switch (kind) {
    case TLineBreak::LF: return "LF";
    case TLineBreak::CR: return "CR";
    case TLineBreak::CRLF: break;
    }
    return "CRLF";
}

TLineBreak lineBreakOf(const QByteArray &name)
{
    if (name == "LF")
        return TLineBreak::LF;
    if (name == "CR")
        return TLineBreak::CR;
    return TLineBreak::CRLF;
}

} // namespace

DocumentRecovery::DocumentRecovery(TFormEditor *form)
    : QObject(form)
    , m_form(form)
    , m_document(RecoveryCopies::newDocument())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DocumentRecovery::due);
    connect(form->SynEditor, &QsciScintilla::textChanged, this, &DocumentRecovery::changed);
    connect(form->SynEditor, &TSynEdit::statusChanged, this, [this](int changes) {
        // Saved (or back to what was saved): nothing to recover any more.
        if ((changes & (scAll | scModified)) && !m_form->SynEditor->Modified())
            forget();
    });
}

DocumentRecovery::~DocumentRecovery()
{
    forget();
}

void DocumentRecovery::changed()
{
    const int interval = intervalSeconds();
    if (interval <= 0) {
        forget();
        return;
    }
    const qint64 every = qint64(interval) * 1000;
    if (!m_dirtySince.isValid())
        m_dirtySince.start();
    // After a pause; but typing that never pauses still gets a copy once the interval is over.
    qint64 wait = std::min<qint64>(kPause, every - m_dirtySince.elapsed());
    if (m_lastWrite.isValid())
        wait = std::max(wait, every - m_lastWrite.elapsed());
    m_timer.start(int(std::clamp<qint64>(wait, 0, every)));
}

void DocumentRecovery::due()
{
    // While a load fills the control it sends no change notices, and its text is half there.
    if (m_form->SynEditor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK) == 0) {
        m_timer.start(kPause);
        return;
    }
    writeNow();
}

void DocumentRecovery::writeNow()
{
    TSynEdit *control = m_form->SynEditor;
    m_timer.stop();
    m_dirtySince.invalidate();
    if (!control->Modified() || !m_form->Editor)
        return;
    RecoveryCopies::instance().write(m_document, describe(m_form->Editor, control),
                                     snapshot(control));
    m_lastWrite.start();
    m_written = true;
}

void DocumentRecovery::forget()
{
    m_timer.stop();
    m_dirtySince.invalidate();
    if (m_written)
        RecoveryCopies::instance().remove(m_document);
    m_written = false;
}

QByteArray DocumentRecovery::snapshot(const TSynEdit *control)
{
    const long length = control->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long gap
        = std::clamp(control->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), 0L, length);
    QByteArray text(qsizetype(length), Qt::Uninitialized);
    // The parts before and after the buffer's gap: asking for either leaves the gap where it is.
    if (gap > 0)
        std::memcpy(text.data(),
                    reinterpret_cast<const char *>(
                        control->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, gap)),
                    size_t(gap));
    if (length > gap)
        std::memcpy(text.data() + gap,
                    reinterpret_cast<const char *>(
                        control->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                               static_cast<unsigned long>(gap), length - gap)),
                    size_t(length - gap));
    return text;
}

RecoveryCopy DocumentRecovery::describe(TEditor *editor, const TSynEdit *control)
{
    RecoveryCopy info;
    info.fileName = editor->FileName;
    info.title = editor->GetTitle();
    info.charsetId = control->Lines()->CharsetId();
    info.decoderName = control->DecoderName();
    info.lineBreak = lineBreakName(control->LineBreak());
    info.caret = control->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return info;
}

void DocumentRecovery::restore(TEditor *editor, const RecoveryCopies::Found &found,
                               const QByteArray &text)
{
    TFormEditor *form = editor->Form;
    if (!form)
        return;
    TSynEdit *control = form->SynEditor;
    const RecoveryCopy &info = found.info;
    control->Lines()->RestoreText(text, info.charsetId, info.decoderName,
                                  lineBreakOf(info.lineBreak));
    if (!info.fileName.isEmpty())
        editor->SetFileName(info.fileName);
    form->UpdateCaption();
    form->UpdateHighlighter();
    control->SetModified(true);
    control->SendScintilla(
        QsciScintillaBase::SCI_GOTOPOS,
        static_cast<unsigned long>(std::clamp<qint64>(info.caret, 0, text.size())));
    // This process's copy is on disk before the one it replaces goes.
    form->Recovery->writeNow();
    RecoveryCopies::instance().removeFound(found.path);
}

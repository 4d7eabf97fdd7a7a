// The recovery copy of an editor window's document.
#include "DocumentRecovery.h"

#include "KivTEAppIniData.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "TSynEdit.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

int intervalSeconds()
{
    return AppIniData ? AppIniData->generalInt(QStringLiteral("RecoveryInterval")) : 0;
}

QByteArray lineBreakName(LineBreakKind kind)
{
    switch (kind) {
    case LineBreakKind::LF: return "LF";
    case LineBreakKind::CR: return "CR";
    case LineBreakKind::CRLF: break;
    }
    return "CRLF";
}

LineBreakKind lineBreakOf(const QByteArray &name)
{
    if (name == "LF")
        return LineBreakKind::LF;
    if (name == "CR")
        return LineBreakKind::CR;
    return LineBreakKind::CRLF;
}

} // namespace

DocumentRecovery::DocumentRecovery(TFormEditor *form)
    : QObject(form)
    , m_form(form)
    , m_document(RecoveryCopies::newDocument())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DocumentRecovery::due);
    m_slice.setSingleShot(true);
    connect(&m_slice, &QTimer::timeout, this, &DocumentRecovery::takeSlice);
    connect(form->SynEditor, &QsciScintilla::textChanged, this, &DocumentRecovery::changed);
    // A large document's change notice comes later; the notice before a change comes at once,
    // and ends the taking of a text that is about to change.
    connect(
        form->SynEditor, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int, int type, const char *, int, int, int, int, int, int, int) {
            if (type
                & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE
                   | QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) {
                ++m_changes;
                abandonTaking();
            }
        });
    connect(form->SynEditor, &TSynEdit::statusChanged, this, [this](int changes) {
        // Saved (or back to what was saved): nothing to recover any more.
        if ((changes & (scAll | scModified)) && !m_form->SynEditor->Modified())
            forget();
    });
}

DocumentRecovery::~DocumentRecovery() = default;

void DocumentRecovery::windowGoing()
{
    TSynEdit *control = m_form->SynEditor;
    // (The settings may be gone already: the interval is the one the last change found.)
    if (m_discarded || !control->Modified() || m_off) {
        forget();
        return;
    }
    // Changed since the last copy (or never copied): the whole text now, written before the
    // program ends.
    if (m_dirtySince.isValid() || taking() || !m_written) {
        abandonTaking();
        if (!m_form->Editor)
            return;
        RecoveryCopies::instance().write(m_document, describe(m_form->Editor, control),
                                         snapshot(control),
                                         std::exchange(m_replaces, QByteArray()));
        m_written = true;
    }
    m_timer.stop();
}

void DocumentRecovery::changed()
{
    m_discarded = false;
    // (A change has ended any taking already; a load does so by leaving the document
    // unmodified.)
    const int interval = intervalSeconds();
    m_off = interval <= 0;
    if (m_off) {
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
    abandonTaking();
    if (!control->Modified() || !m_form->Editor)
        return;
    m_info = describe(m_form->Editor, control);
    m_text = QByteArray(qsizetype(control->rawLength()), Qt::Uninitialized);
    m_taken = 0;
    m_takenAt = m_changes;
    takeSlice();
}

void DocumentRecovery::takeSlice()
{
    if (!taking())
        return;
    TSynEdit *control = m_form->SynEditor;
    // A change that sent no notice (a load) ends the taking too; the next pause starts again.
    if (m_takenAt != m_changes || control->rawLength() != m_text.size()
        || control->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK) == 0) {
        abandonTaking();
        m_timer.start(kPause);
        return;
    }
    m_taken = copySlice(control, m_text, m_taken, kSlice);
    if (m_taken < m_text.size()) {
        m_slice.start(0); // input and painting come first
        return;
    }
    RecoveryCopies::instance().write(m_document, m_info, std::exchange(m_text, QByteArray()),
                                     std::exchange(m_replaces, QByteArray()));
    m_taken = -1;
    m_lastWrite.start();
    m_written = true;
}

void DocumentRecovery::abandonTaking()
{
    m_slice.stop();
    m_text = QByteArray();
    m_taken = -1;
}

void DocumentRecovery::forget()
{
    m_timer.stop();
    m_dirtySince.invalidate();
    abandonTaking();
    if (m_written)
        RecoveryCopies::instance().remove(m_document);
    m_written = false;
    // Restored, then saved or closed: the dead process's copy is of no more use either.
    if (!m_replaces.isEmpty())
        RecoveryCopies::instance().removeFound(std::exchange(m_replaces, QByteArray()));
}

qint64 DocumentRecovery::copySlice(const TSynEdit *control, QByteArray &text, qint64 taken,
                                   qint64 most)
{
    const qint64 length = text.size();
    const qint64 gap = std::clamp<qint64>(
        control->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), 0, length);
    const qint64 end = std::min(length, taken + most);
    // The parts before and after the buffer's gap: asking for either leaves the gap where it is.
    auto copy = [&](qint64 from, qint64 to) {
        if (to <= from)
            return;
        const auto *data = reinterpret_cast<const char *>(
            control->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                   static_cast<unsigned long>(from), long(to - from)));
        std::memcpy(text.data() + from, data, size_t(to - from));
    };
    copy(taken, std::min(end, std::max(taken, gap)));
    copy(std::max(taken, gap), end);
    return end;
}

QByteArray DocumentRecovery::snapshot(const TSynEdit *control)
{
    QByteArray text(qsizetype(control->rawLength()), Qt::Uninitialized);
    copySlice(control, text, 0, text.size());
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
    form->Recovery->m_replaces = found.path;
    form->Recovery->writeNow();
}

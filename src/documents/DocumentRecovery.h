// Keeps the recovery copy of one editor window's document: after a pause in typing, and no more
// often than "RecoveryInterval" (section "General", seconds, 0 = never) allows, the control's
// text is taken (quickly, on the window's thread) and written by the recovery worker. The copy
// goes when the document is no longer modified (a save) and when the window goes (a close the
// user confirmed, the end of the program).
#pragma once

#include "RecoveryCopies.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class TEditor;
class TFormEditor;
class TSynEdit;

class DocumentRecovery : public QObject
{
    Q_OBJECT
public:
    explicit DocumentRecovery(TFormEditor *form);
    ~DocumentRecovery() override;

    // How long typing must pause before a copy is written (milliseconds).
    static constexpr int kPause = 2000;

    // Takes the text now and has it written (when the document is modified).
    void writeNow();
    // Removes the copy.
    void forget();
    quint64 document() const { return m_document; }

    // The control's whole text in one copy, without moving the control's buffer.
    static QByteArray snapshot(const TSynEdit *control);
    // What the copy says of the control's document besides its text.
    static RecoveryCopy describe(TEditor *editor, const TSynEdit *control);

    // Fills a new document with a copy found at the start: its text, file name, charset, line
    // breaks and caret, as a modified document. Its own copy is written at once, and the found
    // one removed after it.
    static void restore(TEditor *editor, const RecoveryCopies::Found &found,
                        const QByteArray &text);

private:
    void changed();
    void due();

    TFormEditor *m_form;
    quint64 m_document;
    QTimer m_timer;
    QElapsedTimer m_lastWrite;  // invalid until the first copy
    QElapsedTimer m_dirtySince; // the first change the copy does not hold yet
    bool m_written = false;     // a copy exists (or is on its way)
};

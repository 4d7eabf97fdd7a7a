// Keeps the recovery copy of one editor window's document: after a pause in typing, and no more
// often than "RecoveryInterval" (section "General", seconds, 0 = never) allows, the control's
// text is taken on the window's thread, a few megabytes at each turn of the event loop so that
// the window never waits long, and written by the recovery worker. A change while the text is
// being taken starts it over after the next pause. The copy goes when the document is no longer
// modified (a save) and when the user said to close it without saving (closing it, quitting).
// A window that goes without his word (the program ends on a signal with nobody to ask) leaves
// its latest text behind, to be offered at the next start.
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

    // The most taken from the control at one turn of the event loop.
    static constexpr qint64 kSlice = 4 << 20;

    // Starts taking the text now, to be written once it is all taken (when the document is
    // modified).
    void writeNow();
    // True while the text is being taken.
    bool taking() const { return m_taken >= 0; }
    // Removes the copy.
    void forget();
    // The user said to close the document without saving: its window's end removes the copy
    // (unless it changes again before).
    void discardOnClose() { m_discarded = true; }
    // Called as the window goes: removes the copy when the user gave it up, else writes the
    // latest text for the next start.
    void windowGoing();
    quint64 document() const { return m_document; }

    // Copies the control's text from `taken` on into `text` (as long as the control's text),
    // at most `most` bytes, without moving the control's buffer; gives the new `taken`.
    static qint64 copySlice(const TSynEdit *control, QByteArray &text, qint64 taken, qint64 most);
    // The control's whole text in one copy.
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
    void takeSlice();
    void abandonTaking();

    TFormEditor *m_form;
    quint64 m_document;
    QTimer m_timer;
    QElapsedTimer m_lastWrite;  // invalid until the first copy
    QElapsedTimer m_dirtySince; // the first change the copy does not hold yet
    bool m_written = false;     // a copy exists (or is on its way)
    bool m_discarded = false;   // the user closes it without saving
    bool m_off = false;         // "RecoveryInterval" was 0 at the last change
    quint64 m_changes = 0;      // changes to the text so far
    // The text being taken: how far, at which change, what the copy says besides the text.
    QByteArray m_text;
    qint64 m_taken = -1;
    quint64 m_takenAt = 0;
    RecoveryCopy m_info;
    QTimer m_slice;
    QByteArray m_replaces; // a found copy to remove once this one is in place
};

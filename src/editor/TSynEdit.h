// The editing control: a QScintilla editor in UTF-8 whose document is the text of a file in its
// own charset (or Shift-JIS text). Its line list converts at the boundary, text entering the
// document is limited to what the document's charset can hold, and bytes that are no character
// show as boxed hex escapes. Around that it has
// the properties settings keep for editors (EditorProperties): colours, fonts, caret shapes, the
// gutter, the behaviour flags and the key map, each applied to the control as it is set.
#pragma once

#include "AbstractSearchEngine.h"
#include "EditorGutter.h"
#include "EditorProperties.h"
#include "EditorTextStore.h"
#include "KeyStrokes.h"
#include "ScintillaCall.h"
#include "StoredFont.h"
#include "TSynEditStringJPList.h"

#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <memory>

class QAccessibleInterface;
class ScrollHint;

// A place in the text, both 1-based: Char counts columns, the Shift-JIS bytes of a character
// that has a Shift-JIS form (a double-byte character is two), else two for a wide character and
// one for any other.
struct BufferCoord
{
    int Char = 1;
    int Line = 1;
    bool operator==(const BufferCoord &) const = default;
};

// What a status change reports (several at once).
enum StatusChange {
    scAll = 0x1,
    scCaretX = 0x2,
    scCaretY = 0x4,
    scLeftChar = 0x8,
    scTopLine = 0x10,
    scInsertMode = 0x20,
    scModified = 0x40,
    scSelection = 0x80,
    scReadOnly = 0x100,
};

// Options of a search-and-replace run.
enum class SearchOption : unsigned {
    MatchCase = 0x1,
    WholeWord = 0x2,
    Backwards = 0x4,
    EntireScope = 0x8, // the whole text (or selection) instead of from the caret
    SelectedOnly = 0x10,
    Replace = 0x20,
    ReplaceAll = 0x40, // every match of the scope, not only the first
    Prompt = 0x80,     // ask the replace handler at each match
};
Q_DECLARE_FLAGS(TSynSearchOptions, SearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSynSearchOptions)

// The answer of the replace handler for one match.
enum class TSynReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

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
    // Saves through the line list, after committing what an input method composes and, with
    // eoTrimTrailingSpaces, removing the blanks at line ends (from the document too); on success
    // the document is no longer modified.
    void SaveToFile(const QString &FileName);

    LineBreakKind LineBreak() const { return m_lines->LineBreak(); }
    void SetLineBreak(LineBreakKind Kind) { m_lines->SetLineBreak(Kind); }

    bool Modified() const;
    void SetModified(bool On);

    BufferCoord caretXY() const;
    void setCaretXY(const BufferCoord &Place);
    int caretX() const { return caretXY().Char; }
    int caretY() const { return caretXY().Line; }

    // The text between two byte positions of the control, as stored (UTF-8).
    QByteArray rawRange(qint64 From, qint64 To) const;
    qint64 rawLength() const;

    // --- Properties (TSynEditProperties.cpp) ---
    // Colours are 0x00BBGGRR, 0xFF0000NN system colours, clNone, clDefault.
    // All of them at once, the gutter's included. Applying sets each in a fixed order, as its
    // setter would.
    EditorProperties properties() const;
    void applyProperties(const EditorProperties &Value);

    int ActiveLineColor() const { return m_props.activeLineColor; }
    void setActiveLineColor(int Value);
    int Color() const { return m_props.color; }
    void SetColor(int Value);
    int ExtraLineSpacing() const { return m_props.extraLineSpacing; }
    void setExtraLineSpacing(int Value);
    const StoredFont &Font() const { return m_props.font; }
    void SetFont(const StoredFont &Value);
    EditorGutter *Gutter() const { return m_gutter; }
    bool HideSelection() const { return m_props.hideSelection; }
    void SetHideSelection(bool Value);
    int InsertCaret() const { return m_props.insertCaret; }
    void setInsertCaret(int Value);
    bool InsertMode() const { return m_props.insertMode; }
    void setInsertMode(bool Value);
    const KeyStrokes &Keystrokes() const { return m_props.keystrokes; }
    void setKeystrokes(const KeyStrokes &Value);
    int MaxScrollWidth() const { return m_props.maxScrollWidth; }
    void setMaxScrollWidth(int Value);
    int MaxUndo() const { return m_props.maxUndo; }
    void setMaxUndo(int Value);
    EditorOptions Options() const { return m_props.options; }
    void setOptions(EditorOptions Value);
    bool hasOption(EditorOption Option) const { return m_props.hasOption(Option); }
    void setOption(EditorOption Option, bool On);
    int OverwriteCaret() const { return m_props.overwriteCaret; }
    void setOverwriteCaret(int Value);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value);
    int RightEdge() const { return m_props.rightEdge; }
    void setRightEdge(int Value);
    int RightEdgeColor() const { return m_props.rightEdgeColor; }
    void setRightEdgeColor(int Value);
    int ScrollHintColor() const { return m_props.scrollHintColor; }
    void setScrollHintColor(int Value) { m_props.scrollHintColor = Value; }
    int ScrollHintFormat() const { return m_props.scrollHintFormat; }
    void setScrollHintFormat(int Value);
    const SelectionColors &SelectedColor() const { return m_props.selectedColor; }
    void setSelectedColor(const SelectionColors &Value);
    int SelectionMode() const { return m_props.selectionMode; }
    void setSelectionMode(int Value);
    int TabWidth() const { return m_props.tabWidth; }
    void SetTabWidth(int Value);
    bool WantReturns() const { return m_props.wantReturns; }
    void setWantReturns(bool Value) { m_props.wantReturns = Value; }
    bool WantTabs() const { return m_props.wantTabs; }
    void setWantTabs(bool Value) { m_props.wantTabs = Value; }
    bool WordWrap() const { return m_props.wordWrap; }
    void setWordWrap(bool Value);

    // Lines with colours of their own: the handler is asked for each line on screen (1-based) and
    // returns true to colour it, setting either colour value (clNone keeps the usual one). With
    // eoSpecialLineDefaultFg such lines keep their text colours.
    using SpecialLineColorsHandler
        = std::function<bool(int Line, int &Foreground, int &Background)>;
    void setOnSpecialLineColors(SpecialLineColorsHandler Handler);

    // --- Search and replace (TSynEditSearchReplace.cpp) ---
    // The engine the next search uses (not owned); without one nothing is found.
    AbstractSearchEngine *SearchEngine() const { return m_searchEngine; }
    void setSearchEngine(AbstractSearchEngine *Engine) { m_searchEngine = Engine; }
    // Asked at each match of a prompted replace run, with the match selected and in view; Line
    // and Column are buffer coordinates of the match's start.
    using ReplaceTextHandler = std::function<TSynReplaceAction(
        const QString &Search, const QString &Replace, int Line, int Column)>;
    void setOnReplaceText(ReplaceTextHandler Handler) { m_onReplaceText = std::move(Handler); }
    // Searches for Search from the caret or through the whole scope in the direction the options
    // give. Without Replace it selects the first match and brings it into view; with it, it
    // replaces the first match or (ReplaceAll) every match, as one step of undo. Returns the
    // number of matches found. A pattern or run the engine refuses raises SearchError.
    int searchReplace(const QString &Search, const QString &Replace, TSynSearchOptions Options);

    // Buffer coordinates of a byte position of the control, and back.
    BufferCoord bufferCoordOf(long Position) const;
    long positionOf(const BufferCoord &Place) const;
    // The top-left corner of a place in the control's coordinates, and the height of a line.
    QPoint bufferToPixels(const BufferCoord &Place) const;
    int lineHeight() const;

    // The metal look's gradient in the gutter, switched per control.
    void SetGutterGradient(bool Value) { m_gutter->SetGradient(Value); }

    // --- Commands ---
    // Runs one of the editor's commands (EditorCommand), as its key would.
    void executeCommand(int Command);
    bool CanUndo() const;
    bool CanRedo() const;
    void undo() override;
    // Selects the whole text with the caret at its end, as editors do (the status bar and the
    // next key act there); `select` false removes the selection.
    void selectAll(bool select = true) override;
    // Runs a recorded step as the user's key or input would: a key-map command, or text
    // (Command 0) entered as typed, in one insertion (overwriting in overwrite mode).
    void playCommand(int Command, const QString &Text);
    // While one lives, the control plays a macro: its steps are one undo step, they are not
    // reported as commands, and the control's change notices are off (the upkeep after each
    // change is done once, when it ends).
    class macroPlayback
    {
    public:
        explicit macroPlayback(TSynEdit &editor);
        ~macroPlayback();
        macroPlayback(const macroPlayback &) = delete;
        macroPlayback &operator=(const macroPlayback &) = delete;

    private:
        TSynEdit &m_editor;
        long m_eventMask;
        bool m_outermost;
    };
    void redo() override;

    // Puts the caret on line `Line`, column `Column` (both from 1, counted as caretXY counts;
    // kept within the text) and scrolls so that the line stands in the middle of the view.
    void gotoLineCentred(int Line, int Column = 1);
    // The go-to-line command: gotoLineCentred, recorded by a macro recording as ecGotoLine.
    void gotoLine(int Line, int Column = 1);
    // A place as the go-to-line command reads it: "LINE" or "LINE:COLUMN", blanks around the
    // numbers allowed; false for anything else (numbers below 1 included).
    static bool parseLinePlace(const QString &Text, int &Line, int &Column);
    int LineCount() const { return int(m_sci.lineCount()); }
    bool selAvail() const { return !m_sci.selectionEmpty(); }

    // Bookmarks 0-9: each marks at most one line.
    void setBookMark(int Number, int Line);
    void clearBookMark(int Number);
    // The 1-based line of a bookmark, or 0 when it is not set.
    int bookMarkLine(int Number) const;
    void gotoBookMark(int Number);

    // Removes blanks (spaces and tabs) at the ends of lines, as one step that can be undone.
    void trimTrailingSpaces();

    // The gutter's width in pixels as drawn now.
    int gutterWidth() const { return m_gutterWidth; }
    // The rows the gutter paints between two heights of the text area.
    QList<EditorGutter::Row> gutterRows(int Top, int Bottom) const;
    // The caret's period of blinking in milliseconds; 0 keeps it on.
    void setCaretBlinkPeriod(int Milliseconds);
    // The rectangles the caret shape covers now (empty when it is not drawn).
    QList<QRect> caretRects() const;

    void setLexer(QsciLexer *lexer = nullptr) override;

    // --- Input methods ---
    // The cursor rectangle (where the candidate window opens) in this widget's coordinates, at
    // the caret as drawn, the preedit's own caret included.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // True while an input method shows text that is not committed yet.
    bool isComposing() const { return m_composing; }
    // Commits what an input method is composing, so that the document holds what the screen
    // shows (before it is saved).
    void finishComposition();

    // A document of this many bytes (as stored) or more is large. The control's accessibility
    // support counts the characters from the start of the document on every change and caret
    // move, so a large document gets a plain editable-text accessible object, and the control's
    // after-change notices (which that counting rides on) are off: the editor's own upkeep and
    // textChanged() follow from the before-change notices once the event loop runs. A document
    // that shrinks below half the limit is small again.
    static qint64 largeDocumentLimit();
    static void setLargeDocumentLimit(qint64 Bytes);
    bool isLargeDocument() const { return m_large; }

signals:
    // A set of StatusChange flags.
    void statusChanged(int Changes);
    // Files dropped on the control while eoDropFiles is set.
    void dropFiles(const QStringList &Files);
    // A key-map command the user ran (Text empty), or text typed or committed by an input method
    // (Command 0): what a macro recorder records. Not sent while a macro plays.
    void commandProcessed(int Command, const QString &Text);
    // The user pressed the keys of one of the window's commands (ecGotoLine, ecFileClose, ...):
    // the control runs none of them itself.
    void windowCommand(int Command);

protected:
    bool event(QEvent *e) override;
    // Typed, composed, pasted and dropped text enters through these; what the document's charset
    // cannot hold becomes "?" on the way in.
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    // Whether the control itself handles this drag of text; file drags are answered here.
    bool acceptsDrag(QDropEvent *e);
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The base's members whose names differ from ours only in letter case, and its undo and redo
    // questions, which know nothing of MaxUndo: callers go through ours.
    using QsciScintilla::color;
    using QsciScintilla::font;
    using QsciScintilla::isRedoAvailable;
    using QsciScintilla::isUndoAvailable;
    using QsciScintilla::lines;
    using QsciScintilla::setColor;
    using QsciScintilla::setFont;
    using QsciScintilla::setModified;
    using QsciScintilla::setReadOnly;
    using QsciScintilla::setTabWidth;
    using QsciScintilla::tabWidth;

    static constexpr int kStrikeOutIndicator = 21;
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }

    // Applying properties to the control.
    void applyTextLook();
    void applySelectionColors();
    void applyScrollBars();
    void applyScrollWidth();
    void applyEdge();
    void updateGutterWidth();
    void updateStrikeOut();
    void refreshSpecialLines();
    QColor colorOf(int Value, int Role) const;

    // Hint and status.
    void updateUi(int Updated);
    void showScrollHint();
    void hideScrollHint();
    void reportStatus(int Changes);

    // Commands and the key map (TSynEditCommandRunner.cpp).
    bool handleKeyStroke(QKeyEvent *e);
    void moveCaret(int Command, bool Extend);
    void moveDisplayLines(int Delta, bool Extend, bool Scroll);
    void lineEnd(bool Extend);
    void lineBreak();
    void tabKey();
    void shiftTabKey();
    void deleteLastChar();
    void indentLines(bool Indent);
    void changeCase(int Command);
    void scrollHorizontally(int Columns);
    void gotoMatchingBracket();
    void breakUndoGroup();

    // Carets (TSynEditCaret.cpp).
    void applyCaret();
    void blinkCaret();
    void invalidateCarets();
    int caretShape() const;

    // Line-wise selections and the mouse (TSynEditMouse.cpp).
    void startLineSelection();
    void applyLineSelection(int AnchorLine, int CaretLine);
    Qt::KeyboardModifiers mouseModifiers(const QMouseEvent *e) const;

    // The large-document mode and undo counting (TSynEditLargeDocument.cpp): which accessible
    // object the editor has, the change notices it gets for a document of the given length, and
    // the undo steps counted against MaxUndo.
    static QAccessibleInterface *accessibleFactory(const QString &ClassName, QObject *Object);
    void fitDocumentSize(qint64 Length);
    void dropAccessible();
    void finishQuietChanges();
    void applyUndoLimit();
    void noteModification(int Position, int ModificationType, const char *Text, int Length,
                          int LinesAdded, int Line, int FoldNow, int FoldPrev, int Token,
                          int AnnotationLinesAdded);

    // Search and replace (TSynEditSearchReplace.cpp).
    struct SearchScope;
    bool findInScope(const SearchScope &Scope, size_t From, bool Backwards, bool NotEmptyAtFrom,
                     SearchMatch &Match);
    bool acceptMatch(const char *Text, const SearchMatch &Match, bool WholeWord) const;
    int replaceRemaining(const SearchScope &Scope, size_t From, size_t To,
                         const QByteArray &ReplaceText, long &CaretAfter);
    QByteArray lineBreakBytes() const;

    const ScintillaCall m_sci{this};
    AbstractSearchEngine *m_searchEngine = nullptr;
    ReplaceTextHandler m_onReplaceText;
    bool m_forcedModified = false;
    std::unique_ptr<EditorTextStore> m_store;
    std::unique_ptr<TSynEditStringJPList> m_lines;

    // The properties the control keeps itself. Its gutter, its line list (AutoDecode) and its
    // base (ReadOnly) keep theirs; properties() fills those in.
    EditorProperties m_props;
    EditorGutter *m_gutter;

    int m_gutterWidth = -1;
    int m_gutterDigits = -1;
    int m_pendingChord = 0;
    int m_undoDepth = 0;
    int m_redoDepth = 0;
    QTimer m_caretTimer;
    int m_caretPeriod = -1;
    bool m_caretOn = true;
    QList<QRect> m_caretRects;
    int m_lineAnchorLine = -1;
    int m_lineCaretLine = -1;
    long m_lineAppliedCaret = -1;
    bool m_lineMouseSelecting = false;
    bool m_applyingLineSelection = false;
    bool m_columnDrag = false;
    bool m_strikeOutFilled = false;
    SpecialLineColorsHandler m_specialLineColors;
    QList<int> m_specialLines;
    bool m_refreshingSpecialLines = false;
    ScrollHint *m_scrollHint = nullptr;
    int m_lastStatus[6] = {-1, -1, -1, -1, -1, -1};
    enum class Accessible { None, Full, Plain };
    Accessible m_accessible = Accessible::None;
    bool m_large = false;
    bool m_quietChangesPending = false;
    bool m_playing = false;      // a macro plays: its steps are not reported again
    bool m_macroPlaying = false; // inside a macroPlayback
    bool m_macroChanged = false; // the text changed while it lives
    bool m_composing = false;
    QString m_preedit;
    // While the input method composes, the document is as it was when composing began: its
    // modified flag and the caret the status shows are those of that moment.
    bool m_composeModified = false;
    long m_composeStart = 0;
};

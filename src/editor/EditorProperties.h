// The stored look and behaviour of an editing control as one value: colours, fonts, caret
// shapes, the gutter, the behaviour flags and the key map. Settings keep one for every editor;
// an editor gives its own and takes one whole.
#pragma once

#include "GutterProperties.h"
#include "KeyStrokes.h"
#include "StoredFont.h"

#include <QtGlobal>

enum CaretType { ctVerticalLine = 0, ctHorizontalLine = 1, ctHalfBlock = 2, ctBlock = 3 };
enum SelectionKind { smNormal = 0, smLine = 1, smColumn = 2 };
enum ScrollHintStyle { shfTopLineOnly = 0, shfTopToBottom = 1 };

// The behaviour flags, numbered as settings store them.
enum EditorOption {
    eoAltSetsColumnMode = 0,
    eoAutoIndent = 1,
    eoAutoSizeMaxScrollWidth = 2,
    eoDisableScrollArrows = 3,
    eoDragDropEditing = 4,
    eoDropFiles = 5,
    eoEnhanceHomeKey = 6,
    eoEnhanceEndKey = 7,
    eoGroupUndo = 8,
    eoHalfPageScroll = 9,
    eoHideShowScrollbars = 10,
    eoKeepCaretX = 11,
    eoNoCaret = 12,
    eoNoSelection = 13,
    eoRightMouseMovesCursor = 14,
    eoScrollByOneLess = 15,
    eoScrollHintFollows = 16,
    eoScrollPastEof = 17,
    eoScrollPastEol = 18,
    eoShowScrollHint = 19,
    eoShowSpecialChars = 20,
    eoSmartTabDelete = 21,
    eoSmartTabs = 22,
    eoSpecialLineDefaultFg = 23,
    eoTabIndent = 24,
    eoTabsToSpaces = 25,
    eoTrimTrailingSpaces = 26,
};
inline constexpr int kSynEditorOptionCount = 27;
// A set of EditorOption flags, bit n for flag n.
using EditorOptions = quint32;
constexpr EditorOptions eoBit(EditorOption Option)
{
    return 1u << Option;
}
inline constexpr EditorOptions SYNEDIT_DEFAULT_OPTIONS
    = eoBit(eoAutoIndent) | eoBit(eoDragDropEditing) | eoBit(eoEnhanceEndKey) | eoBit(eoGroupUndo)
      | eoBit(eoScrollPastEol) | eoBit(eoShowScrollHint) | eoBit(eoSmartTabDelete)
      | eoBit(eoSmartTabs) | eoBit(eoTabsToSpaces);

struct SelectionColors
{
    int Background = int(0xFF00000D); // highlight
    int Foreground = int(0xFF00000E); // highlighted text
    bool operator==(const SelectionColors &) const = default;
};

// The defaults are the control's own. Colours are 0x00BBGGRR, 0xFF0000NN system colours, clNone
// or clDefault.
struct EditorProperties
{
    int activeLineColor = ColorValues::clNone;
    bool autoDecode = false;
    int color = int(0xFF000005); // window
    int extraLineSpacing = 0;
    StoredFont font;
    GutterProperties gutter;
    bool hideSelection = false;
    int insertCaret = ctVerticalLine;
    bool insertMode = true;
    KeyStrokes keystrokes = KeyStrokes::Defaults();
    int maxScrollWidth = 1024;
    int maxUndo = 1024;
    EditorOptions options = SYNEDIT_DEFAULT_OPTIONS;
    int overwriteCaret = ctBlock;
    bool readOnly = false;
    int rightEdge = 80;
    int rightEdgeColor = 0xC0C0C0;
    int scrollHintColor = int(0xFF000018); // tooltip background
    int scrollHintFormat = shfTopLineOnly;
    SelectionColors selectedColor;
    int selectionMode = smNormal;
    int tabWidth = 8;
    bool wantReturns = true;
    bool wantTabs = false;
    bool wordWrap = false;

    bool hasOption(EditorOption Option) const { return options & eoBit(Option); }

    // Brings each value into the range the control keeps it in; the control's setters and the
    // stored properties both go through this.
    static constexpr int kMaxFontPixels = 500;
    static constexpr int kMaxExtraLineSpacing = 200;

    void normalize()
    {
        gutter.normalize();
        // Sizes that cannot be drawn (a hand-edited file): the font at most 500 pixels high,
        // lines at least a pixel apart and at most 200 pixels of extra room.
        font.Height = qBound(-kMaxFontPixels, font.Height, kMaxFontPixels);
        const int fontPixels = qMax(1, qAbs(font.Height));
        extraLineSpacing = qBound(1 - fontPixels, extraLineSpacing, kMaxExtraLineSpacing);
        insertCaret = qBound(0, insertCaret, 3);
        maxScrollWidth = qBound(1, maxScrollWidth, 65535);
        maxUndo = qMax(0, maxUndo);
        options &= (1u << kSynEditorOptionCount) - 1;
        overwriteCaret = qBound(0, overwriteCaret, 3);
        scrollHintFormat = qBound(0, scrollHintFormat, 1);
        selectionMode = qBound(0, selectionMode, 2);
        tabWidth = qBound(1, tabWidth, 256);
    }

    bool operator==(const EditorProperties &) const = default;
};

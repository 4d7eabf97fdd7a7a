// A value of the editor properties in which every stored property differs from the control's
// own default: for tests of storing and applying them.
#pragma once

#include "EditorProperties.h"

// A value other than the control's own default for every stored property.
inline EditorProperties everyPropertyChanged()
{
    constexpr int ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    EditorProperties e;
    e.activeLineColor = 0x112233;
    e.autoDecode = true;
    e.color = 0x445566;
    e.extraLineSpacing = 3;
    StoredFont f;
    f.Name = QStringLiteral("ＭＳ 明朝");
    f.Height = -16;
    f.Charset = 0;
    f.Color = 0x0000FF;
    f.Style = fsBold | fsUnderline;
    e.font = f;
    GutterProperties &g = e.gutter;
    g.autoSize = true;
    g.borderColor = 0x010203;
    g.borderStyle = gbsRight;
    g.color = 0x040506;
    g.cursor = -21;
    g.digitCount = 6;
    StoredFont gf;
    gf.Name = QStringLiteral("ＭＳ Ｐゴシック");
    gf.Height = -11;
    gf.Charset = 1;
    gf.Color = 0x00FF00;
    gf.Style = fsItalic | fsStrikeOut;
    g.font = gf;
    g.gradient = true;
    g.gradientEndColor = 0x070809;
    g.gradientStartColor = 0x0A0B0C;
    g.gradientSteps = 12;
    g.leadingZeros = true;
    g.leftOffset = 5;
    g.lineNumberStart = 10;
    g.rightOffset = 7;
    g.showLineNumbers = true;
    g.useFontStyle = false;
    g.visible = false;
    g.width = 55;
    g.zeroStart = true;
    e.hideSelection = true;
    e.insertCaret = ctHalfBlock;
    e.insertMode = false;
    e.maxScrollWidth = 500;
    e.maxUndo = 20;
    e.options = eoBit(eoTabIndent) | eoBit(eoTrimTrailingSpaces) | eoBit(eoNoCaret);
    e.overwriteCaret = ctHorizontalLine;
    e.readOnly = true;
    e.rightEdge = 100;
    e.rightEdgeColor = 0x0D0E0F;
    e.scrollHintColor = 0x101112;
    e.scrollHintFormat = shfTopToBottom;
    e.selectedColor = {0x131415, 0x161718};
    e.selectionMode = smColumn;
    e.tabWidth = 3;
    e.wantReturns = false;
    e.wantTabs = true;
    e.wordWrap = true;
    // The key map: one key changed, one assignment removed, a pair of keys added.
    KeyStrokes &keys = e.keystrokes;
    const int undo = keys.FindKeycode(Qt::Key_Z | ctrl);
    keys.Replace(undo, {ecUndo, Qt::Key_F9 | alt, 0});
    keys.Delete(keys.FindKeycode(Qt::Key_Insert));
    keys.Add({ecLineSelect, Qt::Key_K | ctrl, Qt::Key_L});
    return e;
}

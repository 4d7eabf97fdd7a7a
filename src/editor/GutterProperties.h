// The gutter's stored look and rules as one value: what the editor properties keep for it.
#pragma once

#include "StoredFont.h"

#include <QtGlobal>

enum GutterBorder { gbsNone = 0, gbsMiddle = 1, gbsRight = 2 };

struct GutterProperties
{
    bool autoSize = false;
    int borderColor = int(0xFF000005);
    int borderStyle = gbsMiddle;
    int color = int(0xFF00000F);
    int cursor = 0;
    int digitCount = 4;
    StoredFont font = [] {
        StoredFont f;
        f.Name = QStringLiteral("ＭＳ ゴシック");
        f.SetSize(10);
        return f;
    }();
    bool gradient = false;
    int gradientEndColor = int(0xFF00000F);
    int gradientStartColor = int(0xFF000005);
    int gradientSteps = 48;
    bool leadingZeros = false;
    int leftOffset = 16;
    int lineNumberStart = 1;
    int rightOffset = 2;
    bool showLineNumbers = false;
    bool useFontStyle = true;
    bool visible = true;
    int width = 30;
    bool zeroStart = false;

    // Brings each value into the range the gutter keeps it in. Sizes from a hand-edited file
    // stay within what a screen shows, so that no sum of them overflows.
    static constexpr int kMaxOffset = 256;
    static constexpr int kMaxWidth = 2048;
    static constexpr int kMaxFontPixels = 500;

    void normalize()
    {
        borderStyle = qBound(0, borderStyle, 2);
        digitCount = qBound(1, digitCount, 12);
        gradientSteps = qBound(2, gradientSteps, 256);
        leftOffset = qBound(0, leftOffset, kMaxOffset);
        rightOffset = qBound(0, rightOffset, kMaxOffset);
        width = qBound(0, width, kMaxWidth);
        font.Height = qBound(-kMaxFontPixels, font.Height, kMaxFontPixels);
    }

    bool operator==(const GutterProperties &) const = default;
};

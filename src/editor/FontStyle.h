// The font style bits that fonts and highlighter attributes store.
#pragma once

// Font style bits as stored in the settings files and "HighLighter.ini".
enum FontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8, fsAll = 15 };

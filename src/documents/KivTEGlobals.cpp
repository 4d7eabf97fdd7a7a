// Process-wide state of the document windows.
#include "KivTEGlobals.h"

#include <QWidget>

QPointer<QWidget> HighlighterEditWindow;
QString MacroStatusText;

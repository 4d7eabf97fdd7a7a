// Process-wide state shared by the document windows, the main window and the option windows;
// start-up resets it.
#pragma once

#include <QPointer>
#include <QString>

class QWidget;

// The highlighter edit window while it is open.
extern QPointer<QWidget> HighlighterEditWindow;
// The macro state shown in the status bar.
extern QString MacroStatusText;

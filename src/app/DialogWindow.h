// What the program's own dialogs share: name, caption, a title bar with only the close button,
// the window font, and a column of panels filling the window.
#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;

// Sets the dialog up and returns the layout its panels go into (no margins, no spacing).
QVBoxLayout *setUpDialogWindow(QDialog *dialog, const QString &objectName, const QString &caption);

// What every window of the program follows whatever the desktop and the system locale: dates,
// times and sizes in Japanese; fixed-size dialogs that the desktop cannot resize or maximise;
// standard buttons with their captions alone.
#pragma once

class QApplication;

// Safe to call more than once.
void applyDesktopConventions(QApplication &app);

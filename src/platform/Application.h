// The application object: no exception crosses the event loop; each one that reaches it is
// shown by the default error handler.
#pragma once

#include <QApplication>

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Qt's own texts (standard buttons, file and print dialogs) in Japanese, like the program's own;
// false when the translation files are not installed.
bool installJapaneseQtTexts(QCoreApplication &app);

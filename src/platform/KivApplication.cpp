// Application object with the default error handler.
#include "KivApplication.h"

#include "FontSubstitutes.h"
#include "UserPrompts.h"

// Installs the font substitutions at construction and catches exceptions that escape event
// delivery, reporting them and returning false so that the event loop can carry on.
KivApplication::KivApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    FontSubstitutes::install();
}

bool KivApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        showException(std::runtime_error("unexpected error"));
    }
    return false;
}

// Application object with the default error handler.
#include "Application.h"

#include "DesktopConventions.h"
#include "FontSubstitutes.h"
#include "UserPrompts.h"

// The QApplication base is complete before the body runs, so the set-up steps have a living
// application object to work on.
Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    FontSubstitutes::install();
    installJapaneseQtTexts(*this);
    applyDesktopConventions(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        // What was thrown here is no std::exception and carries no what() text, so a general
        // message is shown.
        showException(std::runtime_error("unexpected error"));
    }
    return false;
}

// Message boxes, questions and the message beep behind one seam, so that tests can script the
// answers and see every text shown.
#pragma once

#include "Seam.h"

#include <QString>
#include <exception>

class QWidget;

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons {
    Ok,
    OkCancel,
    YesNo,
    YesCancel,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore
};
enum class MsgResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

class QtUserPrompts;

class UserPrompts : public Seam<UserPrompts, QtUserPrompts>
{
public:
    virtual ~UserPrompts() = default;

    // Shows `text` and waits for the answer. `defaultButton` is the 0-based button that has the
    // focus first.
    virtual MsgResult message(QWidget *parent, const QString &text, const QString &caption,
                              MsgIcon icon, MsgButtons buttons, int defaultButton = 0)
        = 0;
    virtual void beep(MsgIcon kind) = 0;
};

// The application's title: the caption of simple message boxes. Kept apart from Qt's display
// name, which the window system would append to every window caption.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// Shows a plain message with an OK button and the application title as caption.
void showMessage(const QString &text);

// The application's default error handler: shows the error's message in an error box.
void showException(const std::exception &error);

// The real message boxes.
class QtUserPrompts : public UserPrompts
{
public:
    MsgResult message(QWidget *parent, const QString &text, const QString &caption, MsgIcon icon,
                      MsgButtons buttons, int defaultButton) override;
    void beep(MsgIcon kind) override;
};

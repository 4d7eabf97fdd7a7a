/*
 * Construction installs the object as the process's UserPrompts instance and destruction clears it
 * to null; in between, each message goes to standard error, sets shown and gets its answer without
 * waiting for the user.
 */
#include "StderrPrompts.h"

#include <cstdio>

StderrPrompts::StderrPrompts(bool agree)
    : m_agree(agree)
{
    UserPrompts::setInstance(this);
}

StderrPrompts::~StderrPrompts()
{
    UserPrompts::setInstance(nullptr);
}

MsgResult StderrPrompts::message(QWidget *, const QString &text, const QString &, MsgIcon,
                                 MsgButtons buttons, int)
{
    std::fprintf(stderr, "mivo-tool: %s\n", qPrintable(text));
    shown = true;
    if (!m_agree)
        return MsgResult::Cancel;
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    default: return MsgResult::Ok;
    }
}

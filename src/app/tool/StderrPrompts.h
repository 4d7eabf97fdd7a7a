// Messages of the commands that load text as the editor does: they go to standard error, and the
// command learns that one was shown.
#pragma once

#include "UserPrompts.h"

class StderrPrompts : public UserPrompts
{
public:
    // A question is answered Yes when `agree`, else Cancel; set as the process's prompts for the
    // object's lifetime.
    explicit StderrPrompts(bool agree);
    ~StderrPrompts() override;
    StderrPrompts(const StderrPrompts &) = delete;
    StderrPrompts &operator=(const StderrPrompts &) = delete;

    MsgResult message(QWidget *, const QString &text, const QString &, MsgIcon, MsgButtons buttons,
                      int) override;
    void beep(MsgIcon) override {}

    bool shown = false;

private:
    const bool m_agree;
};

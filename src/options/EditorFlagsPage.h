// The editor options page "詳細オプション": one check box per behaviour flag.
#pragma once

#include "EditorProperties.h"

class QCheckBox;
class QWidget;

class EditorFlagsPage
{
public:
    QWidget *build();
    void load(const EditorProperties &stored);
    void store(EditorProperties &p) const;
    bool differs(const EditorProperties &stored) const;

    // Box n edits flag n; the flags not offered are hidden but kept like the others.
    QCheckBox *Options[kSynEditorOptionCount];
};

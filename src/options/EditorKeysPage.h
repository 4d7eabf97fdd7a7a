// The editor options page "キー割り当て": the stored key map as a list. It is edited in the
// key-assignment editor, which stores the map at once, so the page is never marked.
#pragma once

class QTreeWidget;
class QWidget;
class TKivButtonEX;
class TKivListViewSorter;
struct EditorProperties;

class EditorKeysPage
{
public:
    QWidget *build();
    void load(const EditorProperties &stored);

    TKivButtonEX *KeyEditButton;
    QTreeWidget *KeyList;
    TKivListViewSorter *KeySorter;
};

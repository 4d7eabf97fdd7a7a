// The key-assignment editor: the editor's key map as a list, with assignments added, changed
// and removed. Each assignment runs one command on a key, or on a key followed by a second one;
// a key another command already uses is refused with a message naming that command. The caller
// takes the edited map on OK.
#pragma once

#include "KeyStrokes.h"

#include <QDialog>

class QTreeWidget;
class TKivButtonEX;

class KeyAssignmentEditor : public QDialog
{
    Q_OBJECT
public:
    explicit KeyAssignmentEditor(const KeyStrokes &keys, QWidget *parent = nullptr);

    const KeyStrokes &keystrokes() const { return m_keys; }

    // These refuse (false, with a message) an assignment without a command or key, or whose keys
    // clash with another assignment's.
    bool addAssignment(const KeyStroke &stroke);
    bool changeAssignment(int index, const KeyStroke &stroke);
    void removeAssignment(int index);

    // Why the assignment cannot take the place `index` (-1: a new one); empty when it can.
    QString refusal(const KeyStroke &stroke, int index) const;

    // "Ctrl+K, Ctrl+B" for a two-key assignment.
    static QString keysText(const KeyStroke &stroke);

    QTreeWidget *List;
    TKivButtonEX *AddButton;
    TKivButtonEX *ChangeButton;
    TKivButtonEX *RemoveButton;

private:
    // Asks for a command and its keys; false when cancelled.
    bool askStroke(KeyStroke &stroke, const QString &caption);
    void fill(int current);
    void updateButtons();

    KeyStrokes m_keys;
};

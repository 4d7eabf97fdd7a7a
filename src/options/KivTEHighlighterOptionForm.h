// The highlighter options dialog: switches the registry's languages on and off and shows the
// colours and styles of an enabled language's attributes. Every change is saved when it is made.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class TKivButtonEX;
class TKivFormInfo;
class SyntaxHighlighter;
class TKivTableGrid;

class TFormOptHighlighter : public QDialog
{
    Q_OBJECT
public:
    explicit TFormOptHighlighter(QWidget *owner = nullptr);

    SyntaxHighlighter *Selected() const { return m_selected; }
    // Makes the highlighter of a language table row (1 for the first language) the selected one.
    void selectRow(int row);
    // Index 0 enables the selected highlighter, 1 disables it (the drop-down list's choice).
    void chooseState(int index);

    TKivTableGrid *KivTableHighlighter;
    QComboBox *StateList;
    TKivTableGrid *AttributeTable;
    QLabel *NoteLabel;
    TKivButtonEX *CloseButton;
    TKivFormInfo *KivFormInfo1;

private:
    void showSelected();
    void paintRow(int row);

    SyntaxHighlighter *m_selected = nullptr;
};

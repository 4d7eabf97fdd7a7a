// The go-to-line dialog: asks for a line number, optionally followed by ":" and a column, within
// the lines of the document, which it shows.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class GotoLineDialog : public QDialog
{
    Q_OBJECT
public:
    // `lineCount` lines to choose from; the field starts with `currentLine`.
    GotoLineDialog(int lineCount, int currentLine, QWidget *owner = nullptr);

    // The place typed, once accepted (a column not typed is 1).
    int Line() const { return m_line; }
    int Column() const { return m_column; }

    // Reads "LINE" or "LINE:COLUMN" for a document of `lineCount` lines; false for anything
    // else, a line outside 1 to `lineCount` included.
    static bool parse(const QString &text, int lineCount, int &line, int &column);

    QLabel *RangeLabel;
    QLineEdit *edtLine;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void check();

    int m_lineCount;
    int m_line = 0;
    int m_column = 1;
};

// The find dialog: the search text with its history, the options, the direction, and templates
// of regular expressions shown while "正規表現" is ticked.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TKivFormInfo;

class TTextSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget *owner);

    struct RegexTemplate
    {
        const char *name;
        const char *pattern;
    };
    static constexpr int kTemplateCount = 8;
    static const RegexTemplate kTemplates[kTemplateCount];
    // How many entries a history keeps when it is read back.
    static constexpr int kHistorySize = 10;

    bool SearchBackwards() const;
    void SetSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void SetSearchCaseSensitive(bool value);
    bool SearchFromCursor() const;
    void SetSearchFromCursor(bool value);
    bool SearchInSelectionOnly() const;
    void SetSearchInSelectionOnly(bool value);
    bool SearchWholeWords() const;
    void SetSearchWholeWords(bool value);
    bool SearchRegularExpression() const;
    void SetSearchRegularExpression(bool value);
    QString SearchText() const;
    void SetSearchText(const QString &value);
    // The combo's list, one entry per CR LF-separated line; read back as the first ten entries.
    QString SearchTextHistory() const;
    void SetSearchTextHistory(const QString &value);

    // A combo's history: the list from CR LF-separated lines, and its first entries joined back.
    static void setHistory(QComboBox *combo, const QString &lines);
    static QString history(const QComboBox *combo);
    // Closing with OK: a non-empty text moves to the top of its combo's list, replacing an entry
    // equal to it with letter case ignored.
    static void moveTextToTop(QComboBox *combo);
    // An editable combo for a text with its history. It completes from the history only with
    // the same letter case, so that the text searched for is the text typed.
    static QComboBox *historyCombo(QWidget *parent, const QString &name);

    QLabel *Label1;
    QComboBox *cbSearchText;
    QGroupBox *gbSearchOptions;
    QCheckBox *cbSearchCaseSensitive;
    QCheckBox *cbSearchWholeWords;
    QCheckBox *cbSearchFromCursor;
    QCheckBox *cbSearchSelectedOnly;
    QCheckBox *cbRegularExpression;
    QGroupBox *rgSearchDirection;
    QRadioButton *rbForward;
    QRadioButton *rbBackward;
    QGroupBox *GroupBox1;
    QComboBox *cbRegTplt;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TKivFormInfo *KivFormInfo1 = nullptr;

    void done(int result) override;

protected:
    // A dialog whose placement is remembered under `name`.
    TTextSearchDialog(QWidget *owner, const QString &name);
    // The rows of texts at the top; the replace dialog adds its own below the search text.
    QGridLayout *textRows() const { return m_textRows; }
    void showEvent(QShowEvent *event) override;

private:
    QGridLayout *m_textRows;
    bool m_placed = false;
};

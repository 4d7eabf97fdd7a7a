// The highlighter edit window: a tool window over the main window in which the colours and font
// styles of the active document's highlighter are changed ("設定", at once in every document
// using it) and saved ("保存"). It follows the active document through the window messages
// WM_HLEDIT_RELOAD, WM_HLEDIT_CLEAR and WM_HLEDIT_SELECT, and closes on WM_HLEDIT_CLOSE.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class TKivButtonEX;
class ColorBox;
class TKivFormInfo;
class SyntaxHighlighter;
class HighlighterAttribute;

class TFormEditHighlighter : public QWidget
{
    Q_OBJECT
public:
    explicit TFormEditHighlighter(QWidget *owner);

    SyntaxHighlighter *Highlighter = nullptr;
    QString SelectedName;

    // Shows a highlighter's attributes (none: an empty list and no attribute panel).
    void ShowHighlighter(SyntaxHighlighter *highlighter);
    // Selects an attribute by name, as the editor window asks while the caret moves.
    void SelectByName(const QString &name);
    // Without a remembered placement, puts the window beside `main` (to its right, else to its
    // left, else at the screen's edge on the side with more room), on the screen `main` is on.
    void PlaceBeside(const QWidget *main);
    // Where a window of `size` (frame included) goes beside `main` on `screen`.
    static QPoint besidePosition(const QRect &main, QSize size, const QRect &screen);

    QListWidget *AttributeList;
    QWidget *AttributePanel;
    ColorBox *ForegroundBox;
    ColorBox *BackgroundBox;
    QCheckBox *Bold;
    QCheckBox *Italic;
    QCheckBox *Underline;
    QCheckBox *StrikeOut;
    QWidget *UserSettingsPanel;
    QComboBox *UserSettingsList;
    TKivButtonEX *SaveButton;
    TKivButtonEX *ApplyButton;
    TKivButtonEX *CloseButton;
    TKivFormInfo *KivFormInfo1;

signals:
    // The window is closing, whatever the cause.
    void closing();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    HighlighterAttribute *selectedAttribute() const;
    void loadSelected(bool request);
    void checkChanges();
    void apply();
};

// The combo box: an edit field (or, as a drop-down list, the chosen item) with a list of items
// that drops down in a pop-up window of its own, or stays open below it.
#pragma once

#include "KivComboPopList.h"
#include "KivEditCtrl.h"

#include <QPointer>
#include <QStringList>
#include <QVector>

enum class TKivComboStyle { ucsDropDown, ucsDropDownList, ucsSimple };

class TKivCombo : public QWidget
{
    Q_OBJECT
public:
    explicit TKivCombo(QWidget *parent = nullptr);
    ~TKivCombo() override;

    TKivComboStyle Style() const { return m_style; }
    void SetStyle(TKivComboStyle style);

    // Items, each with an untyped object reference of the caller's.
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items);
    // Adds an item (at its sorted place when Sorted) and returns its index.
    int AddItem(const QString &text, void *object = nullptr);
    void ClearItems();
    int ItemCount() const { return int(m_items.size()); }
    QString ItemText(int index) const;
    void *ItemObject(int index) const;
    // The index of the item with exactly this text, or -1.
    int IndexOf(const QString &text) const;

    // The chosen item; -1: none. Setting it from code does not fire OnChange.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    // The edit's text, or the chosen item's text under ucsDropDownList.
    QString Text() const;
    void SetText(const QString &text);

    // Items are kept in order (Shift-JIS order, ASCII letters without regard to case).
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // Rows the pop-up shows before it scrolls [8].
    int DropDownCount() const { return m_dropDownCount; }
    void SetDropDownCount(int rows) { m_dropDownCount = qMax(1, rows); }
    // Width of the pop-up; 0 or less than the control: the control's width.
    int DropDownWidth() const { return m_dropDownWidth; }
    void SetDropDownWidth(int width) { m_dropDownWidth = width; }
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on);
    bool EnterMove() const { return m_enterMove; }
    void SetEnterMove(bool on);

    bool DroppedDown() const;
    void SetDroppedDown(bool down);
    // The list: the pop-up under the drop-down styles, the open list under ucsSimple.
    TKivComboPopList *PopList() const { return m_list; }
    // The edit part; null under ucsDropDownList.
    TKivEditCtrl *Edit() const
    {
        return m_style == TKivComboStyle::ucsDropDownList ? nullptr : m_edit;
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user picked an item or changed the text.
    void OnChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Style and SetStyle are the combo's kind; its look is QWidget::style().
    using QWidget::setStyle;
    using QWidget::style;
    int buttonWidth() const;
    QRect buttonRect() const;
    void layoutParts();
    void fillList();
    // Chooses `index` as the user did: the text follows and OnChange fires when it changed.
    void pickByUser(int index);
    // Keys shared by the list style and the edit part; true when handled.
    bool handleKey(QKeyEvent *event);
    int findByFirstLetter(QChar letter) const;
    void sortItems();

    TKivComboStyle m_style = TKivComboStyle::ucsDropDown;
    QStringList m_items;
    QVector<void *> m_objects;
    int m_itemIndex = -1;
    bool m_sorted = false;
    int m_dropDownCount = 8;
    int m_dropDownWidth = 0;
    bool m_autoSelect = true;
    bool m_enterMove = true;
    bool m_settingText = false;
    bool m_buttonDown = false;

    TKivEditCtrl *m_edit;
    TKivComboPopList *m_list;
};

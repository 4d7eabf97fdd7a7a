// The combo box.
#include "KivComboBox.h"

#include "KivAccessible.h"
#include "KivCompareText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <numeric>

// Builds a combo box from an edit field and a list, while the combo itself holds the item texts,
// their object pointers and the chosen index; the list only mirrors them. The style decides the
// shape: ucsSimple keeps the list as a child below the edit, the other styles open it as a pop-up,
// and ucsDropDownList hides the edit and paints the chosen item itself. Keys and list picks go
// through pickByUser, which calls SetItemIndex and then emits OnChange. SetItemIndex and SetText
// called by the program do not emit it: m_settingText mutes the edit's handler and signal blockers
// mute the list.
TKivCombo::TKivCombo(QWidget *parent)
    : QWidget(parent)
    , m_edit(new TKivEditCtrl(this))
    , m_list(new TKivComboPopList(nullptr))
{
    KivAccessible::install();
    KivAccessible::announceChanges(this);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    resize(145, 20);
    // The combo paints one frame around edit and button together, so the edit inside it has none
    // of its own.
    m_edit->SetBorderStyle(FrameBorderStyle::bsNone);
    // Lets eventFilter see the edit's keys before the edit does, and repaint the combo when the
    // edit gains or loses focus.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_edit, &TKivEditCtrl::OnChange, this, [this] {
        // Set while the combo itself writes into the edit, so that only the user's typing looks up
        // an item and emits OnChange.
        if (m_settingText)
            return;
        // Typed text chooses the item it matches exactly.
        m_itemIndex = IndexOf(m_edit->Text());
        emit OnChange();
    });

    // The pop-up takes no focus, so the keys keep going to the edit or to the combo while it is
    // open.
    m_list->setWindowFlags(Qt::Popup);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setOwner(this);
    // The pop-up is hidden before the choice is made, so a handler of OnChange already finds it
    // closed.
    connect(m_list, &TKivComboPopList::picked, this, [this](int row) {
        if (m_style != TKivComboStyle::ucsSimple)
            m_list->hide();
        pickByUser(row);
        if (m_style != TKivComboStyle::ucsDropDownList)
            m_edit->setFocus(Qt::PopupFocusReason);
    });
    connect(m_list, &TKivComboPopList::dismissed, this, [this] { update(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The open list of the simple style chooses as the user moves in it.
        if (m_style == TKivComboStyle::ucsSimple && row >= 0 && m_list->hasFocus())
            pickByUser(row);
    });
    layoutParts();
}

TKivCombo::~TKivCombo()
{
    // The pop-up is a window of its own unless the simple style made it a child.
    if (m_list && !m_list->parent())
        delete m_list;
}

// ---- items

void TKivCombo::SetItems(const QStringList &items)
{
    m_items = items;
    // Keeps m_objects as long as m_items, one null entry for each text; sortItems and ItemObject
    // rely on the two lists running in parallel.
    m_objects.fill(nullptr, items.size());
    // The old index means nothing in the new list. It is reset before fillList, which would
    // otherwise select that row again. The text in the edit stays as it was.
    m_itemIndex = -1;
    if (m_sorted)
        sortItems();
    fillList();
    update();
}

// Returns the row where the item ended up, which in a sorted combo need not be the last one.
int TKivCombo::AddItem(const QString &text, void *object)
{
    qsizetype at = m_items.size();
    if (m_sorted) {
        const QByteArray key = KivSortKey(text);
        at = 0;
        // Passes over equal keys too, so a new item lands after its equals, the same order the
        // stable sort in sortItems gives. The scan stops at the first greater key and so counts on
        // the list being sorted already.
        while (at < m_items.size() && KivCompareKeys(KivSortKey(m_items[at]), key) <= 0)
            ++at;
    }
    m_items.insert(at, text);
    m_objects.insert(at, object);
    // Keeps the same item chosen: with index 2 chosen and an insertion at 1, the item moves to 3
    // and so does the index. With nothing chosen, -1 is below every position and stays.
    if (m_itemIndex >= at)
        ++m_itemIndex;
    fillList();
    return int(at);
}

// Drops the object pointers without deleting what they point to; that remains with whoever passed
// them in.
void TKivCombo::ClearItems()
{
    m_items.clear();
    m_objects.clear();
    m_itemIndex = -1;
    fillList();
    update();
}

QString TKivCombo::ItemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : QString();
}

void *TKivCombo::ItemObject(int index) const
{
    return index >= 0 && index < m_objects.size() ? m_objects[index] : nullptr;
}

// An exact, case-sensitive match. Of duplicates the first is returned, and -1 when there is none.
int TKivCombo::IndexOf(const QString &text) const
{
    return int(m_items.indexOf(text));
}

// Switching sorting off leaves the items in their present order; only later additions go to the
// end.
void TKivCombo::SetSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    m_sorted = sorted;
    if (sorted) {
        // Sorting moves the rows, so the chosen item is remembered by text and object together;
        // the object tells apart items with the same text.
        const QString current = ItemText(m_itemIndex);
        void *currentObject = ItemObject(m_itemIndex);
        sortItems();
        m_itemIndex = -1;
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i] == current && m_objects[i] == currentObject)
                m_itemIndex = i;
        fillList();
        update();
    }
}

// Sorts row numbers instead of the texts, so one order can be applied to texts and objects alike.
// Items b, c, a whose keys sort alphabetically give the order 2, 0, 1. It leaves m_itemIndex
// alone, so the callers must set it again.
void TKivCombo::sortItems()
{
    std::vector<int> order(size_t(m_items.size()));
    std::iota(order.begin(), order.end(), 0);
    // The keys are made once per item, not at each comparison.
    std::vector<QByteArray> keys;
    for (const QString &item : m_items)
        keys.push_back(KivSortKey(item));
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return KivCompareKeys(keys[size_t(a)], keys[size_t(b)]) < 0;
    });
    QStringList items;
    QVector<void *> objects;
    for (int i : order) {
        items.append(m_items[i]);
        objects.append(m_objects[i]);
    }
    m_items = items;
    m_objects = objects;
}

// Rebuilds the list widget from m_items; to be called after each change of the items, once
// m_itemIndex fits them.
void TKivCombo::fillList()
{
    m_list->clear();
    m_list->addItems(m_items);
    if (m_itemIndex >= 0)
        m_list->setCurrentRow(m_itemIndex);
}

// ---- choice and text

void TKivCombo::SetItemIndex(int index)
{
    // An index out of range means no choice: it becomes -1, which clears the list's current row
    // and empties the edit.
    if (index < -1 || index >= m_items.size())
        index = -1;
    m_itemIndex = index;
    {
        // Without the blocker, a focused list in the simple style would report the new row and
        // come back here through pickByUser.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(index);
    }
    if (m_style != TKivComboStyle::ucsDropDownList) {
        // Were the handler not muted, it would look the text up again and, with equal texts at 1
        // and 3, turn a chosen 3 into 1.
        m_settingText = true;
        m_edit->SetText(ItemText(index));
        m_settingText = false;
    }
    update();
}

// The way for choices made by the user; an index out of range changes nothing, which also covers
// arrow keys in an empty combo.
void TKivCombo::pickByUser(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Worked out before SetItemIndex overwrites both values. Picking the item already shown emits
    // nothing, but the same index with a different text in the edit counts as a change.
    const bool changed = index != m_itemIndex || Text() != m_items[index];
    SetItemIndex(index);
    if (m_style != TKivComboStyle::ucsDropDownList && m_autoSelect)
        m_edit->SelectAll();
    if (changed)
        emit OnChange();
}

QString TKivCombo::Text() const
{
    return m_style == TKivComboStyle::ucsDropDownList ? ItemText(m_itemIndex) : m_edit->Text();
}

void TKivCombo::SetText(const QString &text)
{
    // The list style can show only items, so a text that matches none clears the choice.
    if (m_style == TKivComboStyle::ucsDropDownList) {
        SetItemIndex(IndexOf(text));
        return;
    }
    m_settingText = true;
    m_edit->SetText(text);
    m_settingText = false;
    // Free text is allowed here: it stays in the edit with index -1 when it equals no item.
    m_itemIndex = IndexOf(m_edit->Text());
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(m_itemIndex);
}

// ---- style and properties

void TKivCombo::SetStyle(TKivComboStyle style)
{
    if (m_style == style)
        return;
    // Asked before the list is hidden and the focus proxy changes, since both can move the focus;
    // it is given back at the end, once the new proxy is in place.
    const bool hadFocus = hasFocus() || m_edit->hasFocus() || m_list->hasFocus();
    m_list->hide();
    m_style = style;
    if (style == TKivComboStyle::ucsSimple) {
        // As a child the list is deleted with the combo by Qt; back as a window without a parent,
        // it is deleted by the destructor. Changing parent or window flags hides a widget, hence
        // the show afterwards.
        m_list->setParent(this);
        m_list->setWindowFlags(Qt::Widget);
        m_list->setFocusPolicy(Qt::StrongFocus);
        m_list->show();
    } else if (m_list->parent()) {
        m_list->setParent(nullptr);
        m_list->setWindowFlags(Qt::Popup);
        m_list->setFocusPolicy(Qt::NoFocus);
    }
    m_edit->setVisible(style != TKivComboStyle::ucsDropDownList);
    m_edit->SetBorderStyle(style == TKivComboStyle::ucsSimple ? FrameBorderStyle::bsSingle
                                                              : FrameBorderStyle::bsNone);
    // In the list style the edit is hidden, so the combo takes the focus and the keys itself.
    setFocusProxy(style == TKivComboStyle::ucsDropDownList ? nullptr : m_edit);
    if (style == TKivComboStyle::ucsDropDownList) {
        // The list style shows only items: text that is none is dropped.
        m_itemIndex = IndexOf(m_edit->Text());
    } else {
        // Writes the chosen item's text into the edit, which was not kept up to date in the list
        // style. m_style must be set already, because SetItemIndex looks at it.
        SetItemIndex(m_itemIndex);
    }
    layoutParts();
    updateGeometry();
    update();
    if (hadFocus)
        setFocus();
}

void TKivCombo::SetAutoSelect(bool on)
{
    m_autoSelect = on;
    m_edit->SetAutoSelect(on);
}

// The edit handles Enter by this setting when it has the focus; in the list style keyPressEvent
// does.
void TKivCombo::SetEnterMove(bool on)
{
    m_enterMove = on;
    m_edit->SetEnterMove(on);
}

// ---- the pop-up

bool TKivCombo::DroppedDown() const
{
    return m_style != TKivComboStyle::ucsSimple && m_list->isVisible();
}

// Does nothing in the simple style, whose list is always open, nor when the state is already the
// wanted one or there are no items to show.
void TKivCombo::SetDroppedDown(bool down)
{
    if (m_style == TKivComboStyle::ucsSimple || down == DroppedDown())
        return;
    if (!down) {
        m_list->hide();
        update();
        return;
    }
    if (m_items.isEmpty())
        return;
    // The pop-up is a window of its own: it takes the control's look explicitly.
    m_list->setFont(font());
    m_list->setPalette(palette());
    // Measured after the font is set, since the row height depends on it; row 0 exists because an
    // empty combo has returned above.
    const int rowHeight = qMax(m_list->sizeHintForRow(0), fontMetrics().height() + 2);
    const int rows = qMin(int(m_items.size()), m_dropDownCount);
    const int frame = 2 * m_list->frameWidth();
    const int width = qMax(this->width(), m_dropDownWidth);
    QPoint at = mapToGlobal(QPoint(0, height()));
    // With 20 items, a count of 8, rows of 17 and a frame of 1 on each side, this is 8 * 17 + 2 =
    // 138.
    const int popupHeight = rows * rowHeight + frame;
    // Open upwards when the screen has no room below.
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // Both conditions must hold: when the list fits neither below nor above, it stays below.
        // On a screen from 0 to 1079, a combo 20 high at 1000 would need 1020 + 138 = 1158, so the
        // list opens at 862.
        if (at.y() + popupHeight > available.bottom()
            && mapToGlobal(QPoint(0, 0)).y() - popupHeight >= available.top())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popupHeight);
        // The inner qMax keeps the upper bound from falling below the lower one when the list is
        // wider than the screen; it then starts at the left edge.
        at.setX(
            qBound(available.left(), at.x(), qMax(available.left(), available.right() - width)));
    }
    m_list->setVerticalScrollBarPolicy(m_items.size() > m_dropDownCount ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
    m_list->setGeometry(QRect(at, QSize(width, popupHeight)));
    {
        // Showing the current choice in the list is no choice by the user. An index of -1 leaves
        // no row selected.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(m_itemIndex);
    }
    if (m_itemIndex >= 0)
        m_list->scrollToItem(m_list->item(m_itemIndex));
    m_list->show();
    update();
}

// ---- geometry and painting

int TKivCombo::buttonWidth() const
{
    if (m_style == TKivComboStyle::ucsSimple)
        return 0;
    QStyleOption option;
    option.initFrom(this);
    const int extent = QWidget::style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
    return qMax(16, extent + 1);
}

QRect TKivCombo::buttonRect() const
{
    const int frame = KivFieldFrameWidth(this, FrameBorderStyle::bsSingle);
    const int width = buttonWidth();
    return QRect(this->width() - frame - width, frame, width, height() - 2 * frame);
}

// Run again whenever size, font or style changes, since the edit and the list have no layout to
// place them.
void TKivCombo::layoutParts()
{
    if (m_style == TKivComboStyle::ucsSimple) {
        const int editHeight = m_edit->sizeHint().height();
        m_edit->setGeometry(0, 0, width(), editHeight);
        m_list->setGeometry(0, editHeight, width(), qMax(0, height() - editHeight));
        return;
    }
    const int frame = KivFieldFrameWidth(this, FrameBorderStyle::bsSingle);
    m_edit->setGeometry(frame, frame, qMax(0, width() - 2 * frame - buttonWidth()),
                        height() - 2 * frame);
}

QSize TKivCombo::sizeHint() const
{
    const int height = m_edit->sizeHint().height();
    // Room for the edit and m_dropDownCount rows: an edit of 20, 8 rows and a font height of 15
    // give 20 + 8 * 17 + 4 = 160.
    if (m_style == TKivComboStyle::ucsSimple)
        return QSize(145, height + m_dropDownCount * (fontMetrics().height() + 2) + 4);
    return QSize(145, height);
}

QSize TKivCombo::minimumSizeHint() const
{
    return QSize(buttonWidth() + 24, m_edit->minimumSizeHint().height());
}

// In the simple style the edit and the list cover the combo and draw themselves.
void TKivCombo::paintEvent(QPaintEvent *)
{
    if (m_style == TKivComboStyle::ucsSimple)
        return;
    QPainter painter(this);
    KivPaintFieldFrame(painter, this, FrameBorderStyle::bsSingle, false);
    const QRect button = buttonRect();
    QStyleOption option;
    option.initFrom(this);
    option.rect = button;
    const bool down = m_buttonDown || DroppedDown();
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    QWidget::style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    QRect arrow(0, 0, 8, 8);
    // The arrow shifts by one pixel with the sunken button, so that it seems to be pressed along
    // with it.
    arrow.moveCenter(button.center() + (down ? QPoint(1, 1) : QPoint()));
    option.rect = arrow;
    QWidget::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);

    if (m_style != TKivComboStyle::ucsDropDownList)
        return;
    const int frame = KivFieldFrameWidth(this, FrameBorderStyle::bsSingle);
    // Leaves one pixel free towards the frame and the button: at width 145, frame 2 and button 18,
    // the button starts at 125 and the area runs from 3 to 123.
    const QRect area(frame + 1, frame + 1, button.left() - frame - 2, height() - 2 * frame - 2);
    const QPalette &pal = palette();
    QColor textColor
        = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    // While the list is open the highlight is left to its current row.
    if (hasFocus() && !DroppedDown()) {
        painter.fillRect(area, pal.brush(QPalette::Highlight));
        textColor = pal.color(QPalette::HighlightedText);
    }
    painter.setPen(textColor);
    const QString text
        = fontMetrics().elidedText(ItemText(m_itemIndex), Qt::ElideRight, area.width() - 4);
    painter.drawText(area.adjusted(2, 0, -2, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (hasFocus() && !DroppedDown()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area;
        focus.backgroundColor = pal.color(QPalette::Highlight);
        QWidget::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// ---- keyboard and mouse

int TKivCombo::findByFirstLetter(QChar letter) const
{
    const QString wanted = QString(letter).toCaseFolded();
    const int count = int(m_items.size());
    for (int step = 1; step <= count; ++step) {
        // Starts just after the chosen item and wraps round, so typing a letter repeatedly walks
        // through its items. With 5 items and index 3 the order is 4, 0, 1, 2, 3, the chosen one
        // last; with no choice it starts at 0.
        const int i = (qMax(m_itemIndex, -1) + step) % count;
        if (m_items[i].toCaseFolded().startsWith(wanted))
            return i;
    }
    return -1;
}

// Shared by both keyboard paths: keyPressEvent in the list style, eventFilter when the edit has
// the focus. True means the key is used up.
bool TKivCombo::handleKey(QKeyEvent *event)
{
    // Arrow keys on the number pad carry the keypad modifier; without it they count as plain
    // arrows.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_F4
        || ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::AltModifier)) {
        SetDroppedDown(!DroppedDown());
        return true;
    }
    // Shift and Ctrl combinations are left to the edit, which needs them for its selection and
    // caret.
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    // Stops at the last item. With no choice, Down takes item 0, and in an empty combo the result
    // is -1, which pickByUser ignores.
    case Qt::Key_Down: pickByUser(qMin(m_itemIndex + 1, int(m_items.size()) - 1)); return true;
    case Qt::Key_Up: pickByUser(qMax(m_itemIndex - 1, 0)); return true;
    case Qt::Key_PageDown:
        pickByUser(qMin(m_itemIndex + m_dropDownCount, int(m_items.size()) - 1));
        return true;
    case Qt::Key_PageUp: pickByUser(qMax(m_itemIndex - m_dropDownCount, 0)); return true;
    default: return false;
    }
}

void TKivCombo::keyPressEvent(QKeyEvent *event)
{
    if (m_style == TKivComboStyle::ucsDropDownList) {
        if (handleKey(event))
            return;
        const int key = event->key();
        if (key == Qt::Key_Home && !m_items.isEmpty()) {
            pickByUser(0);
            return;
        }
        if (key == Qt::Key_End && !m_items.isEmpty()) {
            pickByUser(int(m_items.size()) - 1);
            return;
        }
        // When EnterMove is off, Enter has no printable text and passes on to the base class, so a
        // dialog can still use it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterMove) {
            focusNextChild();
            return;
        }
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint()
            && !(event->modifiers() & Qt::ControlModifier)) {
            const int found = findByFirstLetter(text.at(0));
            if (found >= 0)
                pickByUser(found);
            // A printable key is used up even when no item starts with it.
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool TKivCombo::eventFilter(QObject *watched, QEvent *event)
{
    // Left out in the simple style, where the edit keeps its arrow keys and there is no pop-up to
    // open.
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && m_style != TKivComboStyle::ucsSimple)
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    if (watched == m_edit
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void TKivCombo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_style == TKivComboStyle::ucsSimple)
        return;
    // In the list style a press anywhere opens or closes the list; with an edit only the button
    // does.
    if (m_style == TKivComboStyle::ucsDropDownList
        || buttonRect().contains(event->position().toPoint())) {
        if (m_style == TKivComboStyle::ucsDropDownList)
            setFocus(Qt::MouseFocusReason);
        else
            m_edit->setFocus(Qt::MouseFocusReason);
        SetDroppedDown(!DroppedDown());
    }
}

void TKivCombo::resizeEvent(QResizeEvent *event)
{
    layoutParts();
    QWidget::resizeEvent(event);
}

void TKivCombo::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void TKivCombo::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TKivCombo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The edit and the pop-up get the font explicitly, and the parts are placed again because
        // their heights follow from it.
        m_edit->setFont(font());
        m_list->setFont(font());
        layoutParts();
        updateGeometry();
    } else if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // A disabled combo must not keep its pop-up open, as that is a separate window and would
        // still take picks.
        SetDroppedDown(false);
    }
    update();
    QWidget::changeEvent(event);
}

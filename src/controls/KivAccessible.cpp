// Accessible interfaces of the self-drawn controls.
#include "KivAccessible.h"

#include "CodePages.h"
#include "GradientControl.h"
#include "KivComboBox.h"
#include "KivCustomNum.h"
#include "KivEditCtrl.h"
#include "KivSpinNumEdit.h"
#include "KivTableGrid.h"
#include "PageControl.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

namespace {

// Lets assistive technology read the self-drawn widgets. install() registers factory(), which
// wraps a widget in the interface class for its type; the grid and the rows of tabs make
// interfaces for their cells and tabs on demand and delete them when they go themselves. Names
// come from a set accessible name, a caption, a hint, or a label that labelling() finds near the
// widget. Changes travel the other way: announceChanges() hooks a control, and while listening()
// is true its events go through tell(), first to the observer and then to Qt.
const char *const kRoleProperty = "kivAccessibleRole";

// The function is a local static, built on first use, so it exists whatever the order in which
// other statics are set up. It starts empty, which listening() and tell() take as no observer.
std::function<void(QAccessibleEvent *)> &observer()
{
    static std::function<void(QAccessibleEvent *)> seeing;
    return seeing;
}

// "保存(&S)" is read "保存(S)"; "&&" is an ampersand.
QString withoutMnemonic(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an ampersand is consumed together with it, so pairs are read from
        // the left: "A&&&B" gives "A&B". An ampersand at the very end marks nothing and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&')) {
                out += text[i];
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A caption of symbols alone ("▶", "…") says nothing read aloud.
bool saysSomething(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// Goes by class name through the meta-object, which covers subclasses without needing the button
// classes declared here. The strings must match those names letter for letter, "Grahic" included;
// renaming a class would turn its buttons into panels here with no compile error.
bool isButton(const QWidget *w)
{
    return w->inherits("TKivCustomButtonEX") || w->inherits("TKivCustomGrahicButtonEX");
}

// The text a neighbour shows as a label: a label's text, or the caption of a gradient panel
// that holds no controls (a section title).
QString labelTextOf(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    // Buttons are passed over because a button next to a field does not label it. The child search
    // goes through all levels, so a panel with a control nested deep inside is no title either.
    if (const auto *panel = qobject_cast<const GradientControl *>(w))
        if (!isButton(panel) && panel->findChildren<QWidget *>().isEmpty())
            return panel->Caption();
    return QString();
}

// The layout among `layout` and those inside it that holds `w` directly, or null.
QLayout *layoutHolding(QLayout *layout, const QWidget *w, int *index)
{
    // Also ends the recursion: an item that holds a widget or a spacer has a null layout(). The
    // index is written only when the widget is found, and it counts within the returned layout,
    // not within the outer one.
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout *inner = layoutHolding(item->layout(), w, index))
            return inner;
    }
    return nullptr;
}

QString nameOfGradient(const GradientControl *c, bool *fromHint = nullptr)
{
    // Reset before the first return, so a caller never reads a stale value when a set accessible
    // name wins.
    if (fromHint)
        *fromHint = false;
    if (!c->accessibleName().isEmpty())
        return c->accessibleName();
    const QString caption = withoutMnemonic(c->Caption());
    const QString hint = c->toolTip();
    // A button says what its caption says; a panel with a hint (a status panel) is named by the
    // hint and shows its caption as its value.
    if (isButton(c) ? !saysSomething(caption) && !hint.isEmpty() : !hint.isEmpty()) {
        // Tells the caller that the caption was not used as the name. GradientAccessible then
        // gives a panel's caption as its description and value, so that it isn't lost.
        if (fromHint)
            *fromHint = true;
        return hint;
    }
    // A button with a hint gets here if its caption has a letter or digit, so "保存(&S)" is named
    // "保存(S)" while "▶" would have taken the hint. Without a hint, "▶" stays the name; a
    // neighbouring label is looked for only when the caption is empty.
    return caption.isEmpty() ? KivAccessible::labelOf(c) : caption;
}

// The hint comes last: it serves as the name only when no name was set and neither a label nor a
// group box title was found.
QString nameOfField(const QWidget *w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    const QString label = KivAccessible::labelOf(w);
    return label.isEmpty() ? w->toolTip() : label;
}

// The gradient panels and buttons (tool bar and dialog buttons, status panels, section titles).
class GradientAccessible : public QAccessibleWidget
{
public:
    explicit GradientAccessible(GradientControl *c)
        : QAccessibleWidget(c, roleOf(c))
    {}

    static QAccessible::Role roleOf(const GradientControl *c)
    {
        // Runs while the base class is being constructed, hence static, and the result is handed
        // to the base once. setRole() therefore has to be called before the interface is first
        // made, and a panel that gains children later keeps the role it had.
        const QVariant chosen = c->property(kRoleProperty);
        if (chosen.isValid())
            return QAccessible::Role(chosen.toInt());
        if (isButton(c))
            return QAccessible::PushButton;
        return c->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()
                   ? QAccessible::StaticText
                   : QAccessible::Grouping;
    }
    GradientControl *control() const { return static_cast<GradientControl *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        bool fromHint = false;
        const QString name = nameOfGradient(control(), &fromHint);
        switch (t) {
        case QAccessible::Name: return name;
        case QAccessible::Description:
            // A description set on the widget wins over the caption and the hint.
            if (!control()->accessibleDescription().isEmpty())
                return control()->accessibleDescription();
            // A status panel tells what it shows; a button named by its caption tells its hint.
            if (fromHint && !isButton(control()))
                return control()->Caption().simplified();
            // The hint is left out when it already is the name, so it isn't read twice.
            return control()->toolTip() == name ? QString() : control()->toolTip();
        case QAccessible::Value:
            // A panel with the hint "Encoding" and the caption "  Shift-JIS " has the name
            // "Encoding" and the value "Shift-JIS"; simplified() removes the padding spaces.
            return fromHint && !isButton(control()) ? control()->Caption().simplified() : QString();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // isPressed() covers both the mouse held over the button and Space held down, so the state
        // matches what is drawn.
        if (isButton(control()))
            s.pressed = control()->isPressed();
        return s;
    }
    QStringList actionNames() const override
    {
        return isButton(control()) && control()->isEnabled() ? QStringList{pressAction()}
                                                             : QStringList();
    }
    void doAction(const QString &action) override
    {
        // Emits the signal itself instead of imitating a press and release, so connected slots run
        // as they do for a click. The checks repeat those of actionNames() because an action can
        // be requested without asking for the list first; a disabled button then does nothing.
        if (action == pressAction() && isButton(control()) && control()->isEnabled())
            emit control()->OnClick();
    }
};

// The edit field: its text is read through the text interface, in characters as shown.
class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit EditAccessible(TKivEditCtrl *e)
        : QAccessibleWidget(e, QAccessible::EditableText)
    {}
    TKivEditCtrl *edit() const { return static_cast<TKivEditCtrl *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the text interface is a second base at another address within the
        // object, and a void pointer made from plain `this` would point at the wrong part. The
        // other interface_cast() methods follow the same rule.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // The edit part of a combo box is named by the box.
            const QWidget *owner = edit()->parentWidget();
            // A name set on the edit part itself still wins; the box is asked only when there is
            // none.
            if (edit()->accessibleName().isEmpty() && qobject_cast<const TKivCombo *>(owner))
                return nameOfField(owner);
            return nameOfField(edit());
        }
        case QAccessible::Value: return edit()->Text();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A read-only field stays focusable and selectable, so its text can still be walked
        // through and read.
        s.readOnly = edit()->Readonly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // Offsets count characters as shown; the field keeps Shift-JIS bytes.
    int charsIn(int bytes) const
    {
        // Decodes the bytes before the offset and counts the result. For "aあb" the byte offset 3
        // gives 2, since "あ" takes two bytes in Shift-JIS. The offset has to lie between
        // characters, not inside a two-byte one.
        return int(CodePages::sjisToDisplay(edit()->SjisText().left(bytes)).size());
    }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The field has at most one selection, so an index other than 0 reports the empty range
        // set above.
        if (index != 0 || edit()->SelLength() == 0)
            return;
        *start = charsIn(edit()->SelStart());
        *end = charsIn(edit()->SelStart() + edit()->SelLength());
    }
    int selectionCount() const override { return edit()->SelLength() > 0 ? 1 : 0; }
    // This interface only reads: requests to select, move the caret or scroll are accepted and do
    // nothing.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return charsIn(edit()->CaretPos()); }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->Text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->Text().size()); }
    // Places of characters on the screen are not given: the rectangle is empty, and a point gives
    // -1 for no character.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }
};

// The combo box speaks for its edit part: EditAccessible borrows the name worked out here, and the
// value is the same text that announceChanges() reports when the edit part changes.
class ComboAccessible : public QAccessibleWidget
{
public:
    explicit ComboAccessible(TKivCombo *c)
        : QAccessibleWidget(c, QAccessible::ComboBox)
    {}
    TKivCombo *combo() const { return static_cast<TKivCombo *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return nameOfField(combo());
        case QAccessible::Value: return combo()->Text();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->DroppedDown();
        s.focusable = true;
        return s;
    }
};

// Number fields: a value with its bounds; the arrows of the spin field are part of it.
class NumAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit NumAccessible(TKivCustomNum *n)
        : QAccessibleWidget(n, qobject_cast<TKivSpinNumEdit *>(n) ? QAccessible::SpinBox
                                                                  : QAccessible::EditableText)
    {}
    TKivCustomNum *field() const { return static_cast<TKivCustomNum *>(widget()); }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // childCount(), child() and indexOfChild() have to agree that there are no children. Otherwise
    // the base class would list the inner widgets, and the arrows would be read as separate items.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return nameOfField(field());
        case QAccessible::Value: return field()->DisplayText();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = field()->ReadOnly();
        s.editable = !s.readOnly;
        s.focusable = true;
        return s;
    }
    QVariant currentValue() const override
    {
        bool ok = false;
        // Thousands separators are removed and the C locale is used, so "1,234.5" is read as
        // 1234.5 whatever the system's decimal sign. Text that is no number, such as an empty
        // field or a lone minus sign, is reported as 0.
        const double v = QLocale::c().toDouble(field()->Text().remove(QLatin1Char(',')), &ok);
        return ok ? QVariant(v) : QVariant(0.0);
    }
    // The value can be read but not set through this interface.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return field()->MaxValue(); }
    QVariant minimumValue() const override { return field()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }
};

class GridAccessible;

// An item its widget draws itself (a grid cell, a tab): it has no object and no children, and
// its widget's interface is its parent.
template <class Owner> class ItemAccessible : public QAccessibleInterface
{
public:
    explicit ItemAccessible(Owner *owner)
        : m_owner(owner)
    {}
    // Without an object Qt can't find or drop this interface by itself, so the owning widget's
    // interface registers it and keeps its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        // Goes through the top-level widget because a child widget often has no window handle of
        // its own.
        return m_owner ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    // Becomes null when the widget is destroyed. An item can be asked after that, so methods test
    // it before they use the widget.
    QPointer<Owner> m_owner;
};

// One cell of the table grid; header cells are the fixed rows.
class GridCellAccessible : public ItemAccessible<TKivCustomTableGrid>,
                           public QAccessibleTableCellInterface
{
public:
    GridCellAccessible(TKivCustomTableGrid *grid, int col, int row)
        : ItemAccessible(grid)
        , m_col(col)
        , m_row(row)
    {}
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }
    bool isValid() const override
    {
        // Only the position is stored, so the table may shrink under an existing interface. One
        // made for row 9 is invalid while the table has 5 rows, and valid again once it has grown
        // past that row.
        return m_owner && m_col < m_owner->ColCount() && m_row < m_owner->RowCount();
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return QString();
        return m_owner->GetCellText(m_col, m_row);
    }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_owner->CellRect(m_col, m_row);
        // The cell's rectangle is in viewport coordinates; mapping it through the grid widget
        // itself would shift it by the frame.
        return QRect(m_owner->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        // Only fixed rows make a header: a cell in a fixed column below them is an ordinary cell.
        return m_owner && m_row < m_owner->FixedRowCount() ? QAccessible::ColumnHeader
                                                           : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = m_row >= m_owner->FixedRowCount();
        s.selected = isSelected();
        s.focused = s.selected && m_owner->hasFocus();
        const QRect r = m_owner->CellRect(m_col, m_row);
        // A cell scrolled out of view keeps its interface and its place among the children; it is
        // only marked invisible and offscreen.
        s.invisible = !m_owner->isVisible() || !m_owner->viewport()->rect().intersects(r);
        s.offscreen = s.invisible;
        return s;
    }

    bool isSelected() const override
    {
        if (!isValid() || m_row < m_owner->FixedRowCount())
            return false;
        // GetSelected(1) is the row and GetSelected(0) the column. In row mode the column is
        // ignored, so the whole row counts as selected; in cell mode both must match, and in other
        // modes nothing is selected.
        if (m_owner->SelectMode() == TKivSelectMode::smRow)
            return m_owner->GetSelected(1) == m_row;
        return m_owner->SelectMode() == TKivSelectMode::smCell && m_owner->GetSelected(1) == m_row
               && m_owner->GetSelected(0) == m_col;
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    // The table interface counts rows from the first non-fixed one. With one fixed row, grid row 3
    // is reported as 2 and the header row as -1; GridAccessible::indexOfChild() adds the fixed
    // rows back.
    int rowIndex() const override { return m_row - (m_owner ? m_owner->FixedRowCount() : 0); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    int m_col;
    int m_row;
};

// The table grid: its cells are its children, the fixed rows first, row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(TKivCustomTableGrid *g)
        : QAccessibleWidget(g, QAccessible::Table)
    {}
    ~GridAccessible() override
    {
        // The cell interfaces have no object whose end would remove them from Qt's cache, so they
        // have to be deleted here by id.
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }
    TKivCustomTableGrid *grid() const { return static_cast<TKivCustomTableGrid *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return nameOfField(grid());
        return QAccessibleWidget::text(t);
    }

    // The cell's interface, made once and kept while the grid lives.
    QAccessibleInterface *cell(int col, int row) const
    {
        if (col < 0 || row < 0 || col >= grid()->ColCount() || row >= grid()->RowCount())
            return nullptr;
        // Packs the position into one key, the row in the upper 32 bits and the column in the
        // lower. Neither is negative after the check above, so two cells can't share a key.
        const qint64 key = (qint64(row) << 32) | quint32(col);
        // The id is looked up again because its interface may have been deleted in the meantime;
        // in that case a new one is made and replaces the old entry.
        if (const auto found = m_cells.constFind(key); found != m_cells.constEnd())
            if (QAccessibleInterface *known = QAccessible::accessibleInterface(*found))
                return known;
        auto *made = new GridCellAccessible(grid(), col, row);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int childCount() const override { return grid()->ColCount() * grid()->RowCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int cols = grid()->ColCount();
        // Children run row by row: with 3 columns, index 7 is column 1 of row 2. The test for no
        // columns avoids a division by zero, and an index past the last cell gives a row that
        // cell() refuses.
        return index < 0 || cols == 0 ? nullptr : cell(index % cols, index / cols);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || child->role() == QAccessible::Table)
            return -1;
        // The cast is needed only because tableCellInterface() isn't const. An interface that is
        // no table cell returns null there and gets -1.
        const auto *c = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
        if (!c)
            return -1;
        // Undoes child(): with 3 columns and one fixed row, the cell at column 1 of grid row 2 has
        // rowIndex() 1, and (1 + 1) * 3 + 1 gives 7 again.
        return (c->rowIndex() + grid()->FixedRowCount()) * grid()->ColCount() + c->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        int col = 0, row = 0;
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        return grid()->CellAt(at, &col, &row) ? cell(col, row) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // The selected cell stands for the focus, which the grid widget itself holds. A negative
        // column is taken as column 0, and a negative row makes cell() return null.
        return grid()->hasFocus() ? cell(qMax(0, grid()->GetSelected(0)), grid()->GetSelected(1))
                                  : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // The table interface passes the row first and leaves out the fixed rows, whereas cell()
        // takes the column first and counts all rows. With one fixed row, cellAt(0, 2) is cell(2,
        // 1).
        return cell(column, row + grid()->FixedRowCount());
    }
    int columnCount() const override { return grid()->ColCount(); }
    int rowCount() const override { return grid()->RowCount() - grid()->FixedRowCount(); }
    QString columnDescription(int column) const override
    {
        // With several fixed rows the topmost one describes the column, the same row that
        // columnHeaderCells() uses.
        return grid()->FixedRowCount() > 0 && column < grid()->ColCount()
                   ? grid()->GetCellText(column, 0)
                   : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedRow() const
    {
        // The result counts from the first non-fixed row; -1 stands for no selection, for a
        // selection inside the fixed rows and for one past the end. The methods below rely on that
        // single value.
        const int row = grid()->GetSelected(1) - grid()->FixedRowCount();
        return grid()->SelectMode() == TKivSelectMode::smNone || row < 0 || row >= rowCount() ? -1
                                                                                              : row;
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const int row = selectedRow();
        if (row < 0)
            return cells;
        // Row mode lists every cell of the row, fixed columns included. In cell mode there is at
        // most one, and none when the selected column doesn't exist.
        if (grid()->SelectMode() == TKivSelectMode::smRow) {
            for (int c = 0; c < columnCount(); ++c)
                cells.append(cellAt(row, c));
        } else if (QAccessibleInterface *one = cellAt(row, grid()->GetSelected(0))) {
            cells.append(one);
        }
        return cells;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override
    {
        // A selected cell does not make its row selected: in cell mode this is 0, and
        // selectedRows() is empty.
        return grid()->SelectMode() == TKivSelectMode::smRow && selectedRow() >= 0 ? 1 : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        return selectedRowCount() ? QList<int>{selectedRow()} : QList<int>();
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        // The count is tested first, or asking about row -1 would match the -1 that selectedRow()
        // returns for no selection.
        return selectedRowCount() && row == selectedRow();
    }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        // Keeps the current column if it lies past the fixed ones, else takes the first non-fixed
        // column. SelectCell() counts the fixed rows, so with one of them row 0 here is grid row
        // 1.
        grid()->SelectCell(qMax(grid()->FixedColCount(), grid()->GetSelected(0)),
                           row + grid()->FixedRowCount());
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // Mutable because cells are made on demand inside const queries such as child() and childAt().
    mutable QHash<qint64, QAccessible::Id> m_cells;
};

// Defined after GridAccessible because it needs that class complete. A header cell has no header
// of its own and gets an empty list, as does a cell in a table without fixed rows.
QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    if (!isValid() || m_owner->FixedRowCount() == 0 || m_row < m_owner->FixedRowCount())
        return {};
    // The cast holds because factory() makes a GridAccessible for this type of grid. Going through
    // its cell() hands out the same header interface that child() gives.
    auto *table = static_cast<GridAccessible *>(parent());
    QAccessibleInterface *header = table ? table->cell(m_col, 0) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>();
}

// One tab of the rows of tabs.
class TabAccessible : public ItemAccessible<TabRows>
{
public:
    TabAccessible(TabRows *rows, int index)
        : ItemAccessible(rows)
        , m_index(index)
    {}
    // Only the index is stored, so after a tab is removed this interface speaks for the tab now at
    // that place, or becomes invalid if there is none.
    bool isValid() const override { return m_owner && m_index < m_owner->model()->count(); }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name
                   ? withoutMnemonic(m_owner->model()->tabText(m_index))
                   : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // value() gives an empty rectangle when the layout has no entry for this index, where
        // plain indexing would read past the end.
        const QRect r = m_owner->layoutTabs(m_owner->width()).value(m_index);
        return QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.selected = m_owner->model()->currentIndex() == m_index;
        s.invisible = !m_owner->isVisible();
        return s;
    }

private:
    int m_index;
};

// The rows of tabs: a list of page tabs, the chosen one selected.
class TabRowsAccessible : public QAccessibleWidget
{
public:
    explicit TabRowsAccessible(TabRows *rows)
        : QAccessibleWidget(rows, QAccessible::PageTabList)
    {}
    ~TabRowsAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }
    TabRows *rows() const { return static_cast<TabRows *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        // Named like the single-row tab bar it stands in for.
        if (t == QAccessible::Name && rows()->accessibleName().isEmpty())
            return rows()->model()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    // The children are counted from the model, not from m_tabs, which holds only the interfaces
    // made so far.
    int childCount() const override { return rows()->model()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index < m_tabs.size())
            if (QAccessibleInterface *known = QAccessible::accessibleInterface(m_tabs[index]))
                return known;
        // The position in m_tabs has to equal the tab's index, so the gap before a requested tab
        // is filled too: child(3) on an empty list makes tabs 0 to 3.
        while (m_tabs.size() <= index)
            m_tabs.append(QAccessible::registerAccessibleInterface(
                new TabAccessible(rows(), int(m_tabs.size()))));
        return QAccessible::accessibleInterface(m_tabs[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compares addresses, so a tab is found only if child() has already made its interface.
        for (qsizetype i = 0; i < m_tabs.size(); ++i)
            if (QAccessible::accessibleInterface(m_tabs[i]) == child)
                return int(i);
        return -1;
    }

private:
    mutable QList<QAccessible::Id> m_tabs;
};

// The class name Qt passes is ignored; the casts decide, and the first that fits wins. The tests
// are for separate control types, each of which also takes in its subclasses.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    // Asked for the most derived class first; the interfaces below serve the subclasses too.
    if (auto *c = qobject_cast<GradientControl *>(w))
        return new GradientAccessible(c);
    if (auto *e = qobject_cast<TKivEditCtrl *>(w))
        return new EditAccessible(e);
    if (auto *c = qobject_cast<TKivCombo *>(w))
        return new ComboAccessible(c);
    if (auto *n = qobject_cast<TKivCustomNum *>(w))
        return new NumAccessible(n);
    if (auto *g = qobject_cast<TKivCustomTableGrid *>(w))
        return new GridAccessible(g);
    if (auto *rows = qobject_cast<TabRows *>(w))
        return new TabRowsAccessible(rows);
    // Null means this factory has nothing to offer, and Qt goes on to its other factories and its
    // own interfaces for standard widgets.
    return nullptr;
}

// The platform's fields make their own interfaces and read their label through the label's
// buddy: when a window shows, a label beside such a field in it becomes the field's buddy.
class LabelLinker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees the events of all its objects, so it reacts
        // only to top-level widgets being shown. Showing a window again repeats the work, which
        // picks up fields added since and leaves existing names and buddies alone.
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            link(static_cast<QWidget *>(watched));
        return false;
    }

private:
    static void link(QWidget *window)
    {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // The text field of an editable combo box is read by the box's name.
            if (auto *combo = qobject_cast<QComboBox *>(w);
                combo && combo->lineEdit() && combo->lineEdit()->accessibleName().isEmpty()) {
                const QString name = combo->accessibleName().isEmpty()
                                         ? KivAccessible::labelOf(combo)
                                         : combo->accessibleName();
                if (!name.isEmpty())
                    combo->lineEdit()->setAccessibleName(name);
            }
            // Fields that already have a name need no label, and other kinds of widgets are passed
            // over.
            if (!w->accessibleName().isEmpty()
                || !(qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)
                     || qobject_cast<QAbstractSpinBox *>(w)
                     || qobject_cast<QAbstractItemView *>(w)))
                continue;
            // Only a QLabel can have a buddy, so a caption panel beside the field gives null here.
            // A label that already has a buddy keeps it, since a second field would take it from
            // the first.
            if (QLabel *label = KivAccessible::labelWidgetOf(w); label && !label->buddy())
                label->setBuddy(w);
        }
    }
};

// Follows an edit field for assistive technology: text changes as the part that changed, caret
// moves and selections, in characters as shown.
class EditAnnouncer : public QObject
{
public:
    // The edit field is the parent, so the announcer is deleted with it and m_edit stays valid for
    // as long as the announcer can be called.
    explicit EditAnnouncer(TKivEditCtrl *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        connect(edit, &TKivEditCtrl::OnChange, this, &EditAnnouncer::textChanged);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The caret moves while these are handled: it is looked at once they are done.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            if (KivAccessible::listening() && !m_checkPending) {
                // The flag merges a burst of events, such as a run of mouse moves, into a single
                // queued check.
                m_checkPending = true;
                QMetaObject::invokeMethod(this, &EditAnnouncer::caretChanged, Qt::QueuedConnection);
            }
            break;
        default: break;
        }
        // The filter only watches: the field still has to handle the event, or there would be no
        // caret move to report.
        return false;
    }

private:
    int charsIn(int bytes) const
    {
        return int(CodePages::sjisToDisplay(m_edit->SjisText().left(bytes)).size());
    }
    void textChanged()
    {
        const QString now = m_edit->Text();
        if (KivAccessible::listening() && now != m_text) {
            // Only the part between the common start and end changed.
            qsizetype head = 0;
            // Turning "abcd" into "abXcd" gives head 2 and tail 2, so nothing was removed and "X"
            // was inserted at 2.
            while (head < now.size() && head < m_text.size() && now[head] == m_text[head])
                ++head;
            qsizetype tail = 0;
            // Characters counted in the head may not be counted again from the end. From "aa" to
            // "aaa" the head is 2, which leaves the tail at 0 and gives one "a" inserted at 2;
            // without the limit the tail would also be 2 and the lengths would go negative.
            while (tail < now.size() - head && tail < m_text.size() - head
                   && now[now.size() - 1 - tail] == m_text[m_text.size() - 1 - tail])
                ++tail;
            const QString removed = m_text.mid(head, m_text.size() - head - tail);
            const QString inserted = now.mid(head, now.size() - head - tail);
            if (removed.isEmpty()) {
                QAccessibleTextInsertEvent typed(m_edit, int(head), inserted);
                KivAccessible::tell(&typed);
            } else if (inserted.isEmpty()) {
                QAccessibleTextRemoveEvent deleted(m_edit, int(head), removed);
                KivAccessible::tell(&deleted);
            } else {
                // Both parts are non-empty when text was typed over: "abc" to "axc" reports "b"
                // replaced by "x" at 1.
                QAccessibleTextUpdateEvent replaced(m_edit, int(head), removed, inserted);
                KivAccessible::tell(&replaced);
            }
        }
        // Kept up to date even when nobody listens, so the first change reported later is compared
        // with the text just before it.
        m_text = now;
        // Comes after the text event, because the caret and selection offsets refer to the new
        // text.
        caretChanged();
    }
    void caretChanged()
    {
        // Cleared before the test below; if it stayed set after an early return, no later event
        // would queue a check again.
        m_checkPending = false;
        if (!KivAccessible::listening())
            return;
        const int caret = charsIn(m_edit->CaretPos());
        const int start = charsIn(m_edit->SelStart());
        const int end = charsIn(m_edit->SelStart() + m_edit->SelLength());
        // Also true when a selection is dropped, so its end is reported as well as its start.
        if (start != m_selStart || end != m_selEnd) {
            m_selStart = start;
            m_selEnd = end;
            QAccessibleTextSelectionEvent selection(m_edit, start, end);
            // The event takes the caret to be at the selection's end unless told otherwise, which
            // is wrong for a selection made backwards.
            selection.setCursorPosition(caret);
            KivAccessible::tell(&selection);
        }
        if (caret != m_caret) {
            m_caret = caret;
            QAccessibleTextCursorEvent moved(m_edit, caret);
            KivAccessible::tell(&moved);
        }
    }

    TKivEditCtrl *m_edit;
    QString m_text;
    int m_caret = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
    bool m_checkPending = false;
};

} // namespace

namespace KivAccessible {

// Call it once for a control: each call adds a new announcer or connection, so a second one would
// have the same change reported twice. A control that is none of the three types below is left as
// it is.
void announceChanges(QWidget *control)
{
    if (auto *edit = qobject_cast<TKivEditCtrl *>(control)) {
        new EditAnnouncer(edit);
        return;
    }
    // The value read out is the text the field shows.
    auto valueChanged = [control](const QString &value) {
        // Tested at each change and not when connecting, since assistive technology can start
        // while the program runs.
        if (!KivAccessible::listening())
            return;
        QAccessibleValueChangeEvent changed(control, value);
        KivAccessible::tell(&changed);
    };
    // The signal comes from the edit part, but the event is sent for the box, the widget that
    // carries the name. With the box as context, the connection ends when the box is destroyed.
    if (auto *combo = qobject_cast<TKivCombo *>(control)) {
        // The box shows what its edit part holds, picked or typed or set.
        if (auto *edit = combo->findChild<TKivEditCtrl *>(QString(), Qt::FindDirectChildrenOnly))
            QObject::connect(edit, &TKivEditCtrl::OnChange, combo,
                             [combo, valueChanged] { valueChanged(combo->Text()); });
    }
    // Uses DisplayText(), the same text NumAccessible gives as its value, so the announcement and
    // a later query agree.
    if (auto *number = qobject_cast<TKivCustomNum *>(control))
        QObject::connect(number, &TKivCustomNum::OnChange, number,
                         [number, valueChanged] { valueChanged(number->DisplayText()); });
}

void install()
{
    // The static's initialiser runs once, so further calls change nothing. The application object
    // has to exist before the first call, as otherwise the label linker is not installed and no
    // later call makes up for it.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(new LabelLinker(app));
        return true;
    }();
    Q_UNUSED(installed);
}

bool listening()
{
    // An observer alone is enough to have events built, even when no assistive technology is
    // active.
    return QAccessible::isActive() || observer();
}

void tell(QAccessibleEvent *event)
{
    // The observer sees the event before Qt does. Callers here build events on the stack, so an
    // observer must copy what it wants to keep and not hold the pointer.
    if (observer())
        observer()(event);
    QAccessible::updateAccessibility(event);
}

// Replaces the observer set before; passing an empty function turns observing off.
void setObserver(std::function<void(QAccessibleEvent *)> seeing)
{
    observer() = std::move(seeing);
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    // Stored as an int in a dynamic property that GradientAccessible::roleOf() reads; the
    // interfaces for the other controls here don't look at it.
    widget->setProperty(kRoleProperty, int(role));
}

namespace {

// The widget that labels `widget`: a label whose buddy it is, its label in a form layout, or
// the label (or caption panel) just before it in its row.
QWidget *labelling(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    // An explicit buddy wins over position. The whole window is searched because the label may sit
    // in another container than the field.
    for (QLabel *label : parent->window()->findChildren<QLabel *>())
        if (label->buddy() == widget)
            return label;
    int index = -1;
    // The field may be in a layout nested inside its parent's, and the index counts within that
    // inner one. A parent without a layout also ends in null here.
    QLayout *layout = layoutHolding(parent->layout(), widget, &index);
    if (!layout)
        return nullptr;
    // A form layout knows its label for each field, so the answer is taken as it is, even null,
    // without looking at neighbours.
    if (auto *form = qobject_cast<QFormLayout *>(layout))
        return form->labelForField(const_cast<QWidget *>(widget));
    QWidget *before = nullptr;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        // Only the cell to the left in the field's first row is looked at: for a field at row 2,
        // column 1 that is row 2, column 0. A field in column 0 gets no label this way, even with
        // one above it.
        if (col > 0)
            if (QLayoutItem *item = grid->itemAtPosition(row, col - 1))
                before = item->widget();
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        // In the reversed directions the item with the lower index stands to the right of the
        // field or below it, so it isn't taken for a label.
        if (index > 0
            && (box->direction() == QBoxLayout::LeftToRight
                || box->direction() == QBoxLayout::TopToBottom))
            before = box->itemAt(index - 1)->widget();
    }
    // A neighbour counts only if it shows text as a label; another field, a button, an empty label
    // or a spacer leads to null.
    return before && !labelTextOf(before).isEmpty() ? before : nullptr;
}

} // namespace

QString labelOf(const QWidget *widget)
{
    // The mnemonic mark is removed here, so callers get text ready to be read: the label "名前(&N)"
    // gives "名前(N)".
    if (const QWidget *label = labelling(widget))
        return withoutMnemonic(labelTextOf(label));
    // A field alone in a group box is named by the box.
    if (const auto *group = qobject_cast<const QGroupBox *>(widget->parentWidget()))
        return withoutMnemonic(group->title());
    return QString();
}

QLabel *labelWidgetOf(const QWidget *widget)
{
    // A caption panel can label a field too but is no QLabel, so it gives null here while
    // labelOf() still returns its text.
    return qobject_cast<QLabel *>(labelling(widget));
}

} // namespace KivAccessible

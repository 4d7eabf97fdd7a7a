// What assistive technology learns of the self-drawn controls: names from captions, hints and
// the labels beside them, values, the press action, the text of the edit field in characters,
// number bounds, the cells of the table grid and the wrapped tabs.
#include "KivAccessible.h"
#include "KivButtonEX.h"
#include "KivComboBox.h"
#include "KivEditCtrl.h"
#include "KivGraphicsButtonEX.h"
#include "KivPanelEX.h"
#include "KivSpinNumEdit.h"
#include "KivTableGrid.h"
#include "PageControl.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The controls are set up through their own methods and then questioned through Qt's accessibility
// interfaces, as a screen reader would do. Four tests start from the interface this helper returns
// for a widget and read roles, names, values, children and actions from it. The last test works
// the other way round: an observer turns the events the controls send into lines of text, which
// are compared with what was typed or set. Positions on the accessible side count characters,
// while the edit field's own selection calls count Shift-JIS bytes.
QAccessibleInterface *of(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

TEST(AccessibleTest, ButtonsAndPanelsAreNamedByCaptionOrHint)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *save = new TKivButtonEX(&window);
    save->SetCaption(QStringLiteral("保存(&S)"));
    save->setToolTip(QStringLiteral("ファイルに保存します"));
    auto *arrow = new TKivGraphicsButtonEX(&window);
    arrow->SetCaption(QStringLiteral("▶"));
    arrow->setToolTip(QStringLiteral("次へ"));
    auto *status = new TKivPanelEX(&window);
    status->SetCaption(QStringLiteral(" 挿入 "));
    status->setToolTip(QStringLiteral("入力モード"));
    auto *bar = new TKivPanelEX(&window);
    // The role has to be set by hand here; the status panel, which is left alone, reports itself
    // as static text.
    KivAccessible::setRole(bar, QAccessible::ToolBar);
    new QHBoxLayout(bar);
    bar->layout()->addWidget(new TKivButtonEX(bar));
    for (QWidget *w : {static_cast<QWidget *>(save), static_cast<QWidget *>(arrow),
                       static_cast<QWidget *>(status), static_cast<QWidget *>(bar)})
        layout->addWidget(w);

    // The mnemonic is not read; the hint says more and is the description.
    EXPECT_EQ(of(save)->role(), QAccessible::PushButton);
    EXPECT_EQ(of(save)->text(QAccessible::Name), QStringLiteral("保存(S)"));
    EXPECT_EQ(of(save)->text(QAccessible::Description), QStringLiteral("ファイルに保存します"));
    // A caption of symbols alone gives way to the hint.
    EXPECT_EQ(of(arrow)->text(QAccessible::Name), QStringLiteral("次へ"));
    // A status panel is named by its hint and tells what it shows.
    EXPECT_EQ(of(status)->role(), QAccessible::StaticText);
    EXPECT_EQ(of(status)->text(QAccessible::Name), QStringLiteral("入力モード"));
    // The blanks around the caption are padding for the eye and are not part of the value.
    EXPECT_EQ(of(status)->text(QAccessible::Value), QStringLiteral("挿入"));
    EXPECT_EQ(of(bar)->role(), QAccessible::ToolBar);

    // Pressing through the interface is a click; a disabled button offers nothing.
    QSignalSpy clicked(save, &GradientControl::OnClick);
    ASSERT_TRUE(of(save)->actionInterface());
    // The press action is the only one offered, so the list is compared as a whole.
    EXPECT_EQ(of(save)->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    of(save)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
    save->setEnabled(false);
    EXPECT_TRUE(of(save)->actionInterface()->actionNames().isEmpty());
    // An empty list of actions does not stop a client from asking for one by name, so the request
    // itself must be ignored too: the count stays at 1.
    of(save)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}

// A field is named by the label before it in its row, its own name winning; the edit part of a
// combo box by the box. Offsets count characters, not the field's Shift-JIS bytes.
TEST(AccessibleTest, FieldsAreNamedByTheirLabelsAndReadInCharacters)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("ファイル名(&N)"), &window));
    // No buddy is set on the labels. The field gets its name purely from the label placed before
    // it in the row, so the order of the addWidget calls matters.
    auto *edit = new TKivEditCtrl(&window);
    layout->addWidget(edit);
    layout->addWidget(new QLabel(QStringLiteral("種類"), &window));
    auto *combo = new TKivCombo(&window);
    layout->addWidget(combo);
    auto *spin = new TKivSpinNumEdit(&window);
    spin->setAccessibleName(QStringLiteral("桁数"));
    layout->addWidget(spin);
    // Showing the window and processing events lets the layout place the row before names are
    // asked for.
    window.show();
    QApplication::processEvents();

    QAccessibleInterface *field = of(edit);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("ファイル名(N)"));
    edit->SetText(QStringLiteral("日本語abc"));
    EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("日本語abc"));
    QAccessibleTextInterface *text = field->textInterface();
    ASSERT_TRUE(text);
    // Three kanji and three letters make six characters, although the field holds nine bytes.
    EXPECT_EQ(text->characterCount(), 6);
    // The end offset is exclusive: characters 1, 2 and 3 are returned.
    EXPECT_EQ(text->text(1, 4), QStringLiteral("本語a"));
    // The arguments are a start and a length in bytes. Each kanji takes two, so bytes 2 up to 6
    // are characters 1 up to 3.
    edit->SetSelection(2, 4); // the bytes of "本語"
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    // The caret stands at the end of the selection: byte 6, character 3.
    EXPECT_EQ(text->cursorPosition(), 3);

    combo->SetItems({QStringLiteral("テキスト"), QStringLiteral("HTML")});
    combo->SetItemIndex(1);
    EXPECT_EQ(of(combo)->role(), QAccessible::ComboBox);
    EXPECT_EQ(of(combo)->text(QAccessible::Name), QStringLiteral("種類"));
    EXPECT_EQ(of(combo)->text(QAccessible::Value), QStringLiteral("HTML"));
    // The edit part is a child widget with an interface of its own; without the name of its box it
    // would be announced namelessly when it has the focus.
    const TKivEditCtrl *inner = combo->findChild<TKivEditCtrl *>();
    ASSERT_TRUE(inner);
    EXPECT_EQ(of(const_cast<TKivEditCtrl *>(inner))->text(QAccessible::Name),
              QStringLiteral("種類"));

    spin->SetMinValue(1);
    spin->SetMaxValue(99);
    spin->SetValue(12);
    QAccessibleInterface *number = of(spin);
    EXPECT_EQ(number->role(), QAccessible::SpinBox);
    EXPECT_EQ(number->text(QAccessible::Name), QStringLiteral("桁数"));
    EXPECT_EQ(number->text(QAccessible::Value), QStringLiteral("12"));
    ASSERT_TRUE(number->valueInterface());
    EXPECT_EQ(number->valueInterface()->currentValue().toDouble(), 12.0);
    // The bounds reach the interface as set, so a reader can tell the range along with the value.
    EXPECT_EQ(number->valueInterface()->minimumValue().toInt(), 1);
    EXPECT_EQ(number->valueInterface()->maximumValue().toInt(), 99);
}

// The grid is a table: the fixed row gives the column headers, the cells their texts, and the
// selected row is what is selected.
TEST(AccessibleTest, TheTableGridIsReadCellByCell)
{
    TKivTableGrid grid;
    grid.setAccessibleName(QStringLiteral("一覧"));
    grid.SetFixedColCount(0);
    grid.SetColCount(2);
    grid.SetRowCount(3);
    // One of the three rows becomes the header, so the accessible table has two rows and its row r
    // is grid row r + 1.
    grid.SetFixedRowCount(1);
    grid.SetSelectMode(TKivSelectMode::smRow);
    // The grid takes the column first and then the row, the opposite of cellAt below.
    grid.SetCellText(0, 0, QStringLiteral("名前"));
    grid.SetCellText(1, 0, QStringLiteral("拡張子"));
    grid.SetCellText(0, 1, QStringLiteral("C++"));
    grid.SetCellText(1, 1, QStringLiteral("cpp"));
    grid.SetCellText(0, 2, QStringLiteral("HTML"));
    grid.SetCellText(1, 2, QStringLiteral("htm"));
    grid.resize(300, 200);
    grid.show();
    QApplication::processEvents();
    // Column 0, row 2 is the HTML line, which is row 1 on the accessible side.
    grid.SelectCell(0, 2);

    QAccessibleInterface *table = of(&grid);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("一覧"));
    // Two column headers and two rows of two cells.
    EXPECT_EQ(table->childCount(), 6);
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->rowCount(), 2);
    EXPECT_EQ(cells->columnCount(), 2);
    EXPECT_EQ(cells->columnDescription(1), QStringLiteral("拡張子"));

    QAccessibleInterface *cell = cells->cellAt(1, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("htm"));
    EXPECT_TRUE(cell->state().selected);
    // The headers are children 0 and 1 and the cells follow row by row: 2 + 1 * 2 + 1 = 5.
    EXPECT_EQ(table->indexOfChild(cell), 5);
    EXPECT_EQ(table->child(5), cell); // one interface per cell, kept
    // The header is reached from the cell itself, so a reader can say which column it is in
    // without knowing the table.
    const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), QStringLiteral("拡張子"));
    EXPECT_EQ(cells->selectedRows(), QList<int>{1});
    // Only column 0 was named in SelectCell, but in row mode the whole row is selected, hence two
    // cells.
    EXPECT_EQ(cells->selectedCellCount(), 2);
    EXPECT_FALSE(cells->cellAt(0, 0)->state().selected);

    // Rows taken away take their cells with them: a kept cell is no longer valid.
    grid.SetRowCount(2);
    // The interface obtained earlier is still asked here, so it must outlive its row and answer
    // that it is no longer valid.
    EXPECT_FALSE(cell->isValid());
    // The two headers and the one remaining row.
    EXPECT_EQ(table->childCount(), 4);
}

// With several lines of tabs switched on, a TabRows child is looked up and must present the tabs.
// It takes its name from the ordinary tab bar, where the test sets it, and its children stand for
// the pages in order, with the current page selected.
TEST(AccessibleTest, WrappedTabsAreAListOfPageTabs)
{
    PageControl pages;
    pages.tabBar()->setAccessibleName(QStringLiteral("文書のタブ"));
    pages.addTab(new QWidget, QStringLiteral("a.txt"));
    // A doubled ampersand stands for a literal one, so the name read out has a single &.
    pages.addTab(new QWidget, QStringLiteral("b&&c.txt"));
    pages.SetMultiLine(true);
    pages.setCurrentIndex(1);
    pages.resize(400, 300);
    pages.show();
    QApplication::processEvents();

    TabRows *rows = pages.findChild<TabRows *>();
    ASSERT_TRUE(rows);
    QAccessibleInterface *list = of(rows);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("文書のタブ"));
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->role(), QAccessible::PageTab);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("b&c.txt"));
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(1)->state().selected);
    // Looking a child up by index and asking for its index must agree.
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);
}

// What the edit field, combo box and number field tell as they change: the part of the text that
// changed and where the caret went, in characters; the value shown.
TEST(AccessibleTest, ChangesAreToldAsTheyHappen)
{
    // Static so that the observer, which captures nothing, can reach it. It then outlives the test
    // body, which is why it is emptied before use.
    static QStringList told;
    told.clear();
    KivAccessible::setObserver([](QAccessibleEvent *event) {
        // Each line starts with the class of the object that sent the event, which tells the combo
        // box apart from the edit field inside it.
        QString line
            = QString::fromLatin1(event->object()->metaObject()->className()) + QLatin1Char(' ');
        // The type decides which event class the pointer may be cast to; events of other types are
        // left out of the list.
        switch (event->type()) {
        case QAccessible::TextInserted: {
            auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
            line += QStringLiteral("insert %1 %2").arg(e->changePosition()).arg(e->textInserted());
            break;
        }
        case QAccessible::TextRemoved: {
            auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
            line += QStringLiteral("remove %1 %2").arg(e->changePosition()).arg(e->textRemoved());
            break;
        }
        case QAccessible::TextUpdated: {
            auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
            // Both texts go into one arg call, so a percent sign and digit in the removed text
            // cannot be taken for the next placeholder.
            line += QStringLiteral("replace %1 %2>%3")
                        .arg(e->changePosition())
                        .arg(e->textRemoved(), e->textInserted());
            break;
        }
        case QAccessible::TextCaretMoved:
            line += QStringLiteral("caret %1")
                        .arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
            break;
        case QAccessible::ValueChanged:
            line += QStringLiteral("value %1")
                        .arg(static_cast<QAccessibleValueChangeEvent *>(event)->value().toString());
            break;
        default: return;
        }
        told.append(line);
    });
    // The observer is taken off however the test ends, so that later tests do not keep adding to
    // the list.
    const auto stop = qScopeGuard([] { KivAccessible::setObserver({}); });

    TKivEditCtrl edit;
    edit.SetText(QStringLiteral("日本"));
    edit.SetSelection(2, 0); // after "日"
    QApplication::processEvents();
    // The events from filling the field and placing the caret have been processed by now; dropping
    // them leaves only those of the keys and the last SetText.
    told.clear();
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_End);
    QApplication::processEvents();
    // Only the difference between 日本 and 日本語 is told, as an insertion at 2, and then the caret
    // going to 0. No events are processed after this call, so both must have been told before it
    // returns.
    edit.SetText(QStringLiteral("日本語"));
    EXPECT_EQ(told, QStringList({"TKivEditCtrl insert 1 x", "TKivEditCtrl caret 2",
                                 "TKivEditCtrl remove 1 x", "TKivEditCtrl caret 1",
                                 "TKivEditCtrl caret 2", "TKivEditCtrl insert 2 語",
                                 "TKivEditCtrl caret 0"}));

    told.clear();
    TKivCombo combo;
    combo.SetItems({QStringLiteral("テキスト"), QStringLiteral("HTML")});
    combo.SetItemIndex(1);
    TKivSpinNumEdit spin;
    spin.SetValue(7);
    QApplication::processEvents();
    // Setting up the controls may tell more than this, so the list is searched for the line
    // instead of being compared whole.
    EXPECT_TRUE(told.contains(QStringLiteral("TKivCombo value HTML")))
        << told.join(" | ").toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("TKivSpinNumEdit value 7")))
        << told.join(" | ").toStdString();
}

} // namespace

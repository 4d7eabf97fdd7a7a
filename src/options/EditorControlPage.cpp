// The editor options page "制御".
#include "EditorControlPage.h"

#include "EditorOptionParts.h"
#include "EditorProperties.h"
#include "KivSpinNumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace EditorOptionParts;

// Edits the caret shapes, the Tab and Return handling, and the spacing, scroll, undo and selection
// settings of an EditorProperties. build() must come first, as it sets the pointers the other
// methods use, and the widget it returns has no parent, so the caller takes it over. load() has to
// run before store() or differs(), because store() writes each setting from its control, the two
// hidden ones included. The drop-downs carry no item data: the position of an entry is the stored
// number, so entries must not be reordered.
QWidget *EditorControlPage::build()
{
    auto *page = new QWidget;
    // The strings behind this list live until build() returns, which is enough because dropDown()
    // turns each into an item text at once.
    const std::initializer_list<const char *> shapes
        = {"縦ライン(デフォルト)", "横ライン", "ハーフブロック", "ブロック"};
    Section caret = section(QStringLiteral(" キャレット "), page);
    InsertCaret = dropDown(caret.box, shapes);
    // The same four shapes in the same order, so an index means the same for both carets; only the
    // default mark moves, from the first entry to the last.
    OverwriteCaret
        = dropDown(caret.box, {"縦ライン", "横ライン", "ハーフブロック", "ブロック(デフォルト)"});
    caret.grid->addWidget(new QLabel(QStringLiteral("インサート"), caret.box), 0, 0);
    caret.grid->addWidget(InsertCaret, 0, 1);
    caret.grid->addWidget(new QLabel(QStringLiteral("上書き"), caret.box), 1, 0);
    caret.grid->addWidget(OverwriteCaret, 1, 1);

    Section keys = section(QStringLiteral("特殊キー設定"), page);
    WantTabs = new QCheckBox(QStringLiteral("タブキーを使用する"), keys.box);
    TabWidth = numberField(keys.box);
    WantReturns = new QCheckBox(QStringLiteral("リターキーを使用する"), keys.box);
    keys.grid->addWidget(WantTabs, 0, 0);
    keys.grid->addWidget(followingLabel(QStringLiteral("タブ幅"), keys.box), 0, 1);
    keys.grid->addWidget(TabWidth, 0, 2);
    keys.grid->addWidget(WantReturns, 1, 0);

    Section other = section(QStringLiteral("その他"), page);
    ExtraLineSpacing = numberField(other.box);
    MaxScrollWidth = numberField(other.box);
    MaxUndo = numberField(other.box);
    SelectionMode = dropDown(other.box, {"通常選択", "行選択", "矩形選択"});
    WordWrap = new QCheckBox(QStringLiteral("WordWrap"), other.box);
    HideSelection = new QCheckBox(QStringLiteral("HideSelection"), other.box);
    // These two boxes are in no layout and stay out of sight, but load() and store() still use
    // them, so the stored flags come back unchanged. Without hide() they would appear unplaced in
    // the corner of the section.
    WordWrap->hide();
    HideSelection->hide();
    other.grid->addWidget(new QLabel(QStringLiteral("行間隔"), other.box), 0, 0);
    other.grid->addWidget(ExtraLineSpacing, 0, 1);
    other.grid->addWidget(new QLabel(QStringLiteral("MAXスクロール"), other.box), 1, 0);
    other.grid->addWidget(MaxScrollWidth, 1, 1);
    other.grid->addWidget(new QLabel(QStringLiteral("MAXアンドゥ"), other.box), 2, 0);
    other.grid->addWidget(MaxUndo, 2, 1);
    other.grid->addWidget(new QLabel(QStringLiteral("選択モード"), other.box), 3, 0);
    other.grid->addWidget(SelectionMode, 3, 1);
    // Column 2 is empty and takes up spare width, so the fields stay beside their captions.
    other.grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(12);
    for (QWidget *w : {caret.box, keys.box, other.box})
        layout->addWidget(w);
    layout->addStretch(1);
    return page;
}

void EditorControlPage::load(const EditorProperties &t)
{
    InsertCaret->setCurrentIndex(t.insertCaret);
    OverwriteCaret->setCurrentIndex(t.overwriteCaret);
    WantTabs->setChecked(t.wantTabs);
    TabWidth->SetValue(t.tabWidth);
    WantReturns->setChecked(t.wantReturns);
    ExtraLineSpacing->SetValue(t.extraLineSpacing);
    MaxScrollWidth->SetValue(t.maxScrollWidth);
    MaxUndo->SetValue(t.maxUndo);
    SelectionMode->setCurrentIndex(t.selectionMode);
    WordWrap->setChecked(t.wordWrap);
    HideSelection->setChecked(t.hideSelection);
}

// Overwrites the fields of this page and no others, whether or not the user touched them.
void EditorControlPage::store(EditorProperties &p) const
{
    p.insertCaret = InsertCaret->currentIndex();
    p.overwriteCaret = OverwriteCaret->currentIndex();
    p.wantTabs = WantTabs->isChecked();
    p.tabWidth = TabWidth->IntValue();
    p.wantReturns = WantReturns->isChecked();
    p.extraLineSpacing = ExtraLineSpacing->IntValue();
    p.maxScrollWidth = MaxScrollWidth->IntValue();
    p.maxUndo = MaxUndo->IntValue();
    p.selectionMode = SelectionMode->currentIndex();
    p.wordWrap = WordWrap->isChecked();
    p.hideSelection = HideSelection->isChecked();
}

// Starts from a copy of t, so the copy can differ only in what store() writes. Tab width 4 stored
// and 8 in the field gives 8 != 4 and so true; setting the field back to 4 gives false again.
bool EditorControlPage::differs(const EditorProperties &t) const
{
    EditorProperties p = t;
    store(p);
    return p.insertCaret != t.insertCaret || p.overwriteCaret != t.overwriteCaret
           || p.extraLineSpacing != t.extraLineSpacing || p.maxScrollWidth != t.maxScrollWidth
           || p.maxUndo != t.maxUndo || p.selectionMode != t.selectionMode
           || p.hideSelection != t.hideSelection || p.wordWrap != t.wordWrap
           || p.wantTabs != t.wantTabs || p.tabWidth != t.tabWidth
           || p.wantReturns != t.wantReturns;
}

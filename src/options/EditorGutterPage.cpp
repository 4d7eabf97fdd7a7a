// The editor options page "ガター".
#include "EditorGutterPage.h"

#include "ColorBox.h"
#include "Cursors.h"
#include "EditorOptionParts.h"
#include "EditorProperties.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivNumEditCtrl.h"
#include "KivSpinNumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace EditorOptionParts;

// Edits the gutter part of an EditorProperties through controls nested in three panels:
// GutterOptions holds LineNumberPanel, which holds GutterFontPanel. build() makes them and must
// run first. GutterCursor then needs its items before load() can select one. load() fills the
// controls but leaves the panels as they are, so updatePanels() has to follow it, and also each
// change of the three check boxes it reads. store() takes the values of hidden controls too, so
// switching the gutter off loses none of its settings. differs() compares a copy passed through
// store() with the stored set.
QWidget *EditorGutterPage::build()
{
    auto *page = new QWidget;
    Section shown = section(QStringLiteral("ガター表示"), page);
    GutterVisible = new QCheckBox(QStringLiteral("ガターを表示する"), shown.box);
    shown.grid->addWidget(GutterVisible, 0, 0);

    // Everything below is shown only while the gutter is.
    GutterOptions = new QWidget(page);
    // The parent is GutterOptions and not the page, so hiding that one widget takes this section
    // and the following ones with it.
    Section look = section(QStringLiteral("表示"), GutterOptions);
    GutterColor = new ColorBox(look.box);
    GutterWidth = numberField(look.box);
    look.grid->addWidget(new QLabel(QStringLiteral("背景色"), look.box), 0, 0);
    look.grid->addWidget(GutterColor, 0, 1);
    look.grid->addWidget(new QLabel(QStringLiteral("表示幅"), look.box), 1, 0);
    look.grid->addWidget(GutterWidth, 1, 1);

    Section margins = section(QStringLiteral("余白"), GutterOptions);
    GutterLeftOffset = numberField(margins.box);
    GutterRightOffset = numberField(margins.box);
    GutterAutoSize = new QCheckBox(QStringLiteral("オートサイズ"), margins.box);
    margins.grid->addWidget(new QLabel(QStringLiteral("左"), margins.box), 0, 0);
    margins.grid->addWidget(GutterLeftOffset, 0, 1);
    margins.grid->addWidget(new QLabel(QStringLiteral("右"), margins.box), 1, 0);
    margins.grid->addWidget(GutterRightOffset, 1, 1);
    margins.grid->addWidget(GutterAutoSize, 2, 0, 1, 2);

    Section border = section(QStringLiteral("ボーダー"), GutterOptions);
    // The index is the stored border style: 0 none, 1 middle, 2 right.
    GutterBorderStyle = dropDown(border.box, {"なし", "中央", "右"});
    GutterBorderStyle->setAccessibleName(QStringLiteral("ボーダー"));
    GutterBorderColor = new ColorBox(border.box);
    border.grid->addWidget(GutterBorderStyle, 0, 0, 1, 2);
    border.grid->addWidget(new QLabel(QStringLiteral("色"), border.box), 1, 0);
    border.grid->addWidget(GutterBorderColor, 1, 1);

    Section gradient = section(QStringLiteral("グラデ"), GutterOptions);
    GradientStartColor = new ColorBox(gradient.box);
    GradientEndColor = new ColorBox(gradient.box);
    gradient.grid->addWidget(new QLabel(QStringLiteral("開始色"), gradient.box), 0, 0);
    gradient.grid->addWidget(GradientStartColor, 0, 1);
    gradient.grid->addWidget(new QLabel(QStringLiteral("終了色"), gradient.box), 1, 0);
    gradient.grid->addWidget(GradientEndColor, 1, 1);

    Section pointer = section(QStringLiteral("カーソル"), GutterOptions);
    // The box starts empty. Its items must carry the cursor's identifier as item data, since
    // load() searches by that data and store() reads it back; the text shown plays no part.
    GutterCursor = new QComboBox(pointer.box);
    GutterCursor->setAccessibleName(QStringLiteral("カーソル"));
    pointer.grid->addWidget(GutterCursor, 0, 0);

    Section numbers = section(QStringLiteral("行番号"), GutterOptions);
    ShowLineNumbers = new QCheckBox(QStringLiteral("表示"), numbers.box);
    // Everything that matters only with line numbers goes into this panel, while the check box
    // stays outside it and can still be reached when the panel is hidden.
    LineNumberPanel = new QWidget(numbers.box);
    auto *lineGrid = new QGridLayout(LineNumberPanel);
    lineGrid->setContentsMargins(0, 0, 0, 0);
    DigitCount = numberField(LineNumberPanel);
    LeadingZeros = new QCheckBox(QStringLiteral("ゼロで埋める"), LineNumberPanel);
    LineNumberStart = numberField(LineNumberPanel);
    UseTextFont = new QCheckBox(QStringLiteral("テキストと同じフォントを使用"), LineNumberPanel);
    lineGrid->setHorizontalSpacing(8);
    lineGrid->addWidget(new QLabel(QStringLiteral("桁数"), LineNumberPanel), 0, 0);
    lineGrid->addWidget(DigitCount, 0, 1);
    lineGrid->addWidget(LeadingZeros, 0, 2);
    lineGrid->addWidget(followingLabel(QStringLiteral("開始No"), LineNumberPanel), 0, 3);
    lineGrid->addWidget(LineNumberStart, 0, 4);
    lineGrid->addWidget(UseTextFont, 0, 5);

    // The gutter's own font, offered while it does not use the text's.
    GutterFontPanel = new QWidget(LineNumberPanel);
    auto *fontGrid = new QGridLayout(GutterFontPanel);
    fontGrid->setContentsMargins(0, 0, 0, 0);
    fontGrid->setHorizontalSpacing(8);
    GutterFontName = new TKivEditCtrl(GutterFontPanel);
    // The font name is for display only; typing cannot change it.
    GutterFontName->SetReadonly(true);
    GutterFontName->setMinimumWidth(160);
    GutterFontColor = new ColorBox(GutterFontPanel);
    GutterFontSize = fontSizeField(GutterFontPanel);
    GutterFontButton = new TKivButtonEX(GutterFontPanel);
    GutterFontButton->SetCaption(QStringLiteral("A"));
    GutterFontButton->setToolTip(QStringLiteral("フォントの選択"));
    GutterFontButton->setFixedSize(28, 24);
    // The captions follow the fixed order bold, italic, underline, strike-out by which styleOf()
    // and showStyle() read the boxes.
    makeStyleBoxes(
        GutterFontStyle,
        {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U"), QStringLiteral("S")},
        GutterFontPanel);
    // Two rows: the name with its button and styles, then the colour and size; the note
    // beside them.
    fontGrid->addWidget(new QLabel(QStringLiteral("名称"), GutterFontPanel), 0, 0);
    fontGrid->addWidget(GutterFontName, 0, 1, 1, 3);
    fontGrid->addWidget(GutterFontButton, 0, 4);
    fontGrid->addWidget(new QLabel(QStringLiteral("色"), GutterFontPanel), 1, 0);
    fontGrid->addWidget(GutterFontColor, 1, 1);
    fontGrid->addWidget(followingLabel(QStringLiteral("サイズ"), GutterFontPanel), 1, 2);
    fontGrid->addWidget(GutterFontSize, 1, 3);
    auto *styles = new QHBoxLayout;
    for (QCheckBox *box : GutterFontStyle)
        styles->addWidget(box);
    fontGrid->addLayout(styles, 0, 5);
    auto *note = new QLabel(
        QStringLiteral("<b>Note:</b> "
                       "白抜きなど行う場合にはCheckをはずしてGutter専用のフォントを設定します。た"
                       "だし、調和を取るためにもフォント名は同じほうがよいでしょう。"),
        GutterFontPanel);
    note->setWordWrap(true);
    // A wrapping label can be squeezed very narrow and then grows tall, so it gets a least width.
    note->setMinimumWidth(190);
    // The note spans both font rows in column 6, and that column takes the spare width.
    fontGrid->addWidget(note, 0, 6, 2, 1);
    fontGrid->setColumnStretch(6, 1);
    // The font panel lies under the number fields across all six of their columns, so its own grid
    // does not have to line up with theirs.
    lineGrid->addWidget(GutterFontPanel, 1, 0, 1, 6);
    lineGrid->setColumnStretch(5, 1);

    // The panel can be several rows high; aligned to the top, the check box stays level with its
    // first row instead of being centred.
    numbers.grid->addWidget(ShowLineNumbers, 0, 0, Qt::AlignTop);
    numbers.grid->addWidget(LineNumberPanel, 0, 1);
    numbers.grid->setColumnStretch(1, 1);

    // Three sections, then two, then the line numbers across all three columns. Top alignment lets
    // each of the small sections keep its own height; without it, a short one would be stretched
    // to the tallest in its row.
    auto *options = new QGridLayout(GutterOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(look.box, 0, 0, Qt::AlignTop);
    options->addWidget(margins.box, 0, 1, Qt::AlignTop);
    options->addWidget(border.box, 0, 2, Qt::AlignTop);
    options->addWidget(gradient.box, 1, 0, Qt::AlignTop);
    options->addWidget(pointer.box, 1, 1, Qt::AlignTop);
    options->addWidget(numbers.box, 2, 0, 1, 3);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(shown.box);
    layout->addWidget(GutterOptions);
    // Takes up the space left when GutterOptions is hidden, so the first section stays at the top.
    layout->addStretch(1);
    return page;
}

// Each panel follows its own check box without regard to the others, because a child of a hidden
// widget is not on screen anyway. With the gutter off, line numbers on and the text font
// unchecked, both inner panels are set visible but stay unseen; once the gutter is checked and
// this runs again, all three appear.
void EditorGutterPage::updatePanels()
{
    GutterOptions->setVisible(GutterVisible->isChecked());
    LineNumberPanel->setVisible(ShowLineNumbers->isChecked());
    GutterFontPanel->setVisible(!UseTextFont->isChecked());
}

void EditorGutterPage::load(const EditorProperties &t)
{
    const GutterProperties &g = t.gutter;
    GutterVisible->setChecked(g.visible);
    GutterColor->SetSelected(g.color);
    GutterWidth->SetValue(g.width);
    GutterLeftOffset->SetValue(g.leftOffset);
    GutterRightOffset->SetValue(g.rightOffset);
    GutterAutoSize->setChecked(g.autoSize);
    GutterBorderStyle->setCurrentIndex(g.borderStyle);
    GutterBorderColor->SetSelected(g.borderColor);
    ShowLineNumbers->setChecked(g.showLineNumbers);
    DigitCount->SetValue(g.digitCount);
    LeadingZeros->setChecked(g.leadingZeros);
    LineNumberStart->SetValue(g.lineNumberStart);
    // The box asks the opposite of the stored flag: useFontStyle true means the gutter has its own
    // font, so the box is unchecked. store() turns it round again, and both places must change
    // together.
    UseTextFont->setChecked(!g.useFontStyle);
    GutterFontName->SetText(g.font.Name);
    GutterFontColor->SetSelected(g.font.Color);
    GutterFontSize->SetValue(g.font.Size());
    showStyle(GutterFontStyle, g.font.Style);
    GradientStartColor->SetSelected(g.gradientStartColor);
    GradientEndColor->SetSelected(g.gradientEndColor);
    // The stored cursor number is turned into its identifier, and the item with that data is
    // selected. If no item has it, findData() gives -1, which leaves the box with nothing
    // selected.
    GutterCursor->setCurrentIndex(GutterCursor->findData(Cursors::cursorToIdent(g.cursor)));
}

// Changes p.gutter alone and leaves the other properties to their own pages.
void EditorGutterPage::store(EditorProperties &p) const
{
    GutterProperties &g = p.gutter;
    g.visible = GutterVisible->isChecked();
    g.color = GutterColor->Selected();
    g.width = GutterWidth->IntValue();
    g.leftOffset = GutterLeftOffset->IntValue();
    g.rightOffset = GutterRightOffset->IntValue();
    g.autoSize = GutterAutoSize->isChecked();
    g.borderStyle = GutterBorderStyle->currentIndex();
    g.borderColor = GutterBorderColor->Selected();
    g.showLineNumbers = ShowLineNumbers->isChecked();
    g.digitCount = DigitCount->IntValue();
    g.leadingZeros = LeadingZeros->isChecked();
    g.lineNumberStart = LineNumberStart->IntValue();
    g.useFontStyle = !UseTextFont->isChecked();
    putFont(g.font, GutterFontName->Text(), GutterFontSize->IntValue(), GutterFontColor->Selected(),
            styleOf(GutterFontStyle));
    g.gradientStartColor = GradientStartColor->Selected();
    g.gradientEndColor = GradientEndColor->Selected();
    // The cursor is replaced only when the selected item's identifier can be converted. Otherwise
    // g.cursor keeps the value p came with, so differs(), which starts from a copy of the stored
    // set, sees no change in it.
    int cursor = g.cursor;
    if (Cursors::identToCursor(GutterCursor->currentData().toString(), cursor))
        g.cursor = cursor;
}

// The font is compared by sameFont() and the other fields one by one. A field added to store() has
// to be added here as well, or editing it would not count as a change.
bool EditorGutterPage::differs(const EditorProperties &t) const
{
    EditorProperties p = t;
    store(p);
    const GutterProperties &a = p.gutter, &b = t.gutter;
    return a.visible != b.visible || a.color != b.color || a.width != b.width
           || a.autoSize != b.autoSize || a.leftOffset != b.leftOffset
           || a.rightOffset != b.rightOffset || a.borderStyle != b.borderStyle
           || a.borderColor != b.borderColor || a.gradientStartColor != b.gradientStartColor
           || a.gradientEndColor != b.gradientEndColor || a.showLineNumbers != b.showLineNumbers
           || a.leadingZeros != b.leadingZeros || a.digitCount != b.digitCount
           || a.lineNumberStart != b.lineNumberStart || a.useFontStyle != b.useFontStyle
           || !sameFont(a.font, b.font) || a.cursor != b.cursor;
}

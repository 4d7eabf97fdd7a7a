// The editor options page "カラー/フォント".
#include "EditorColorFontPage.h"

#include "ColorBox.h"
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

// Moves the text colours, the text font and the scroll hint between an EditorProperties and a set
// of controls. build() creates the controls and fills the member pointers, so it has to run before
// the other methods, and the pointers last only as long as the page it returns. load() copies
// properties into the controls and store() copies them back. differs() runs store() on a copy of
// the stored set and compares the two. A new setting needs its line in all four methods; left out
// of differs(), a change to it would go unnoticed.
QWidget *EditorColorFontPage::build()
{
    auto *page = new QWidget;
    Section colors = section(QStringLiteral("カラー"), page);
    // The pointer is taken by reference, so the new box lands in the member named in the call and
    // not in a local copy.
    auto colorRow = [&](int row, const QString &caption, ColorBox *&box) {
        box = new ColorBox(colors.box);
        colors.grid->addWidget(new QLabel(caption, colors.box), row, 0);
        colors.grid->addWidget(box, row, 1);
    };
    colorRow(0, QStringLiteral("背景色"), BackColor);
    colorRow(1, QStringLiteral("アクティブ行"), ActiveLineColor);
    colorRow(2, QStringLiteral("右マーカー"), RightEdgeColor);
    RightEdge = numberField(colors.box);
    // The visible caption stands after the field and is not tied to it, so the field carries a
    // name of its own for screen readers.
    RightEdge->setAccessibleName(QStringLiteral("右マーカー 文字目"));
    colors.grid->addWidget(RightEdge, 2, 2);
    colors.grid->addWidget(new QLabel(QStringLiteral("文字目"), colors.box), 2, 3);
    colors.grid->addWidget(new QLabel(QStringLiteral("選択領域"), colors.box), 3, 0);
    auto *selection = new QHBoxLayout;
    selection->setSpacing(8);
    SelectedFore = new ColorBox(colors.box);
    SelectedBack = new ColorBox(colors.box);
    selection->addWidget(new QLabel(QStringLiteral("前景色"), colors.box));
    selection->addWidget(SelectedFore);
    selection->addWidget(followingLabel(QStringLiteral("背景色"), colors.box));
    selection->addWidget(SelectedBack);
    // Both selection colours share one cell spanning columns 1 to 3, so their inner captions need
    // no grid columns of their own.
    colors.grid->addLayout(selection, 3, 1, 1, 3);

    Section font = section(QStringLiteral("フォント"), page);
    FontName = new TKivEditCtrl(font.box);
    // The name cannot be typed; it changes only when code calls SetText().
    FontName->SetReadonly(true);
    FontName->setMinimumWidth(200);
    FontSize = fontSizeField(font.box);
    FontColor = new ColorBox(font.box);
    FontButton = new TKivButtonEX(font.box);
    FontButton->SetCaption(QStringLiteral("A"));
    FontButton->setToolTip(QStringLiteral("フォントの選択"));
    FontButton->setFixedSize(28, 24);
    // The order is fixed: styleOf() and showStyle() read the boxes by position as bold, italic,
    // underline, strike-out.
    makeStyleBoxes(FontStyle,
                   {QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Under"),
                    QStringLiteral("Strike")},
                   font.box);
    font.grid->addWidget(new QLabel(QStringLiteral("名称"), font.box), 0, 0);
    font.grid->addWidget(FontName, 0, 1, 1, 3);
    font.grid->addWidget(FontButton, 0, 4);
    font.grid->addWidget(new QLabel(QStringLiteral("サイズ"), font.box), 1, 0);
    font.grid->addWidget(FontSize, 1, 1);
    font.grid->addWidget(followingLabel(QStringLiteral("色"), font.box), 1, 2);
    font.grid->addWidget(FontColor, 1, 3);
    auto *styles = new QHBoxLayout;
    for (QCheckBox *box : FontStyle)
        styles->addWidget(box);
    styles->addStretch(1);
    font.grid->addLayout(styles, 2, 1, 1, 4);

    Section hint = section(QStringLiteral(" スクロールヒント"), page);
    ScrollHintColor = new ColorBox(hint.box);
    ScrollHintFormat = dropDown(hint.box, {"最上部行番号のみ", "最上部-最下部番号"});
    hint.grid->addWidget(new QLabel(QStringLiteral("ヒント色"), hint.box), 0, 0);
    hint.grid->addWidget(ScrollHintColor, 0, 1);
    hint.grid->addWidget(followingLabel(QStringLiteral("ヒント形式"), hint.box), 0, 2);
    hint.grid->addWidget(ScrollHintFormat, 0, 3);

    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(12);
    for (QWidget *w : {colors.box, font.box, hint.box})
        layout->addWidget(w);
    layout->addStretch(1);
    return page;
}

void EditorColorFontPage::load(const EditorProperties &t)
{
    BackColor->SetSelected(t.color);
    ActiveLineColor->SetSelected(t.activeLineColor);
    RightEdgeColor->SetSelected(t.rightEdgeColor);
    RightEdge->SetValue(t.rightEdge);
    SelectedFore->SetSelected(t.selectedColor.Foreground);
    SelectedBack->SetSelected(t.selectedColor.Background);
    FontName->SetText(t.font.Name);
    FontSize->SetValue(t.font.Size());
    FontColor->SetSelected(t.font.Color);
    showStyle(FontStyle, t.font.Style);
    ScrollHintColor->SetSelected(t.scrollHintColor);
    // Any nonzero format shows as the second entry: a stored 2 gives index 1, and store() then
    // writes 1.
    ScrollHintFormat->setCurrentIndex(t.scrollHintFormat != 0 ? 1 : 0);
}

// Writes only the fields this page has controls for and leaves the rest of p alone, so several
// pages can fill the same copy in turn.
void EditorColorFontPage::store(EditorProperties &p) const
{
    p.color = BackColor->Selected();
    p.activeLineColor = ActiveLineColor->Selected();
    p.rightEdgeColor = RightEdgeColor->Selected();
    p.rightEdge = RightEdge->IntValue();
    p.selectedColor.Foreground = SelectedFore->Selected();
    p.selectedColor.Background = SelectedBack->Selected();
    putFont(p.font, FontName->Text(), FontSize->IntValue(), FontColor->Selected(),
            styleOf(FontStyle));
    p.scrollHintColor = ScrollHintColor->Selected();
    p.scrollHintFormat = ScrollHintFormat->currentIndex();
}

bool EditorColorFontPage::differs(const EditorProperties &t) const
{
    EditorProperties p = t;
    store(p);
    // The stored format is reduced to 0 or 1 before comparing, just as load() does. With a stored
    // 2 the control returns 1, and comparing 1 with 2 directly would report an untouched page as
    // changed.
    return p.color != t.color || p.activeLineColor != t.activeLineColor
           || p.rightEdgeColor != t.rightEdgeColor || p.rightEdge != t.rightEdge
           || !sameFont(p.font, t.font) || p.selectedColor != t.selectedColor
           || p.scrollHintColor != t.scrollHintColor
           || p.scrollHintFormat != (t.scrollHintFormat != 0 ? 1 : 0);
}

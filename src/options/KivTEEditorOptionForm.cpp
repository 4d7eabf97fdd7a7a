// The editor options dialog.
#include "KivTEEditorOptionForm.h"

#include "Cursors.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "KeyAssignmentEditor.h"
#include "KivButtonEX.h"
#include "KivColorBox.h"
#include "KivEditCtrl.h"
#include "KivError.h"
#include "KivFormInfo.h"
#include "KivListViewSorter.h"
#include "KivNumEditCtrl.h"
#include "KivPanelEX.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppIniData.h"
#include "KivTEEditorIntf.h"
#include "KivTESynEditProps.h"
#include "MetalLook.h"
#include "SynEditCommands.h"
#include "TSynEdit.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int kStyleBits[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

// The captions of the behaviour flags; empty for the flags kept but not offered.
const char *const kOptionCaptions[kSynEditorOptionCount] = {
    "Altキー+ドラッグで矩形モード",
    "オートインデント",
    "挿入時ＭＡＸＳｃｒｏｌｌＷｉｄｔｈを変更",
    "",
    "ドラッグドロップ編集",
    "",
    "",
    "",
    "グループアンドゥ",
    "1/2スクロール",
    "スクロールバーの自動表示",
    "移動時のキャレットＸ位置の記録",
    "",
    "",
    "マウスの右ボタンでのキャレット移動",
    "スクロール時に1行/1文字残す",
    "スクロールヒントのマウス追尾",
    "EOF以降へのキャレット移動 ",
    "行末以降へのキャレット移動",
    "スクロールヒントの表示",
    "",
    "削除時のスマートタブ",
    "スマートタブ",
    "",
    "ＴＡＢキーでのブロックインデント",
    "タブコードを空白に置き換え",
    "行末のスペースを削除して保存",
};

const EditorProperties &storedProperties()
{
    static const EditorProperties fresh;
    return AppIniData && AppIniData->EditorProps ? AppIniData->EditorProps->properties() : fresh;
}

// A section: its title drawn as a gradient panel's caption above a grid of controls.
struct Section
{
    QWidget *box;
    QGridLayout *grid;
};

// A caption that follows another control on its row, set apart from it.
QLabel *followingLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setContentsMargins(10, 0, 0, 0);
    return label;
}

Section section(const QString &caption, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *title = new TKivPanelEX(caption.trimmed(), box);
    title->setFixedHeight(20);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(grid);
    grid->setColumnStretch(16, 1); // the controls keep to the left
    return {box, grid};
}

TKivSpinNumEdit *numberField(QWidget *parent, int min = -32768, int max = 32767)
{
    auto *field = new TKivSpinNumEdit(parent);
    field->SetComma(false);
    field->SetIntLen(5);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->setFixedWidth(80);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return field;
}

TKivNumEditCtrl *fontSizeField(QWidget *parent)
{
    auto *field = new TKivNumEditCtrl(parent);
    field->SetIntLen(2);
    field->SetMinValue(1);
    field->SetMaxValue(20);
    field->SetReadOnly(true);
    field->setFixedWidth(48);
    return field;
}

QComboBox *dropDown(QWidget *parent, std::initializer_list<const char *> items)
{
    auto *box = new QComboBox(parent);
    for (const char *item : items)
        box->addItem(QString::fromUtf8(item));
    return box;
}

// Four check boxes whose captions are drawn in the style they stand for.
void makeStyleBoxes(QCheckBox *boxes[4], const QStringList &captions, QWidget *parent)
{
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QCheckBox(captions[i], parent);
        QFont f = boxes[i]->font();
        f.setBold(i == 0);
        f.setItalic(i == 1);
        f.setUnderline(i == 2);
        f.setStrikeOut(i == 3);
        boxes[i]->setFont(f);
    }
}

// The mark a changed page shows on its tab; an unchanged page shows a blank of the same size, so
// the tabs keep their place.
QIcon changeMark(bool marked)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    if (!marked)
        return QIcon(pixmap);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xB0, 0x40, 0x00));
    painter.setBrush(QColor(0xFF, 0x80, 0x00));
    painter.drawEllipse(1, 1, 8, 8);
    return QIcon(pixmap);
}

int styleOf(QCheckBox *const boxes[4])
{
    int style = 0;
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->isChecked())
            style |= kStyleBits[i];
    return style;
}

void showStyle(QCheckBox *const boxes[4], int style)
{
    for (int i = 0; i < 4; ++i)
        boxes[i]->setChecked(style & kStyleBits[i]);
}

// A font as its fields show it: name, size, colour and style (the height is kept when the size
// is unchanged, so a stored cell height survives).
void putFont(TSynFont &font, const QString &name, int size, int color, int style)
{
    font.Name = name;
    if (font.Size() != size)
        font.SetSize(size);
    font.Color = color;
    font.Style = style;
}

bool sameFont(const TSynFont &a, const TSynFont &b)
{
    return a.Name == b.Name && a.Size() == b.Size() && a.Color == b.Color && a.Style == b.Style;
}

} // namespace

TFormOptEditor::TFormOptEditor(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormOptEditor"));
    setWindowTitle(QStringLiteral("エディタオプション"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildColorFontPage(), QStringLiteral("カラー/フォント"));
    PageControl1->addTab(buildControlPage(), QStringLiteral("制御"));
    PageControl1->addTab(buildGutterPage(), QStringLiteral("ガター"));
    PageControl1->addTab(buildOptionsPage(), QStringLiteral("詳細オプション"));
    PageControl1->addTab(buildKeysPage(), QStringLiteral("キー割り当て"));
    for (int i = 0; i < PageCount; ++i)
        PageControl1->setTabIcon(i, changeMark(false));

    SaveButton = new TKivButtonEX(this);
    SaveButton->SetCaption(QStringLiteral("保存して終了"));
    UpdateButton = new TKivButtonEX(this);
    UpdateButton->SetCaption(QStringLiteral("更新して終了"));
    CloseButton = new TKivButtonEX(this);
    CloseButton->SetCaption(QStringLiteral("閉じる"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (TKivButtonEX *b : {SaveButton, UpdateButton, CloseButton}) {
        b->setFixedSize(104, 26);
        bottom->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);

    ApplyMetalLook(this, AppIniData && AppIniData->generalBool(QStringLiteral("MetalSF")));
    GutterCursor->clear();
    // The list shows captions; each item carries the name the settings store.
    for (const QString &ident : Cursors::cursorNames())
        GutterCursor->addItem(Cursors::cursorCaption(ident), ident);
    PageControl1->setCurrentIndex(pgColorFont);
    fillFromTemplate();
    SaveButton->setEnabled(false);
    UpdateButton->setEnabled(false);

    // Every control reports its changes to one handler, which ignores the filling above.
    auto report = [this] { changed(); };
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, report);
    for (QComboBox *box : findChildren<QComboBox *>())
        connect(box, &QComboBox::currentIndexChanged, this, report);
    for (TKivColorBox *box : findChildren<TKivColorBox *>())
        connect(box, &TKivColorBox::OnChange, this, report);
    for (TKivCustomNum *field : findChildren<TKivCustomNum *>())
        connect(field, &TKivCustomNum::OnChange, this, report);
    for (TKivEditCtrl *field : {FontName, GutterFontName})
        connect(field, &TKivEditCtrl::OnChange, this, report);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormOptEditor::pageChanged);
    connect(FontButton, &TKivButtonEX::OnClick, this,
            [this] { chooseFont(FontName, FontSize, FontStyle); });
    connect(GutterFontButton, &TKivButtonEX::OnClick, this,
            [this] { chooseFont(GutterFontName, GutterFontSize, GutterFontStyle); });
    connect(KeyEditButton, &TKivButtonEX::OnClick, this, &TFormOptEditor::EditKeys);
    connect(UpdateButton, &TKivButtonEX::OnClick, this, &TFormOptEditor::updateAndClose);
    connect(SaveButton, &TKivButtonEX::OnClick, this, &TFormOptEditor::saveAndClose);
    connect(CloseButton, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        reject();
    });

    // One size for every page and every panel shown: measured with all of them showing.
    for (QWidget *panel : {GutterOptions, LineNumberPanel, GutterFontPanel})
        panel->setVisible(true);
    for (int i = 0; i < PageCount; ++i)
        PageControl1->widget(i)->adjustSize();
    layout->activate();
    setFixedSize(sizeHint());
    // The layout would lower the minimum again when a page shows fewer controls, and the
    // desktop would then let the dialog be resized and maximised.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    updatePanels();

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    if (owner)
        move(owner->geometry().center() - rect().center());
    KivFormInfo1->ApplyPlacement();
}

QWidget *TFormOptEditor::buildColorFontPage()
{
    auto *page = new QWidget;
    Section colors = section(QStringLiteral("カラー"), page);
    auto colorRow = [&](int row, const QString &caption, TKivColorBox *&box) {
        box = new TKivColorBox(colors.box);
        colors.grid->addWidget(new QLabel(caption, colors.box), row, 0);
        colors.grid->addWidget(box, row, 1);
    };
    colorRow(0, QStringLiteral("背景色"), BackColor);
    colorRow(1, QStringLiteral("アクティブ行"), ActiveLineColor);
    colorRow(2, QStringLiteral("右マーカー"), RightEdgeColor);
    RightEdge = numberField(colors.box);
    RightEdge->setAccessibleName(QStringLiteral("右マーカー 文字目"));
    colors.grid->addWidget(RightEdge, 2, 2);
    colors.grid->addWidget(new QLabel(QStringLiteral("文字目"), colors.box), 2, 3);
    colors.grid->addWidget(new QLabel(QStringLiteral("選択領域"), colors.box), 3, 0);
    auto *selection = new QHBoxLayout;
    selection->setSpacing(8);
    SelectedFore = new TKivColorBox(colors.box);
    SelectedBack = new TKivColorBox(colors.box);
    selection->addWidget(new QLabel(QStringLiteral("前景色"), colors.box));
    selection->addWidget(SelectedFore);
    selection->addWidget(followingLabel(QStringLiteral("背景色"), colors.box));
    selection->addWidget(SelectedBack);
    colors.grid->addLayout(selection, 3, 1, 1, 3);

    Section font = section(QStringLiteral("フォント"), page);
    FontName = new TKivEditCtrl(font.box);
    FontName->SetReadonly(true);
    FontName->setMinimumWidth(200);
    FontSize = fontSizeField(font.box);
    FontColor = new TKivColorBox(font.box);
    FontButton = new TKivButtonEX(font.box);
    FontButton->SetCaption(QStringLiteral("A"));
    FontButton->setToolTip(QStringLiteral("フォントの選択"));
    FontButton->setFixedSize(28, 24);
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
    ScrollHintColor = new TKivColorBox(hint.box);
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

QWidget *TFormOptEditor::buildControlPage()
{
    auto *page = new QWidget;
    const std::initializer_list<const char *> shapes
        = {"縦ライン(デフォルト)", "横ライン", "ハーフブロック", "ブロック"};
    Section caret = section(QStringLiteral(" キャレット "), page);
    InsertCaret = dropDown(caret.box, shapes);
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
    other.grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(12);
    for (QWidget *w : {caret.box, keys.box, other.box})
        layout->addWidget(w);
    layout->addStretch(1);
    return page;
}

QWidget *TFormOptEditor::buildGutterPage()
{
    auto *page = new QWidget;
    Section shown = section(QStringLiteral("ガター表示"), page);
    GutterVisible = new QCheckBox(QStringLiteral("ガターを表示する"), shown.box);
    shown.grid->addWidget(GutterVisible, 0, 0);

    // Everything below is shown only while the gutter is.
    GutterOptions = new QWidget(page);
    Section look = section(QStringLiteral("表示"), GutterOptions);
    GutterColor = new TKivColorBox(look.box);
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
    GutterBorderStyle = dropDown(border.box, {"なし", "中央", "右"});
    GutterBorderStyle->setAccessibleName(QStringLiteral("ボーダー"));
    GutterBorderColor = new TKivColorBox(border.box);
    border.grid->addWidget(GutterBorderStyle, 0, 0, 1, 2);
    border.grid->addWidget(new QLabel(QStringLiteral("色"), border.box), 1, 0);
    border.grid->addWidget(GutterBorderColor, 1, 1);

    Section gradient = section(QStringLiteral("グラデ"), GutterOptions);
    GradientStartColor = new TKivColorBox(gradient.box);
    GradientEndColor = new TKivColorBox(gradient.box);
    gradient.grid->addWidget(new QLabel(QStringLiteral("開始色"), gradient.box), 0, 0);
    gradient.grid->addWidget(GradientStartColor, 0, 1);
    gradient.grid->addWidget(new QLabel(QStringLiteral("終了色"), gradient.box), 1, 0);
    gradient.grid->addWidget(GradientEndColor, 1, 1);

    Section pointer = section(QStringLiteral("カーソル"), GutterOptions);
    GutterCursor = new QComboBox(pointer.box);
    GutterCursor->setAccessibleName(QStringLiteral("カーソル"));
    pointer.grid->addWidget(GutterCursor, 0, 0);

    Section numbers = section(QStringLiteral("行番号"), GutterOptions);
    ShowLineNumbers = new QCheckBox(QStringLiteral("表示"), numbers.box);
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
    lineGrid->addWidget(UseTextFont, 1, 0, 1, 5);

    // The gutter's own font, offered while it does not use the text's.
    GutterFontPanel = new QWidget(LineNumberPanel);
    auto *fontGrid = new QGridLayout(GutterFontPanel);
    fontGrid->setContentsMargins(0, 0, 0, 0);
    fontGrid->setHorizontalSpacing(8);
    GutterFontName = new TKivEditCtrl(GutterFontPanel);
    GutterFontName->SetReadonly(true);
    GutterFontName->setMinimumWidth(160);
    GutterFontColor = new TKivColorBox(GutterFontPanel);
    GutterFontSize = fontSizeField(GutterFontPanel);
    GutterFontButton = new TKivButtonEX(GutterFontPanel);
    GutterFontButton->SetCaption(QStringLiteral("A"));
    GutterFontButton->setToolTip(QStringLiteral("フォントの選択"));
    GutterFontButton->setFixedSize(28, 24);
    makeStyleBoxes(
        GutterFontStyle,
        {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U"), QStringLiteral("S")},
        GutterFontPanel);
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
    styles->addStretch(1);
    fontGrid->addLayout(styles, 2, 1, 1, 4);
    auto *note = new QLabel(
        QStringLiteral("<b>Note:</b> "
                       "白抜きなど行う場合にはCheckをはずしてGutter専用のフォントを設定します。た"
                       "だし、調和を取るためにもフォント名は同じほうがよいでしょう。"),
        GutterFontPanel);
    note->setWordWrap(true);
    note->setFixedWidth(220);
    fontGrid->addWidget(note, 0, 5, 3, 1);
    lineGrid->addWidget(GutterFontPanel, 2, 0, 1, 6);
    lineGrid->setColumnStretch(5, 1);

    numbers.grid->addWidget(ShowLineNumbers, 0, 0, Qt::AlignTop);
    numbers.grid->addWidget(LineNumberPanel, 0, 1);
    numbers.grid->setColumnStretch(1, 1);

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
    layout->addStretch(1);
    return page;
}

QWidget *TFormOptEditor::buildOptionsPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int shown = 0;
    for (int n = 0; n < kSynEditorOptionCount; ++n) {
        const QString caption = QString::fromUtf8(kOptionCaptions[n]);
        Options[n] = new QCheckBox(caption, page);
        Options[n]->setObjectName(QStringLiteral("Option%1").arg(n));
        if (caption.isEmpty()) {
            // Kept and applied like the others, so the stored flag passes through unchanged.
            Options[n]->hide();
            Options[n]->setEnabled(n != eoDisableScrollArrows && n != eoDropFiles);
            continue;
        }
        const int rows = 10;
        grid->addWidget(Options[n], shown % rows, shown / rows);
        ++shown;
    }
    grid->setRowStretch(10, 1);
    return page;
}

QWidget *TFormOptEditor::buildKeysPage()
{
    auto *page = new QWidget;
    auto *bar = new TKivPanelEX(page);
    bar->setFixedHeight(32);
    KeyEditButton = new TKivButtonEX(bar);
    KeyEditButton->SetCaption(QStringLiteral("編集"));
    KeyEditButton->setFixedSize(88, 24);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    barLayout->addWidget(KeyEditButton);
    barLayout->addStretch(1);

    KeyList = new QTreeWidget(page);
    KeyList->setAccessibleName(QStringLiteral("キー割り当て"));
    KeyList->setColumnCount(3);
    KeyList->setHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("コマンド"), QStringLiteral("割り当てキー")});
    KeyList->setRootIsDecorated(false);
    KeyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeyList->setUniformRowHeights(true);
    KeyList->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d4d4d4; border-bottom: 1px "
                       "solid #d4d4d4; }"));
    KeyList->setColumnWidth(0, 56);
    KeyList->setColumnWidth(1, 220);
    KeyList->setMinimumHeight(300);
    KeySorter = new TKivListViewSorter(this);
    KeySorter->SetListView(KeyList);
    KeySorter->SetActive(true);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(KeyList);
    return page;
}

void TFormOptEditor::fillFromTemplate()
{
    const EditorProperties &t = storedProperties();
    m_loading = true;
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
    ScrollHintFormat->setCurrentIndex(t.scrollHintFormat != 0 ? 1 : 0);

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
    UseTextFont->setChecked(!g.useFontStyle);
    GutterFontName->SetText(g.font.Name);
    GutterFontColor->SetSelected(g.font.Color);
    GutterFontSize->SetValue(g.font.Size());
    showStyle(GutterFontStyle, g.font.Style);
    GradientStartColor->SetSelected(g.gradientStartColor);
    GradientEndColor->SetSelected(g.gradientEndColor);
    GutterCursor->setCurrentIndex(GutterCursor->findData(Cursors::cursorToIdent(g.cursor)));

    for (int n = 0; n < kSynEditorOptionCount; ++n)
        Options[n]->setChecked(t.hasOption(TSynEditorOption(n)));
    fillKeyList();
    updatePanels();
    m_loading = false;
}

void TFormOptEditor::fillKeyList()
{
    KeyList->clear();
    const TSynEditKeyStrokes &keys = storedProperties().keystrokes;
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < keys.Count(); ++i) {
        const TSynEditKeyStroke &k = keys.Items(i);
        const QString shortcut = TSynEditKeyStrokes::ShortCutToText(k.ShortCut);
        auto *row = new QTreeWidgetItem({QStringLiteral("%1").arg(i + 1, 4),
                                         SynEditCommands::CommandToIdent(k.Command),
                                         shortcut.isEmpty() ? QStringLiteral("<none>") : shortcut});
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    KeyList->addTopLevelItems(rows);
}

void TFormOptEditor::updatePanels()
{
    GutterOptions->setVisible(GutterVisible->isChecked());
    LineNumberPanel->setVisible(ShowLineNumbers->isChecked());
    GutterFontPanel->setVisible(!UseTextFont->isChecked());
}

EditorProperties TFormOptEditor::propertiesFromControls() const
{
    EditorProperties p = storedProperties();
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
    int cursor = g.cursor;
    if (Cursors::identToCursor(GutterCursor->currentData().toString(), cursor))
        g.cursor = cursor;

    for (int n = 0; n < kSynEditorOptionCount; ++n) {
        if (Options[n]->isChecked())
            p.options |= eoBit(TSynEditorOption(n));
        else
            p.options &= ~eoBit(TSynEditorOption(n));
    }
    return p;
}

bool TFormOptEditor::PageDiffers(int page) const
{
    const EditorProperties &t = storedProperties();
    const EditorProperties p = propertiesFromControls();
    switch (page) {
    case pgColorFont:
        return p.color != t.color || p.activeLineColor != t.activeLineColor
               || p.rightEdgeColor != t.rightEdgeColor || p.rightEdge != t.rightEdge
               || !sameFont(p.font, t.font) || p.selectedColor != t.selectedColor
               || p.scrollHintColor != t.scrollHintColor
               || p.scrollHintFormat != (t.scrollHintFormat != 0 ? 1 : 0);
    case pgControl:
        return p.insertCaret != t.insertCaret || p.overwriteCaret != t.overwriteCaret
               || p.extraLineSpacing != t.extraLineSpacing || p.maxScrollWidth != t.maxScrollWidth
               || p.maxUndo != t.maxUndo || p.selectionMode != t.selectionMode
               || p.hideSelection != t.hideSelection || p.wordWrap != t.wordWrap
               || p.wantTabs != t.wantTabs || p.tabWidth != t.tabWidth
               || p.wantReturns != t.wantReturns;
    case pgGutter: {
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
    case pgOptions: return p.options != t.options;
    default: return false; // the key map is never marked
    }
}

int TFormOptEditor::PageMark(int page) const
{
    return PageControl1->widget(page)->property("changeMark").toInt();
}

void TFormOptEditor::changed()
{
    if (m_loading)
        return;
    PlayEventSound(skClick);
    updatePanels();
    const int page = PageControl1->currentIndex();
    const int mark = PageDiffers(page) ? 1 : 0;
    PageControl1->widget(page)->setProperty("changeMark", mark);
    PageControl1->setTabIcon(page, changeMark(mark));
    bool any = false;
    for (int i = 0; i < PageCount; ++i)
        any = any || PageMark(i) != 0;
    SaveButton->setEnabled(any);
    UpdateButton->setEnabled(any);
}

void TFormOptEditor::pageChanged(int page)
{
    PlayEventSound(skClick);
    SaveButton->setVisible(page != pgKeys);
    UpdateButton->setVisible(page != pgKeys);
}

void TFormOptEditor::chooseFont(TKivEditCtrl *name, TKivNumEditCtrl *size,
                                QCheckBox *const styles[4])
{
    QFont initial(name->Text());
    initial.setPointSize(qMax(1, size->IntValue()));
    initial.setBold(styles[0]->isChecked());
    initial.setItalic(styles[1]->isChecked());
    initial.setUnderline(styles[2]->isChecked());
    initial.setStrikeOut(styles[3]->isChecked());
    const std::optional<QFont> chosen
        = FileDialogs::instance().font(this, initial, QString(), true);
    if (!chosen)
        return;
    name->SetText(chosen->family());
    size->SetValue(chosen->pointSize() > 0
                       ? chosen->pointSize()
                       : qRound(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : 10.0));
    styles[0]->setChecked(chosen->bold());
    styles[1]->setChecked(chosen->italic());
    styles[2]->setChecked(chosen->underline());
    styles[3]->setChecked(chosen->strikeOut());
}

void TFormOptEditor::EditKeys()
{
    if (!KIV_SOFT_ASSERT(AppIniData && AppIniData->EditorProps))
        return;
    KeyAssignmentEditor editor(storedProperties().keystrokes, this);
    editor.setWindowTitle(QStringLiteral("キー割り当て エディタ"));
    if (editor.exec() != QDialog::Accepted)
        return;
    EditorProperties p = storedProperties();
    p.keystrokes = editor.keystrokes();
    AppIniData->EditorProps->setProperties(p);
    fillKeyList();
}

void TFormOptEditor::copyToOpenEditors() const
{
    if (!KIV_SOFT_ASSERT(EditorList))
        return;
    for (int i = 0; i < EditorList->GetCount(); ++i) {
        IEditorItemPtr editor = EditorList->GetEditor(i);
        if (TSynEdit *control = editor ? editor->GetEditControl() : nullptr)
            AppIniData->EditorProps->AssignTo(control);
    }
}

void TFormOptEditor::updateAndClose()
{
    PlayEventSound(skClick);
    AppIniData->EditorProps->setProperties(propertiesFromControls());
    copyToOpenEditors();
    accept();
}

void TFormOptEditor::saveAndClose()
{
    PlayEventSound(skClick);
    TSynEditProps &props = *AppIniData->EditorProps;
    props.setProperties(propertiesFromControls());
    props.SetModified(true);
    try {
        props.SaveIfModified();
    } catch (const std::exception &error) {
        // The properties are taken but not stored: the editors keep theirs and the dialog stays
        // open, so the user can try again.
        showException(error);
        return;
    }
    copyToOpenEditors();
    accept();
}

// The print options dialog.
#include "KivTEPrintOptionForm.h"

#include "ColorBox.h"
#include "EventSounds.h"
#include "KivButtonEX.h"
#include "KivFormInfo.h"
#include "KivNumEditCtrl.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppIniData.h"
#include "KivTEFHItemEditForm.h"
#include "KivTableGrid.h"
#include "MetalLook.h"
#include "PrintDefaults.h"
#include "TSynEditPrint.h"
#include "TSynEditPrintPreview.h"
#include "UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPaintDevice>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Borrowed pointer to the print settings, or null when there are no application data. Callers
// check it and then work without stored header and footer lists.
TPrintSetting *printSettings()
{
    return AppIniData ? AppIniData->PrintSettings.get() : nullptr;
}

// Any value other than 1 and 2 is shown as left aligned, so an unexpected number still gives a
// usable cell text.
QString alignmentName(int alignment)
{
    switch (alignment) {
    case 1: return QStringLiteral("右寄せ");
    case 2: return QStringLiteral("中央");
    default: return QStringLiteral("左寄せ");
    }
}

// "ＭＳ ゴシック/10/[Bold,Italic]"
QString fontDescription(const PrintFont &font)
{
    QStringList styles;
    const char *const names[] = {"Bold", "Italic", "Underline", "StrikeOut"};
    // Bit n of Style belongs to entry n of the names. A Style of 5 has bits 0 and 2 set and gives
    // "Bold,Underline"; 0 leaves the brackets empty.
    for (int bit = 0; bit < 4; ++bit)
        if (font.Style & (1 << bit))
            styles << QString::fromLatin1(names[bit]);
    return QStringLiteral("%1/%2/[%3]").arg(font.Name).arg(font.size()).arg(styles.join(u','));
}

// The nine millimetre fields are made here so that they share one format: three digits before the
// decimal point and one after it. Input methods are off because only digits are wanted.
TKivNumEditCtrl *numberField(QWidget *parent, const char *name)
{
    auto *field = new TKivNumEditCtrl(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->SetIntLen(3);
    field->SetDecimalLen(1);
    field->setFixedWidth(64);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    return field;
}

} // namespace

// Builds both pages and the buttons, but the controls hold no print values yet. They are filled
// when SetSynEditPrint and SetPreview have both been called with an object.
TFormOptionPrint::TFormOptionPrint(QWidget *owner)
    : QDialog(owner)
    , PageControl1(new QTabWidget(this))
{
    setObjectName(QStringLiteral("FormOptionPrint"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // The editor is held as a callable, and AddItem and EditItem go through it instead of creating
    // the form themselves. It must return true only when the item was confirmed; that answer comes
    // from Accepted, not from the result of exec.
    EditItemDialog = [](QWidget *parent, THeaderFooterItem *item) {
        TFormHFItemEdit editor(parent);
        editor.EditItem(item);
        editor.exec();
        return editor.Accepted;
    };

    auto *general = new QWidget(PageControl1);
    auto *bands = new QWidget(PageControl1);
    PageControl1->addTab(general, QStringLiteral("一般設定"));
    PageControl1->addTab(bands, QStringLiteral("ヘッダ/フッタ"));
    createGeneralPage(general);
    createBandPage(bands);

    ActDataSave = new QAction(QStringLiteral("デフォルトとして保存"), this);
    ActDataSave->setObjectName(QStringLiteral("ActDataSave"));
    KivButtonEX1 = new TKivButtonEX(QStringLiteral("デフォルトとして保存"), this);
    KivButtonEX1->setObjectName(QStringLiteral("KivButtonEX1"));
    KivButtonEX1->setFixedSize(150, 26);
    KivButtonEX2 = new TKivButtonEX(QStringLiteral("閉じる"), this);
    KivButtonEX2->setObjectName(QStringLiteral("KivButtonEX2"));
    KivButtonEX2->setFixedSize(88, 26);
    connect(ActDataSave, &QAction::triggered, this, &TFormOptionPrint::SaveAsDefault);
    // The button is not bound to the action by Qt, so its enabled state is copied over by hand. In
    // the other direction, a click triggers the action, which runs SaveAsDefault.
    connect(ActDataSave, &QAction::changed, this,
            [this] { KivButtonEX1->setEnabled(ActDataSave->isEnabled()); });
    connect(KivButtonEX1, &TKivButtonEX::OnClick, ActDataSave, &QAction::trigger);
    connect(KivButtonEX2, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        accept();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(KivButtonEX1);
    buttons->addWidget(KivButtonEX2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);
    // Needs both the action and the button, so it runs after they are created.
    updateSaveAction();
    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    KivFormInfo1->ApplyPlacement();
}

// Creates the controls first and connects them at the end, so setting ranges and formats here
// cannot reach the change handlers.
void TFormOptionPrint::createGeneralPage(QWidget *page)
{
    // Returns the widget it names, so naming and adding to a layout fit in one expression.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto label = [](const QString &text, QWidget *parent) { return new QLabel(text, parent); };

    auto *previewGroup = new QGroupBox(QStringLiteral("プレビュー画面"), page);
    ColorBoxPrevBGColor = new ColorBox(previewGroup);
    ColorBoxPreviewPaperColor = new ColorBox(previewGroup);
    // The paper colour can be seen but not edited; loadControls still fills it from the preview.
    ColorBoxPreviewPaperColor->setEnabled(false);
    auto *previewLayout = new QGridLayout(previewGroup);
    previewLayout->addWidget(label(QStringLiteral("背景"), previewGroup), 0, 0);
    previewLayout->addWidget(named(ColorBoxPrevBGColor, "ColorBoxPrevBGColor"), 0, 1);
    previewLayout->addWidget(label(QStringLiteral("用紙カラー"), previewGroup), 1, 0);
    previewLayout->addWidget(named(ColorBoxPreviewPaperColor, "ColorBoxPreviewPaperColor"), 1, 1);

    auto *options = new QGroupBox(QStringLiteral("印刷オプション"), page);
    CheckColorPrint = new QCheckBox(QStringLiteral("カラー印刷"), options);
    CheckUseHighlight = new QCheckBox(QStringLiteral("構文強調"), options);
    CheckWrap = new QCheckBox(QStringLiteral("Wrap"), options);
    CheckLinNo = new QCheckBox(QStringLiteral("行番号印字"), options);
    KivSpinNumTabs = new TKivSpinNumEdit(options);
    KivSpinNumTabs->SetMinValue(0);
    KivSpinNumTabs->SetMaxValue(20);
    KivSpinNumTabs->setFixedWidth(64);
    LineNumberOptions = new QWidget(options);
    CheckLineNoInMargin = new QCheckBox(QStringLiteral("余白に印字"), LineNumberOptions);
    // Holds the number printed on the first line, which is one more than the stored LineOffset.
    // The minimum of 0 therefore stands for an offset of -1.
    KivSpinNumLineOffset = new TKivSpinNumEdit(LineNumberOptions);
    KivSpinNumLineOffset->SetMinValue(0);
    KivSpinNumLineOffset->SetMaxValue(32767);
    KivSpinNumLineOffset->setFixedWidth(80);
    auto *lineLayout = new QHBoxLayout(LineNumberOptions);
    lineLayout->setContentsMargins(16, 0, 0, 0);
    lineLayout->addWidget(named(CheckLineNoInMargin, "CheckLineNoInMargin"));
    lineLayout->addWidget(label(QStringLiteral("開始番号"), LineNumberOptions));
    lineLayout->addWidget(named(KivSpinNumLineOffset, "KivSpinNumLineOffset"));
    lineLayout->addStretch(1);
    // Hidden or shown, the options keep their room so the dialog does not jump.
    QSizePolicy keep = LineNumberOptions->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    LineNumberOptions->setSizePolicy(keep);
    auto *optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(named(CheckColorPrint, "CheckColorPrint"), 0, 0);
    optionsLayout->addWidget(named(CheckUseHighlight, "CheckUseHighlight"), 0, 1);
    optionsLayout->addWidget(named(CheckWrap, "CheckWrap"), 0, 2);
    auto *tabs = new QHBoxLayout;
    tabs->addWidget(label(QStringLiteral("タブ幅"), options));
    tabs->addWidget(named(KivSpinNumTabs, "KivSpinNumTabs"));
    tabs->addStretch(1);
    optionsLayout->addLayout(tabs, 0, 3);
    optionsLayout->addWidget(named(CheckLinNo, "CheckLinNo"), 1, 0);
    optionsLayout->addWidget(LineNumberOptions, 1, 1, 1, 3);

    auto *margins = new QGroupBox(QStringLiteral("余白設定"), page);
    KivNumTopMarg = numberField(margins, "KivNumTopMarg");
    KivNumBottomMarg = numberField(margins, "KivNumBottomMarg");
    KivNumLeftMarg = numberField(margins, "KivNumLeftMarg");
    KivNumRightMarg = numberField(margins, "KivNumRightMarg");
    auto *marginLayout = new QGridLayout(margins);
    marginLayout->addWidget(label(QStringLiteral("上余白"), margins), 0, 0);
    marginLayout->addWidget(KivNumTopMarg, 0, 1);
    marginLayout->addWidget(label(QStringLiteral("下余白"), margins), 0, 2);
    marginLayout->addWidget(KivNumBottomMarg, 0, 3);
    marginLayout->addWidget(label(QStringLiteral("左余白"), margins), 1, 0);
    marginLayout->addWidget(KivNumLeftMarg, 1, 1);
    marginLayout->addWidget(label(QStringLiteral("右余白"), margins), 1, 2);
    marginLayout->addWidget(KivNumRightMarg, 1, 3);
    marginLayout->addWidget(label(QStringLiteral("(mm)"), margins), 1, 4);
    marginLayout->setColumnStretch(5, 1);

    auto *bandGroup = new QGroupBox(QStringLiteral("ヘッダ/フッタ設定"), page);
    KivNumHeaderHeight = numberField(bandGroup, "KivNumHeaderHeight");
    KivNumFooderHeight = numberField(bandGroup, "KivNumFooderHeight");
    KivNumLefIndent = numberField(bandGroup, "KivNumLefIndent");
    KivNumRightIndent = numberField(bandGroup, "KivNumRightIndent");
    KivNumInteernalMagin = numberField(bandGroup, "KivNumInteernalMagin");
    CheckMirrorMarg = new QCheckBox(QStringLiteral("袋とじ(ミラーマージン)"), bandGroup);
    auto *bandLayout = new QGridLayout(bandGroup);
    bandLayout->addWidget(label(QStringLiteral("ヘッダー高"), bandGroup), 0, 0);
    bandLayout->addWidget(KivNumHeaderHeight, 0, 1);
    bandLayout->addWidget(label(QStringLiteral("フッダー高"), bandGroup), 0, 2);
    bandLayout->addWidget(KivNumFooderHeight, 0, 3);
    bandLayout->addWidget(label(QStringLiteral("左右インデント"), bandGroup), 1, 0);
    auto *indents = new QHBoxLayout;
    indents->addWidget(label(QStringLiteral("左"), bandGroup));
    indents->addWidget(KivNumLefIndent);
    indents->addWidget(label(QStringLiteral("右"), bandGroup));
    indents->addWidget(KivNumRightIndent);
    indents->addStretch(1);
    bandLayout->addLayout(indents, 1, 1, 1, 3);
    bandLayout->addWidget(label(QStringLiteral("境界マージン"), bandGroup), 2, 0);
    bandLayout->addWidget(KivNumInteernalMagin, 2, 1);
    bandLayout->addWidget(named(CheckMirrorMarg, "CheckMirrorMarg"), 2, 2, 1, 3);
    bandLayout->setColumnStretch(5, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(previewGroup);
    layout->addWidget(options);
    layout->addWidget(margins);
    layout->addWidget(bandGroup);
    layout->addStretch(1);

    // Check boxes and spin fields report to one handler, which compares all of them with the print
    // component. It does not matter which one sent the signal.
    for (QCheckBox *box : {CheckColorPrint, CheckUseHighlight, CheckWrap, CheckLinNo,
                           CheckLineNoInMargin, CheckMirrorMarg})
        connect(box, &QCheckBox::toggled, this, &TFormOptionPrint::optionChanged);
    for (TKivSpinNumEdit *spin : {KivSpinNumTabs, KivSpinNumLineOffset})
        connect(spin, &TKivSpinNumEdit::OnChange, this, &TFormOptionPrint::optionChanged);
    // The millimetre fields are watched for loss of focus instead of each change. A half-typed
    // number, such as the 2 of 25, would otherwise be tested against the other margins and
    // refused.
    for (TKivNumEditCtrl *field :
         {KivNumTopMarg, KivNumBottomMarg, KivNumLeftMarg, KivNumRightMarg, KivNumHeaderHeight,
          KivNumFooderHeight, KivNumLefIndent, KivNumRightIndent, KivNumInteernalMagin})
        field->installEventFilter(this);
    connect(ColorBoxPrevBGColor, &ColorBox::OnChange, this, &TFormOptionPrint::previewColorChanged);
}

// Builds the page that edits either the header or the footer. One set of controls serves both; the
// combo box decides which band they show and change.
void TFormOptionPrint::createBandPage(QWidget *page)
{
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    ComboSelHeaderFooter = new QComboBox(page);
    ComboSelHeaderFooter->addItems({QStringLiteral("ヘッダ"), QStringLiteral("フッダ")});
    auto *target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("設定対象"), page));
    target->addWidget(named(ComboSelHeaderFooter, "ComboSelHeaderFooter"));
    target->addStretch(1);

    auto *decoration = new QGroupBox(QStringLiteral("装飾"), page);
    CheckFrameLine = new QCheckBox(QStringLiteral("ライン"), decoration);
    CheckFrameRect = new QCheckBox(QStringLiteral("フレーム"), decoration);
    CheckFrameShade = new QCheckBox(QStringLiteral("背景"), decoration);
    ColorBoxLine = new ColorBox(decoration);
    ColorBoxShade = new ColorBox(decoration);
    CheckMirrorPos = new QCheckBox(QStringLiteral("対称配置"), decoration);
    auto *decorationLayout = new QGridLayout(decoration);
    decorationLayout->addWidget(new QLabel(QStringLiteral("表示形式"), decoration), 0, 0);
    decorationLayout->addWidget(named(CheckFrameLine, "CheckFrameLine"), 0, 1);
    decorationLayout->addWidget(named(CheckFrameRect, "CheckFrameRect"), 0, 2);
    decorationLayout->addWidget(named(CheckFrameShade, "CheckFrameShade"), 0, 3);
    decorationLayout->addWidget(named(CheckMirrorPos, "CheckMirrorPos"), 0, 4);
    decorationLayout->addWidget(new QLabel(QStringLiteral("線色"), decoration), 1, 0);
    decorationLayout->addWidget(named(ColorBoxLine, "ColorBoxLine"), 1, 1, 1, 2);
    decorationLayout->addWidget(new QLabel(QStringLiteral("背景色"), decoration), 1, 3);
    decorationLayout->addWidget(named(ColorBoxShade, "ColorBoxShade"), 1, 4, 1, 2);
    decorationLayout->setColumnStretch(6, 1);

    KivTableGrid1 = new TKivTableGrid(page);
    KivTableGrid1->setObjectName(QStringLiteral("KivTableGrid1"));
    // Row 0 holds the fixed column titles, and items start at row 1. There are two rows even
    // without items, since loadBand puts a placeholder into row 1.
    KivTableGrid1->SetColCount(4);
    KivTableGrid1->SetRowCount(2);
    KivTableGrid1->SetFixedColCount(0);
    KivTableGrid1->SetFixedRowCount(1);
    KivTableGrid1->SetLineWidth(1);
    KivTableGrid1->SetSelectMode(TKivSelectMode::smRow);
    KivTableGrid1->SetScrollBars(GridScrollBars::ssVertical);
    KivTableGrid1->SetSelBackColor(palette().color(QPalette::Highlight));
    KivTableGrid1->SetSelForeColor(palette().color(QPalette::HighlightedText));
    const std::pair<const char *, int> columns[]
        = {{"テキスト", 200}, {"フォント", 150}, {"配置", 80}, {"行位置", 50}};
    for (int c = 0; c < 4; ++c) {
        KivTableGrid1->SetCellText(c, 0, QString::fromUtf8(columns[c].first));
        KivTableGrid1->SetColWidth(c, columns[c].second);
    }
    KivTableGrid1->setMinimumSize(500, 200);

    PopupMenu1 = new QMenu(this);
    ActHFAdd = PopupMenu1->addAction(QStringLiteral("追加(&A)"));
    ActHFEdit = PopupMenu1->addAction(QStringLiteral("修正(&E)"));
    ActHFDelete = PopupMenu1->addAction(QStringLiteral("削除(&D)"));
    ActHFAdd->setObjectName(QStringLiteral("ActHFAdd"));
    ActHFEdit->setObjectName(QStringLiteral("ActHFEdit"));
    ActHFDelete->setObjectName(QStringLiteral("ActHFDelete"));
    KivTableGrid1->SetPopupMenu(PopupMenu1);
    connect(ActHFAdd, &QAction::triggered, this, &TFormOptionPrint::AddItem);
    connect(ActHFEdit, &QAction::triggered, this, &TFormOptionPrint::EditItem);
    connect(ActHFDelete, &QAction::triggered, this, &TFormOptionPrint::DeleteItem);
    // Uses the row carried by the signal, so the actions match the row being selected without
    // asking the grid for its selection.
    connect(KivTableGrid1, &TKivTableGrid::OnSelectCell, this,
            [this](int, int row, bool &) { updateItemActions(row); });
    connect(KivTableGrid1, &TKivTableGrid::OnDblClick, this, [this] {
        // A double click obeys the same condition as the menu entry, so it does nothing on the
        // placeholder row.
        if (ActHFEdit->isEnabled())
            EditItem();
    });

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(target);
    layout->addWidget(decoration);
    layout->addWidget(KivTableGrid1, 1);

    // Switching the band reloads the decoration and the list. While loadControls sets the index
    // itself this is skipped, because it calls loadBand afterwards.
    connect(ComboSelHeaderFooter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            loadBand(true);
    });
    for (QCheckBox *box : {CheckFrameLine, CheckFrameRect, CheckFrameShade, CheckMirrorPos})
        connect(box, &QCheckBox::toggled, this, &TFormOptionPrint::decorationChanged);
    for (ColorBox *box : {ColorBoxLine, ColorBoxShade})
        connect(box, &ColorBox::OnChange, this, &TFormOptionPrint::decorationChanged);
}

// This and SetPreview may come in either order. Whichever call completes the pair loads the
// controls, since loadControls reads from both objects.
void TFormOptionPrint::SetSynEditPrint(TSynEditPrint *print)
{
    m_print = print;
    if (m_print && m_preview)
        loadControls();
}

void TFormOptionPrint::SetPreview(TSynEditPrintPreview *preview)
{
    m_preview = preview;
    if (m_print && m_preview)
        loadControls();
}

void TFormOptionPrint::loadControls()
{
    // Every setter below may fire a change signal. Without this flag the first changed box would
    // make optionChanged copy all the controls not yet loaded into the print component,
    // overwriting its real values.
    m_loading = true;
    ColorBoxPrevBGColor->SetSelected(m_preview->Color());
    ColorBoxPreviewPaperColor->SetSelected(m_preview->PageBGColor());
    CheckColorPrint->setChecked(m_print->Colors);
    CheckUseHighlight->setChecked(m_print->Highlight);
    CheckWrap->setChecked(m_print->Wrap);
    CheckLinNo->setChecked(m_print->LineNumbers);
    CheckLineNoInMargin->setChecked(m_print->LineNumbersInMargin);
    KivSpinNumTabs->SetValue(m_print->TabWidth);
    // The stored offset counts from 0 and the field shows the first printed number: 0 is shown as
    // 1 and 99 as 100. optionChanged subtracts the 1 again.
    KivSpinNumLineOffset->SetValue(m_print->LineOffset + 1);
    const PrintMargins &m = m_print->Margins;
    KivNumTopMarg->SetValue(m.Top);
    KivNumBottomMarg->SetValue(m.Bottom);
    KivNumLeftMarg->SetValue(m.Left);
    KivNumRightMarg->SetValue(m.Right);
    KivNumHeaderHeight->SetValue(m.Header);
    KivNumFooderHeight->SetValue(m.Footer);
    KivNumLefIndent->SetValue(m.LeftHFTextIndent);
    KivNumRightIndent->SetValue(m.RightHFTextIndent);
    KivNumInteernalMagin->SetValue(m.HFInternalMargin);
    CheckMirrorMarg->setChecked(m.MirrorMargins);
    LineNumberOptions->setVisible(m_print->LineNumbers);
    ComboSelHeaderFooter->setCurrentIndex(0);
    // Cleared before loadBand, which sets the flag for its own work and restores the value it
    // found.
    m_loading = false;
    loadBand(true);
}

bool TFormOptionPrint::header() const
{
    // Anything but index 1 counts as the header, including -1 for no selection, so band() has a
    // valid answer in each case.
    return ComboSelHeaderFooter->currentIndex() != 1;
}

// Returns the band inside the print component, not a copy, so writing through the reference
// changes what is printed. m_print must not be null here; callers test it first.
PrintBand &TFormOptionPrint::band() const
{
    return header() ? m_print->Header : m_print->Footer;
}

// Fills the page from the selected band. With decoration false only the item list is rebuilt,
// which is enough after an item was added, edited or deleted.
void TFormOptionPrint::loadBand(bool decoration)
{
    if (!m_print)
        return;
    // The earlier value is restored at the end instead of plain false, so a call made during
    // another load does not end that load's protection early.
    const bool wasLoading = m_loading;
    m_loading = true;
    if (decoration) {
        const PrintBand &b = band();
        CheckFrameLine->setChecked(b.FrameTypes & ftLine);
        CheckFrameRect->setChecked(b.FrameTypes & ftBox);
        CheckFrameShade->setChecked(b.FrameTypes & ftShaded);
        CheckMirrorPos->setChecked(b.MirrorPosition);
        ColorBoxLine->SetSelected(b.LineColor);
        ColorBoxShade->SetSelected(b.ShadedColor);
    }
    TPrintSetting *settings = printSettings();
    const int count = !settings ? 0 : header() ? settings->HeaderCount() : settings->FooterCount();
    KivTableGrid1->BeginUpdate();
    // One row for the titles and at least one below: no items give 2 rows, three items give 4.
    KivTableGrid1->SetRowCount(std::max(count, 1) + 1);
    KivTableGrid1->ClearCells(true);
    // Row 1 may still carry the pointer of an item shown before. In an empty list no item
    // overwrites it, and a null here is what tells the placeholder from a real item.
    for (int c = 0; c < 4; ++c)
        KivTableGrid1->SetCellObject(c, 1, nullptr);
    if (count == 0)
        KivTableGrid1->SetCellText(0, 1, QStringLiteral("未設定"));
    for (int i = 0; i < count; ++i) {
        THeaderFooterItem *item = header() ? settings->HeaderItem(i) : settings->FooterItem(i);
        // The grid keeps a plain pointer to an item that belongs to the settings. The list must
        // therefore be loaded again whenever items are added or removed, which itemsChanged does.
        KivTableGrid1->SetCellObject(0, i + 1, item);
        KivTableGrid1->SetCellText(0, i + 1, item->Text);
        KivTableGrid1->SetCellText(1, i + 1, fontDescription(item->Font));
        KivTableGrid1->SetCellText(2, i + 1, alignmentName(item->Alignment));
        KivTableGrid1->SetCellText(3, i + 1, QString::number(item->LineNumber));
    }
    KivTableGrid1->EndUpdate();
    KivTableGrid1->SelectCell(0, 1);
    // Sets the menu actions for the row just selected without depending on the grid to report the
    // selection.
    updateItemActions(1);
    m_loading = wasLoading;
}

// Gives the item behind the selected row, still owned by the settings, or null for the title row,
// a row out of range or the placeholder.
THeaderFooterItem *TFormOptionPrint::SelectedItem() const
{
    const int row = KivTableGrid1->GetSelected(1);
    if (row < 1 || row >= KivTableGrid1->RowCount())
        return nullptr;
    return static_cast<THeaderFooterItem *>(KivTableGrid1->GetCellObject(0, row));
}

void TFormOptionPrint::updateItemActions(int row)
{
    // The range test comes first so that the grid is asked for a cell object only in a row that
    // exists.
    const bool item = row >= 1 && row < KivTableGrid1->RowCount()
                      && KivTableGrid1->GetCellObject(0, row) != nullptr;
    ActHFEdit->setEnabled(item);
    ActHFDelete->setEnabled(item);
}

// Common end of every change to the print component. It must be called after the new value is
// stored, because the preview is laid out again from the component here.
void TFormOptionPrint::changed()
{
    PrintSettingsChanged = true;
    if (m_preview)
        m_preview->UpdatePreview();
    updateSaveAction();
}

void TFormOptionPrint::optionChanged()
{
    if (m_loading || !m_print)
        return;
    bool differs = false;
    // Writes a property only if it differs and remembers that something did. Signals that bring no
    // new value therefore cause no new layout and do not mark the settings as changed.
    auto take = [&differs](auto &property, auto value) {
        if (property != value) {
            property = value;
            differs = true;
        }
    };
    take(m_print->Colors, CheckColorPrint->isChecked());
    take(m_print->Highlight, CheckUseHighlight->isChecked());
    take(m_print->Wrap, CheckWrap->isChecked());
    take(m_print->LineNumbers, CheckLinNo->isChecked());
    take(m_print->LineNumbersInMargin, CheckLineNoInMargin->isChecked());
    take(m_print->TabWidth, KivSpinNumTabs->IntValue());
    // The reverse of loadControls: a first number of 1 is stored as offset 0, and 100 as 99.
    take(m_print->LineOffset, KivSpinNumLineOffset->IntValue() - 1);
    take(m_print->Margins.MirrorMargins, CheckMirrorMarg->isChecked());
    // Follows the stored value and runs even if nothing differed, so the extra fields appear
    // exactly while line numbers are on.
    LineNumberOptions->setVisible(m_print->LineNumbers);
    if (differs)
        changed();
}

bool TFormOptionPrint::eventFilter(QObject *watched, QEvent *event)
{
    // Only looks at the event and then passes it on, so the field still handles its own loss of
    // focus.
    if (event->type() == QEvent::FocusOut)
        if (auto *field = qobject_cast<TKivCustomNum *>(watched))
            numberLeft(field);
    return QDialog::eventFilter(watched, event);
}

// Checks a millimetre field when the focus leaves it. The value is either stored in the margins
// and shown in the preview, or refused with a message and replaced by the old one. During loading
// nothing is checked.
void TFormOptionPrint::numberLeft(TKivCustomNum *field)
{
    if (m_loading || !m_print)
        return;
    PrintMargins &m = m_print->Margins;
    // One row of the table ties a field to the margin it edits, to its rounding and to its check.
    // A new field needs a row here as well as the event filter in createGeneralPage, otherwise
    // leaving it has no effect.
    struct Rule
    {
        TKivCustomNum *field;
        double *value;
        bool whole;                            // margins take the integer part
        std::function<QString(double)> refuse; // the message, or empty when the value is fine
    };
    // The checks work in pairs, so the header stays within the top margin and the footer within
    // the bottom one. With Header at 15 and Top at 20, a top margin of 14 and a header of 21 are
    // both refused. Equal values pass, since only strictly smaller or larger ones give a message.
    const Rule rules[] = {
        {KivNumTopMarg, &m.Top, true,
         [&m](double v) {
             return v < m.Header ? QStringLiteral("ヘッダ範囲より大きな値を設定してください")
                                 : QString();
         }},
        {KivNumBottomMarg, &m.Bottom, true,
         [&m](double v) {
             return v < m.Footer ? QStringLiteral("フッタ範囲より大きな値を設定してください")
                                 : QString();
         }},
        {KivNumLeftMarg, &m.Left, true,
         [&m](double v) {
             return v < m.Gutter ? QStringLiteral("ガターより大きな値を設定してください")
                                 : QString();
         }},
        {KivNumRightMarg, &m.Right, true, [](double) { return QString(); }},
        {KivNumHeaderHeight, &m.Header, false,
         [&m](double v) {
             return v > m.Top ? QStringLiteral("トップマージンより小さな値を設定してください")
                              : QString();
         }},
        {KivNumFooderHeight, &m.Footer, false,
         [&m](double v) {
             return v > m.Bottom ? QStringLiteral("ボトムマージンより小さな値を設定してください")
                                 : QString();
         }},
        {KivNumLefIndent, &m.LeftHFTextIndent, false, [](double) { return QString(); }},
        {KivNumRightIndent, &m.RightHFTextIndent, false, [](double) { return QString(); }},
        {KivNumInteernalMagin, &m.HFInternalMargin, false, [](double) { return QString(); }},
    };
    for (const Rule &rule : rules) {
        if (rule.field != field)
            continue;
        // For the four page margins 12.7 counts as 12; header, footer and indents keep their
        // decimal.
        const double value = rule.whole ? double(field->IntValue()) : field->Value();
        // Compared after the rounding: if 20 is stored and 20.7 was typed, the field goes back to
        // 20 and nothing is marked as changed.
        if (value == *rule.value) {
            field->SetValue(value); // shows the number as taken
            return;
        }
        QString refused = rule.refuse(value);
        // The paper is only measured when the rule for the single field has passed, so the user
        // sees one message at a time. Header, footer and indent values do not narrow the text area
        // in this test and skip it.
        if (refused.isEmpty() && rule.whole && leavesNoText(field, value))
            refused = QStringLiteral("余白が大きすぎます\r\n\r\n本文を印字する範囲がなくなります");
        if (!refused.isEmpty()) {
            SoundMessage(refused, skAlert);
            // Putting the old number back is not an edit by the user, so the handlers are held off
            // while it happens.
            m_loading = true;
            field->SetValue(*rule.value);
            m_loading = false;
            return;
        }
        *rule.value = value;
        field->SetValue(value);
        changed();
        return;
    }
}

// Tells whether the text area would become too small if the given margin took this value; the
// other margins count as stored. Without a usable layout device the question cannot be answered,
// and the value is let through.
bool TFormOptionPrint::leavesNoText(TKivCustomNum *field, double value) const
{
    // Margins that meet or cross on the paper would put the text off the page: at least 10 mm
    // of the printer's paper stays for it.
    const QPaintDevice *paper = m_preview ? m_preview->LayoutDevice() : nullptr;
    // The resolution is also tested because it is the divisor below.
    if (!paper || paper->logicalDpiX() <= 0 || paper->logicalDpiY() <= 0)
        return false;
    // Device pixels divided by dots per inch give inches, and 25.4 turns them into millimetres. At
    // 600 dpi a width of 4960 pixels is just under 210 mm.
    const double width = paper->width() * 25.4 / paper->logicalDpiX();
    const double height = paper->height() * 25.4 / paper->logicalDpiY();
    // The value is tried on a copy, so a refused margin never reaches the print component.
    PrintMargins m = m_print->Margins;
    if (field == KivNumTopMarg)
        m.Top = value;
    else if (field == KivNumBottomMarg)
        m.Bottom = value;
    else if (field == KivNumLeftMarg)
        m.Left = value;
    else if (field == KivNumRightMarg)
        m.Right = value;
    constexpr double kRoom = 10;
    // On paper 210 mm wide, left, gutter and right may add up to 200. With no gutter, 100 and 100
    // pass, while 101 and 100 are refused.
    return m.Top + m.Bottom > height - kRoom || m.Left + m.Gutter + m.Right > width - kRoom;
}

void TFormOptionPrint::decorationChanged()
{
    if (m_loading || !m_print)
        return;
    // The whole state of the band is written from the controls, whichever one sent the signal.
    // That is why loadBand must hold m_loading while it sets them one after another.
    PrintBand &b = band();
    // Each box contributes its own bit, so line and background together store ftLine and ftShaded,
    // and no box stores 0.
    b.FrameTypes = (CheckFrameLine->isChecked() ? ftLine : 0)
                   | (CheckFrameRect->isChecked() ? ftBox : 0)
                   | (CheckFrameShade->isChecked() ? ftShaded : 0);
    b.MirrorPosition = CheckMirrorPos->isChecked();
    b.LineColor = ColorBoxLine->Selected();
    b.ShadedColor = ColorBoxShade->Selected();
    changed();
}

void TFormOptionPrint::previewColorChanged()
{
    if (m_loading || !m_preview)
        return;
    const int color = ColorBoxPrevBGColor->Selected();
    // A new background goes to two places: the preview, to be seen at once, and the "PrevBgColor"
    // setting, from which the preview window takes its colour when it opens. Without that entry
    // only the preview changes.
    if (color != m_preview->Color()) {
        m_preview->SetColor(color);
        if (TPrintSetting *settings = printSettings())
            if (TAppSettingItem *bg = settings->Find(QStringLiteral("PrevBgColor")))
                bg->SetValue(color);
    }
    m_preview->SetPageBGColor(ColorBoxPreviewPaperColor->Selected());
    changed();
}

// Runs after each change to the item lists. The print component is updated first, because the
// preview is laid out from it; the grid is then filled with the current item pointers.
// PrintSettingsChanged is not touched, so the save button depends here on the settings' own
// modified state.
void TFormOptionPrint::itemsChanged()
{
    if (m_print)
        PrintDefaults::applyHeaderFooter(*m_print);
    loadBand(false);
    if (m_preview)
        m_preview->UpdatePreview();
    updateSaveAction();
}

void TFormOptionPrint::AddItem()
{
    TPrintSetting *settings = printSettings();
    if (!m_print || !settings)
        return;
    // The new item is a local value until the editor is confirmed, so cancelling leaves the stored
    // list untouched.
    THeaderFooterItem item;
    item.Text = QStringLiteral("NewText");
    item.Font = band().DefaultFont;
    item.LineNumber = 1;
    item.Alignment = 2;
    if (!EditItemDialog(this, &item))
        return;
    *(header() ? settings->AddHeaderItem() : settings->AddFooterItem()) = item;
    itemsChanged();
}

// The editor works directly on the stored item, which the grid's pointer leads to. Nothing has to
// be copied back after "OK".
void TFormOptionPrint::EditItem()
{
    TPrintSetting *settings = printSettings();
    THeaderFooterItem *item = SelectedItem();
    if (!settings || !item)
        return;
    // Only a confirmed edit changes the lists; a cancelled one leaves nothing to save.
    if (!EditItemDialog(this, item))
        return;
    // The settings took no part in the edit, so they have to be told that their lists differ from
    // the saved ones.
    settings->SetListsModified();
    itemsChanged();
}

void TFormOptionPrint::DeleteItem()
{
    TPrintSetting *settings = printSettings();
    THeaderFooterItem *item = SelectedItem();
    if (!settings || !item)
        return;
    PlayEventSound(skAlert);
    // The text is copied out of the item for the question, while the item still exists.
    const QString text
        = (header() ? QStringLiteral("ヘッダデータ（") : QStringLiteral("フッタデータ（"))
          + item->Text + QStringLiteral(")") + QStringLiteral("\r\n\r\n")
          + QStringLiteral("が削除されます") + QStringLiteral("\r\n\r\n")
          + QStringLiteral("実行しますか？");
    // Any answer but Yes leaves the list as it is.
    if (UserPrompts::instance().message(this, text, applicationTitle(), MsgIcon::Question,
                                        MsgButtons::YesCancel)
        != MsgResult::Yes)
        return;
    // Row 0 holds the titles, so the item in grid row 3 has list index 2. Grid rows and list
    // entries keep the same order because loadBand fills them one to one.
    const int index = KivTableGrid1->GetSelected(1) - 1;
    if (header())
        settings->DeleteHeaderItem(index);
    else
        settings->DeleteFooterItem(index);
    // Reloads the grid right after the deletion, since its cell still holds the pointer of the
    // deleted item.
    itemsChanged();
}

void TFormOptionPrint::SaveAsDefault()
{
    PlayEventSound(skClick);
    TPrintSetting *settings = printSettings();
    try {
        if (settings && settings->IsModified()) {
            settings->SaveToFile();
        } else if (PrintSettingsChanged && m_print) {
            PrintDefaults::save(*m_print);
            PrintSettingsChanged = false;
        }
    } catch (const std::exception &error) {
        showException(error); // what was not written stays unsaved, and the button enabled
    }
    // The state is computed again after success and after an error alike, so the button stays on
    // while anything is unsaved.
    updateSaveAction();
}

// Two independent marks keep saving enabled: the modified state of the stored settings, which
// covers the item lists, and PrintSettingsChanged for options, margins and decoration. Call this
// after either may have changed.
void TFormOptionPrint::updateSaveAction()
{
    TPrintSetting *settings = printSettings();
    ActDataSave->setEnabled((settings && settings->IsModified()) || PrintSettingsChanged);
    // Set directly as well, because the action sends its changed signal only when its state really
    // changes.
    KivButtonEX1->setEnabled(ActDataSave->isEnabled());
}

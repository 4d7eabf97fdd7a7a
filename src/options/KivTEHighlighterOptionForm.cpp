// The highlighter options dialog.
#include "KivTEHighlighterOptionForm.h"

#include "AppError.h"
#include "AttributeCaptions.h"
#include "EventSounds.h"
#include "HighlighterRegistry.h"
#include "KivButtonEX.h"
#include "KivFormInfo.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditor.h"
#include "KivTEEditorForm.h"
#include "KivTEGlobals.h"
#include "KivTableGrid.h"
#include "MetalLook.h"
#include "SyntaxHighlighter.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Fills a dialog with a table of the registry's languages and, beside it, the state and attribute
// samples of the selected one. Each language row carries its highlighter as a cell object, which
// is how selectRow and paintRow get from a row to a language. selectRow sets m_selected and
// showSelected redraws the right side from it. chooseState changes the highlighter first, then
// saves it, and afterwards brings the display, the file-open filter and the open documents into
// line.
const QColor kEnabledRow(0xFF, 0xFF, 0x00); // the colour value 0x00FFFF: yellow

// "(*.pas;*.pp)" from "Pascal Files (*.pas;*.pp)|*.pas;*.pp".
QString extensionsOf(const QString &filter)
{
    // In the example '(' is at 13 and '|' at 25, so 12 characters from 13 on are taken. Without a
    // bar the text runs to the end, and without a parenthesis the result is empty.
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (open < 0)
        return QString();
    return filter.mid(open, (bar < 0 ? filter.size() : bar) - open);
}

HighlighterRegistry *registry()
{
    // Null while there is no data module; the constructor then leaves the language table without
    // languages and chooseState does nothing.
    return TextDataModule ? &TextDataModule->Highlighters() : nullptr;
}

} // namespace

TFormOptHighlighter::TFormOptHighlighter(QWidget *owner)
    : QDialog(owner)
    , KivTableHighlighter(new TKivTableGrid(this))
    , StateList(new QComboBox(this))
    , AttributeTable(new TKivTableGrid(this))
    , NoteLabel(new QLabel(this))
    , CloseButton(new TKivButtonEX(this))
{
    setObjectName(QStringLiteral("FormOptHighlighter"));
    setWindowTitle(QStringLiteral("構文強調設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    KivTableHighlighter->setObjectName(QStringLiteral("KivTableHighlighter"));
    KivTableHighlighter->setAccessibleName(QStringLiteral("構文強調の一覧"));
    AttributeTable->setAccessibleName(QStringLiteral("属性の見本"));
    KivTableHighlighter->SetColCount(2);
    KivTableHighlighter->SetFixedColCount(0);
    KivTableHighlighter->SetFixedRowCount(1);
    KivTableHighlighter->SetSelectMode(TKivSelectMode::smRow);
    KivTableHighlighter->SetScrollBars(GridScrollBars::ssVertical);
    KivTableHighlighter->setMinimumSize(360, 360);
    // The chosen language stays marked while the state list has the focus, on a yellow
    // (enabled) row too.
    KivTableHighlighter->SetHideSelection(false);
    AttributeTable->SetColCount(2);
    AttributeTable->SetFixedColCount(0);
    AttributeTable->SetFixedRowCount(1);
    AttributeTable->SetScrollBars(GridScrollBars::ssVertical);
    AttributeTable->setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
    AttributeTable->setFixedSize(260, 230);
    AttributeTable->SetColWidth(0, 130);
    AttributeTable->SetColWidth(1, 110);
    // Hidden or shown, the table keeps its place, so the note below it never moves.
    QSizePolicy keep = AttributeTable->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    AttributeTable->setSizePolicy(keep);
    AttributeTable->hide();
    // The order is fixed: showSelected and chooseState both take index 0 as enabled and 1 as
    // disabled.
    StateList->addItems({QStringLiteral("稼動"), QStringLiteral("停止")});
    CloseButton->SetCaption(QStringLiteral("閉じる"));
    CloseButton->setFixedSize(88, 26);
    NoteLabel->setWordWrap(true);
    NoteLabel->setFixedWidth(260);

    auto *note = new QLabel(QStringLiteral("Note:"), this);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    auto *state = new QHBoxLayout;
    state->addWidget(new QLabel(QStringLiteral("稼動設定"), this));
    state->addWidget(StateList, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(state);
    right->addWidget(AttributeTable);
    right->addWidget(note);
    right->addWidget(NoteLabel);
    right->addStretch(0);
    right->addWidget(CloseButton, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(KivTableHighlighter, 1);
    layout->addLayout(right);

    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);

    // Row 0 holds the headings, so language i of the registry stands in row i + 1 throughout.
    KivTableHighlighter->SetCellText(0, 0, QStringLiteral("言語種別"));
    KivTableHighlighter->SetCellText(1, 0, QStringLiteral("ファイル拡張子"));
    KivTableHighlighter->SetColWidth(0, 140);
    if (HighlighterRegistry *list = registry()) {
        const auto &languages = list->HighlighterList();
        // The language column is as wide as its longest name ("COAS Product Manager" and its
        // kin), the extensions take the rest.
        const QFontMetrics metrics(KivTableHighlighter->font());
        // Starting from the heading's own width keeps the column wide enough for it when every
        // name is shorter. A widest text of 150 pixels gives a column of 162 and a table at least
        // 362 wide.
        int nameWidth = metrics.horizontalAdvance(QStringLiteral("言語種別"));
        for (const auto &language : languages)
            nameWidth = std::max(nameWidth, metrics.horizontalAdvance(language.first));
        KivTableHighlighter->SetColWidth(0, nameWidth + 12);
        KivTableHighlighter->setMinimumWidth(nameWidth + 12 + 200);
        KivTableHighlighter->SetRowCount(int(languages.size()) + 1);
        for (int i = 0; i < languages.size(); ++i) {
            SyntaxHighlighter *h = languages[i].second;
            KivTableHighlighter->SetCellText(0, i + 1, languages[i].first);
            // The row is tied to its highlighter here, before paintRow reads it back. The heading
            // row is given no object.
            KivTableHighlighter->SetCellObject(0, i + 1, h);
            KivTableHighlighter->SetCellText(1, i + 1, extensionsOf(h->defaultFilter()));
            paintRow(i + 1);
        }
        // Set before showSelected so that the dialog opens with the first language's state. With
        // an empty registry it stays null, which showSelected and chooseState check for.
        if (!languages.isEmpty())
            m_selected = languages.first().second;
    }
    NoteLabel->setText(QStringLiteral(
        " ここで稼動に設定すると「ファイルを開く」ダイアログでフィルターが設定されます。\n"
        " たくさんの構文強調を稼動させるとわずらわしくなるので通常使用する言語のみ稼動させて、"
        "たまにしか使用しないものはその都度稼動させることをお勧めします"));
    showSelected();

    connect(KivTableHighlighter, &TKivTableGrid::OnSelectCell, this,
            [this](int, int row, bool &) { selectRow(row); });
    // activated is emitted for the user's choice and not for setCurrentIndex, so showSelected can
    // set the list without triggering a save.
    connect(StateList, &QComboBox::activated, this, &TFormOptHighlighter::chooseState);
    connect(KivTableHighlighter, &TKivTableGrid::OnResize, this, [this] {
        // The second column reaches the scroll bar, whatever width the desktop gives the bar.
        const int fill = KivTableHighlighter->viewport()->width()
                         - KivTableHighlighter->GetColWidth(0) - KivTableHighlighter->LineWidth();
        KivTableHighlighter->SetColWidth(1, std::max(40, fill));
    });
    connect(CloseButton, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        accept();
    });
    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    KivFormInfo1->ApplyPlacement();
}

void TFormOptHighlighter::paintRow(int row)
{
    auto *h = static_cast<SyntaxHighlighter *>(KivTableHighlighter->GetCellObject(0, row));
    // A row without a highlighter is treated like a disabled one.
    const bool enabled = h && h->enabled();
    // A disabled row is given invalid colours rather than skipped, because it may have been
    // painted as enabled before.
    KivTableHighlighter->SetRowBackColor(row, enabled ? kEnabledRow : QColor());
    // The palette's text may be light (a dark desktop): on yellow it would not be read.
    KivTableHighlighter->SetRowFontColor(row, enabled ? QColor(Qt::black) : QColor());
}

void TFormOptHighlighter::selectRow(int row)
{
    // A row without a highlighter leaves the selection as it was. The table's own marked row is
    // not moved here, so a direct call can leave the two apart.
    if (auto *h = static_cast<SyntaxHighlighter *>(KivTableHighlighter->GetCellObject(0, row))) {
        m_selected = h;
        showSelected();
    }
}

void TFormOptHighlighter::showSelected()
{
    if (!m_selected)
        return;
    StateList->setCurrentIndex(m_selected->enabled() ? 0 : 1);
    const QList<HighlighterAttribute *> &attributes = m_selected->attributes();
    // A disabled language hides its samples, unless it has no attributes: then the table is shown
    // with just its headings.
    const bool shown = m_selected->enabled() || attributes.isEmpty();
    AttributeTable->setVisible(shown);
    // The hidden table keeps its former contents; they are replaced the next time it is shown.
    if (!shown)
        return;
    // Nothing between here and EndUpdate may return early, or the table would be left in its
    // updating state.
    AttributeTable->BeginUpdate();
    AttributeTable->SetRowCount(int(attributes.size()) + 1);
    AttributeTable->ClearCells(true);
    // The headings are written again on each pass because the cells have just been cleared.
    AttributeTable->SetCellText(0, 0, QStringLiteral("項目"));
    AttributeTable->SetCellText(1, 0, QStringLiteral("属性サンプル"));
    const QColor paper = AttributeTable->DefBackColor();
    for (int i = 0; i < attributes.size(); ++i) {
        const HighlighterAttribute *a = attributes[i];
        AttributeTable->SetCellText(0, i + 1, attributeCaption(a->name()));
        AttributeTable->SetCellText(1, i + 1, QStringLiteral("Sample"));
        AttributeTable->SetCellBackColor(1, i + 1, ColorValues::toQColor(a->background(), paper));
        // The same colour as the one set on the cell, so that readableOn weighs the ink against
        // what really lies behind it. A change to one expression must be made to the other.
        const QColor cellPaper = ColorValues::toQColor(a->background(), paper);
        // The sample is drawn as an editor on the palette's page draws it.
        const QColor ink
            = ColorValues::toQColor(a->foreground(), AttributeTable->palette().text().color());
        AttributeTable->SetCellFontColor(1, i + 1, ColorValues::readableOn(ink, cellPaper));
        AttributeTable->SetCellFontStyle(1, i + 1, a->style());
    }
    AttributeTable->EndUpdate();
    // Row 1 exists only when there is at least one attribute.
    if (!attributes.isEmpty())
        AttributeTable->SelectCell(0, 1);
}

void TFormOptHighlighter::chooseState(int index)
{
    HighlighterRegistry *list = registry();
    if (!m_selected || !list)
        return;
    // Must come before the save, which is handed the highlighter itself, and before the display
    // and filter updates that follow.
    m_selected->setEnabled(index == 0);
    try {
        // A failed save is reported and the method carries on, so the table, the filter and the
        // open documents still follow the new state.
        list->SaveHighlighterSettings(m_selected);
    } catch (const std::exception &error) {
        showException(error); // the change stays in effect in memory
    }
    showSelected();
    // The row is found by its highlighter and not by the table's current row, which may differ
    // after a direct selectRow call. Counting from 1 skips the headings.
    for (int row = 1; row < KivTableHighlighter->RowCount(); ++row)
        if (KivTableHighlighter->GetCellObject(0, row) == m_selected)
            paintRow(row);
    // Runs after setEnabled so that the file-open filter is rebuilt with the new state.
    list->UpdateOpenFilter();
    // The open documents of that language take the new choice now, not when next opened.
    if (KIV_SOFT_ASSERT(EditorList))
        for (int i = 0; i < EditorList->GetCount(); ++i) {
            // Every open editor is asked, whatever its language. Items that are not a TEditor come
            // out of the cast as null and are passed over, as are editors without a form. A
            // missing EditorList is logged and the loop skipped.
            const IEditorItemPtr item = EditorList->GetEditor(i);
            auto *editor = dynamic_cast<TEditor *>(item.data());
            if (editor && editor->Form)
                editor->Form->UpdateHighlighter();
        }
}

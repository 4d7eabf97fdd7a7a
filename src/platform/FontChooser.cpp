// The font dialog.
#include "FontChooser.h"

#include "FontSubstitutes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Style rows: italic in bit 0, bold in bit 1.
const char *const kStyles[] = {"標準", "斜体", "太字", "太字 斜体"};
// Sizes offered in the list only. Any other size, such as 13, can still be typed; it then has no
// row and lives in `sizeEdit` alone.
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The row is built from the two bits that order kStyles: bold italic gives 1 | 2 = 3, the last
// entry. selectedFont() takes the row apart by the same bits, so the table, this function and that
// one must change together.
int styleRow(const QFont &f)
{
    return (f.italic() ? 1 : 0) | (f.bold() ? 2 : 0);
}

// A font sized in pixels reports -1 from both calls and is shown as 10. The number is for display
// and comparison only; selectedFont() never writes it back while it is unchanged.
int pointSizeOf(const QFont &f)
{
    if (f.pointSize() > 0)
        return f.pointSize();
    return f.pointSizeF() > 0 ? qRound(f.pointSizeF()) : 10;
}

// MatchFixedString ignores case, so the hits are compared again exactly; names differing only in
// case stay distinct.
void selectText(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchFixedString);
    for (QListWidgetItem *item : found)
        if (item->text() == text) {
            list->setCurrentItem(item);
            list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            return;
        }
    // Without an exact match the selection is cleared instead of left on an unrelated row.
    // Listeners then receive an empty text, which they must not copy into an edit field.
    list->setCurrentRow(-1);
}
} // namespace

// The stored Japanese names come first, then the installed families. Duplicates go last of all, so
// a name present in both groups keeps its place at the top.
QStringList FontChooser::families(bool fixedPitchOnly)
{
    QStringList out = FontSubstitutes::offeredStoredNames(fixedPitchOnly);
    QStringList fixed;
    if (fixedPitchOnly)
        fixed = FontSubstitutes::fixedWidthFamilies();
    QStringList rest;
    for (const QString &listed : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(listed))
            continue;
        // A family that several foundries make is listed once per foundry, as "Name [foundry]".
        const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
        const QString family = bracket > 0 ? listed.left(bracket) : listed;
        // The full listed name, foundry included, goes to Qt, while the fontconfig list holds bare
        // names. A family passes if either source calls it fixed, which lets in dual-width fonts.
        if (fixedPitchOnly && !QFontDatabase::isFixedPitch(listed)
            && !fixed.contains(family, Qt::CaseInsensitive))
            continue;
        rest.append(family);
    }
    // Only the installed families are sorted; sorting after the join would scatter the stored
    // names among them.
    rest.sort(Qt::CaseInsensitive);
    out += rest;
    out.removeDuplicates();
    return out;
}

FontChooser::FontChooser(const QFont &initial, bool fixedPitchOnly, QWidget *parent)
    : QDialog(parent)
    , m_initial(initial)
{
    setObjectName(QStringLiteral("FontChooser"));
    setWindowTitle(QStringLiteral("フォント"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    familyEdit = new QLineEdit(this);
    familyList = new QListWidget(this);
    styleList = new QListWidget(this);
    sizeEdit = new QLineEdit(this);
    // The validator limits typing, but an empty field is still possible while editing, so
    // selectedFont() checks for a positive size itself.
    sizeEdit->setValidator(new QIntValidator(1, 999, sizeEdit));
    sizeList = new QListWidget(this);
    QStringList names = families(fixedPitchOnly);
    // The current family is offered even when it is not installed or not fixed-width, so that
    // the dialog opens on it.
    const QString current = initial.family();
    // The comparison is exact, as in selectText(). A current name that differs from a listed one
    // only in case is therefore added too, and can be selected below.
    if (!current.isEmpty() && !names.contains(current))
        names.prepend(current);
    familyList->addItems(names);
    for (const char *style : kStyles)
        styleList->addItem(QString::fromUtf8(style));
    for (int size : kSizes)
        sizeList->addItem(QString::number(size));
    familyList->setMinimumWidth(220);
    styleList->setFixedWidth(110);
    sizeList->setFixedWidth(64);
    sizeEdit->setFixedWidth(64);

    auto *grid = new QGridLayout;
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        // The buddy receives the focus when the label's "&" shortcut is pressed.
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("フォント名(&F):"), familyEdit), 0, 0);
    grid->addWidget(label(QStringLiteral("スタイル(&Y):"), styleList), 0, 1);
    grid->addWidget(label(QStringLiteral("サイズ(&S):"), sizeEdit), 0, 2);
    grid->addWidget(familyEdit, 1, 0);
    grid->addWidget(sizeEdit, 1, 2);
    grid->addWidget(familyList, 2, 0);
    // Styles have no edit field, so this list spans both the edit row and the list row.
    grid->addWidget(styleList, 1, 1, 2, 1);
    grid->addWidget(sizeList, 2, 2);

    auto *effects = new QGroupBox(QStringLiteral("効果"), this);
    strikeOutBox = new QCheckBox(QStringLiteral("取り消し線(&K)"), effects);
    underlineBox = new QCheckBox(QStringLiteral("下線(&U)"), effects);
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOutBox);
    effectsLayout->addWidget(underlineBox);
    effectsLayout->addStretch();
    auto *sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
    sample = new QLabel(QStringLiteral("AaBbYyZz あアア亜"), sampleBox);
    sample->setAlignment(Qt::AlignCenter);
    sample->setMinimumSize(240, 60);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample);
    auto *lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(sampleBox, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(lower);
    outer->addWidget(buttons);

    // Exactly the initial font, before any signal is connected.
    selectText(familyList, current);
    familyEdit->setText(current);
    styleList->setCurrentRow(styleRow(initial));
    sizeEdit->setText(QString::number(pointSizeOf(initial)));
    selectText(sizeList, sizeEdit->text());
    strikeOutBox->setChecked(initial.strikeOut());
    underlineBox->setChecked(initial.underline());

    // Setting the edit from here emits textChanged but not textEdited, so the typing handler below
    // does not run in response.
    connect(familyList, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && familyEdit->text() != text)
            familyEdit->setText(text);
        updateSample();
    });
    connect(familyEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typing picks the first family that begins with the text.
        for (int i = 0; i < familyList->count(); ++i)
            if (familyList->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                const QSignalBlocker block(familyEdit);
                familyList->setCurrentRow(i);
                familyList->scrollToItem(familyList->item(i));
                break;
            }
    });
    // The sample is refreshed indirectly: the new text in `sizeEdit` fires its textChanged
    // handler, which calls updateSample().
    connect(sizeList, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            sizeEdit->setText(text);
    });
    // Handles both typing and list picks. The list is silenced while its row follows the text, or
    // it would write back into the edit being changed. Typing "12" passes through "1", which has
    // no row and clears the selection, then lands on row 12.
    connect(sizeEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QSignalBlocker block(sizeList);
        selectText(sizeList, text);
        updateSample();
    });
    connect(styleList, &QListWidget::currentRowChanged, this, &FontChooser::updateSample);
    for (QCheckBox *box : {strikeOutBox, underlineBox})
        connect(box, &QCheckBox::toggled, this, &FontChooser::updateSample);
    // The setup above ran with nothing connected, so the first sample has to be drawn explicitly.
    updateSample();
    familyList->setFocus();
}

// Starts from the initial font and changes only the attributes whose control differs from what the
// initial font showed. Details the dialog cannot display thus survive: a 9.8-point font appears as
// 10, and choosing 12 and then 10 again still returns 9.8.
QFont FontChooser::selectedFont() const
{
    QFont f = m_initial;
    // The list decides, not the edit field: typed text that matches no family leaves the font's
    // family alone.
    const QListWidgetItem *family = familyList->currentItem();
    if (family && family->text() != f.family())
        f.setFamily(family->text());
    const int size = sizeEdit->text().toInt();
    if (size > 0 && size != pointSizeOf(m_initial))
        f.setPointSize(size);
    const int style = styleList->currentRow();
    // setBold() would replace a weight such as demi-bold with plain bold, so the style is touched
    // only when its row has changed. Row 2, for example, gives italic off (2 & 1 = 0) and bold on
    // (2 & 2 = 2).
    if (style >= 0 && style != styleRow(m_initial)) {
        f.setItalic(style & 1);
        f.setBold(style & 2);
    }
    if (strikeOutBox->isChecked() != m_initial.strikeOut())
        f.setStrikeOut(strikeOutBox->isChecked());
    if (underlineBox->isChecked() != m_initial.underline())
        f.setUnderline(underlineBox->isChecked());
    return f;
}

void FontChooser::updateSample()
{
    sample->setFont(selectedFont());
}

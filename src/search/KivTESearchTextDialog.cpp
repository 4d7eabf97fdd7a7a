// The find dialog.
#include "KivTESearchTextDialog.h"

#include "KivFormInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the find dialog in code and gives access to its options and texts through getters and
// setters, so that a caller can fill it in before showing it and read it back afterwards. The
// history functions are static and work on the combo passed in, which lets the replace dialog use
// them for its own text. A history travels as one string joined with CR LF and is held as the
// combo's list; closing with OK moves the text used to the top. Ticking the regular expression box
// reveals the templates, and picking one overwrites the search text.
const TTextSearchDialog::RegexTemplate TTextSearchDialog::kTemplates[kTemplateCount] = {
    {"(クリア)", ""},
    {"IPアドレス", R"((\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))"},
    {"URL", R"((\S+)://([^:/]+)(:(\d+))?(/[^#\s]*)(#(\S+))?)"},
    {"数値(実数)", R"([-+]?[0-9]+(\.[0-9]*)?)"},
    {"引用符'(')'", R"(\'[^\']*\')"},
    {"引用符'(\")'", R"(\"[^\"]*\")"},
    {"時間", R"((1[012]|[1-9]):([0-5][0-9]))"},
    {"トークン", R"([a-zA-Z_][a-zA-Z_0-9]*)"},
};

TTextSearchDialog::TTextSearchDialog(QWidget *owner)
    : TTextSearchDialog(owner, QStringLiteral("TextSearchDialog"))
{}

TTextSearchDialog::TTextSearchDialog(QWidget *owner, const QString &name)
    : QDialog(owner)
{
    // Set before TKivFormInfo is given the dialog at the end of the constructor, as the placement
    // is remembered under this name.
    setObjectName(name);
    setWindowTitle(QStringLiteral("テキスト検索"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto *outer = new QVBoxLayout(this);
    m_textRows = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("検索文字列"), this);
    cbSearchText = historyCombo(this, QStringLiteral("cbSearchText"));
    cbSearchText->setMinimumWidth(260);
    Label1->setBuddy(cbSearchText);
    m_textRows->addWidget(Label1, 0, 0);
    m_textRows->addWidget(cbSearchText, 0, 1);
    outer->addLayout(m_textRows);

    auto *middle = new QHBoxLayout;
    gbSearchOptions = new QGroupBox(QStringLiteral("Options"), this);
    auto *options = new QVBoxLayout(gbSearchOptions);
    // Capturing by reference is enough, as the lambda is called only within this constructor.
    auto check = [&](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, gbSearchOptions);
        box->setObjectName(QString::fromLatin1(name));
        options->addWidget(box);
        return box;
    };
    cbSearchCaseSensitive = check("cbSearchCaseSensitive", QStringLiteral("大文字と小文字の区分"));
    cbSearchWholeWords = check("cbSearchWholeWords", QStringLiteral("単語単位"));
    cbSearchFromCursor = check("cbSearchFromCursor", QStringLiteral("現在位置から"));
    cbSearchSelectedOnly = check("cbSearchSelectedOnly", QStringLiteral("選択範囲で検索"));
    cbRegularExpression = check("cbRegularExpression", QStringLiteral("正規表現"));
    middle->addWidget(gbSearchOptions);

    auto *right = new QVBoxLayout;
    rgSearchDirection = new QGroupBox(QStringLiteral("検索方向"), this);
    auto *directions = new QVBoxLayout(rgSearchDirection);
    rbForward = new QRadioButton(QStringLiteral("前方検索"), rgSearchDirection);
    rbBackward = new QRadioButton(QStringLiteral("後方検索"), rgSearchDirection);
    // Radio buttons with the same parent exclude each other, so checking one clears the other,
    // here and in SetSearchBackwards.
    rbForward->setChecked(true);
    directions->addWidget(rbForward);
    directions->addWidget(rbBackward);
    right->addWidget(rgSearchDirection);

    GroupBox1 = new QGroupBox(QStringLiteral("正規表現テンプレート"), this);
    auto *templates = new QVBoxLayout(GroupBox1);
    cbRegTplt = new QComboBox(GroupBox1);
    cbRegTplt->setObjectName(QStringLiteral("cbRegTplt"));
    // Filled in table order, so an index in the combo is also the index in kTemplates.
    for (const RegexTemplate &t : kTemplates)
        cbRegTplt->addItem(QString::fromUtf8(t.name));
    // Adding the first item to an empty combo selects it; -1 leaves the box blank until the user
    // picks a template.
    cbRegTplt->setCurrentIndex(-1);
    templates->addWidget(cbRegTplt);
    // Hidden, the group keeps its room, so the dialog does not change size with the tick.
    QSizePolicy keepRoom = GroupBox1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    GroupBox1->setSizePolicy(keepRoom);
    GroupBox1->hide();
    right->addWidget(GroupBox1);
    right->addStretch();
    middle->addLayout(right);
    outer->addLayout(middle);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("実行"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("中止"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // The dialog follows its size hint, so the row that the replace dialog adds after this
    // constructor still enlarges it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Both accept() and reject() end in the virtual done(), where the histories are updated.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbRegularExpression, &QCheckBox::toggled, GroupBox1, &QWidget::setVisible);
    // activated comes only from a choice by the user, not from setCurrentIndex, and also when the
    // entry already selected is picked again, so the same template can be put back after editing.
    connect(cbRegTplt, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < kTemplateCount)
            cbSearchText->setEditText(QString::fromUtf8(kTemplates[index].pattern));
    });

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
}

void TTextSearchDialog::showEvent(QShowEvent *event)
{
    // Centred on the owner unless a remembered position was put back.
    if (!m_placed) {
        // Set at the first showing, so a dialog that is moved, closed and shown again is not
        // centred a second time.
        m_placed = true;
        if ((!KivFormInfo1 || KivFormInfo1->Width == 0) && parentWidget()) {
            const QWidget *owner = parentWidget()->window();
            const QSize size = sizeHint();
            // An owner centred at (800, 500) and a size hint of 400 by 300 give the top left
            // corner (600, 350).
            move(owner->mapToGlobal(owner->rect().center())
                 - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    QDialog::showEvent(event);
}

bool TTextSearchDialog::SearchBackwards() const
{
    return rbBackward->isChecked();
}
void TTextSearchDialog::SetSearchBackwards(bool value)
{
    (value ? rbBackward : rbForward)->setChecked(true);
}
bool TTextSearchDialog::SearchCaseSensitive() const
{
    return cbSearchCaseSensitive->isChecked();
}
void TTextSearchDialog::SetSearchCaseSensitive(bool value)
{
    cbSearchCaseSensitive->setChecked(value);
}
bool TTextSearchDialog::SearchFromCursor() const
{
    return cbSearchFromCursor->isChecked();
}
void TTextSearchDialog::SetSearchFromCursor(bool value)
{
    cbSearchFromCursor->setChecked(value);
}
bool TTextSearchDialog::SearchInSelectionOnly() const
{
    return cbSearchSelectedOnly->isChecked();
}
void TTextSearchDialog::SetSearchInSelectionOnly(bool value)
{
    cbSearchSelectedOnly->setChecked(value);
}
bool TTextSearchDialog::SearchWholeWords() const
{
    return cbSearchWholeWords->isChecked();
}
void TTextSearchDialog::SetSearchWholeWords(bool value)
{
    cbSearchWholeWords->setChecked(value);
}
bool TTextSearchDialog::SearchRegularExpression() const
{
    return cbRegularExpression->isChecked();
}
void TTextSearchDialog::SetSearchRegularExpression(bool value)
{
    cbRegularExpression->setChecked(value);
    // setChecked emits toggled only when the state changes; the direct call brings the group in
    // line in either case.
    GroupBox1->setVisible(value);
}
QString TTextSearchDialog::SearchText() const
{
    return cbSearchText->currentText();
}
void TTextSearchDialog::SetSearchText(const QString &value)
{
    // Changes only the edit field; the list gets the text in moveTextToTop, on OK.
    cbSearchText->setEditText(value);
}
QString TTextSearchDialog::SearchTextHistory() const
{
    return history(cbSearchText);
}
void TTextSearchDialog::SetSearchTextHistory(const QString &value)
{
    setHistory(cbSearchText, value);
}

void TTextSearchDialog::setHistory(QComboBox *combo, const QString &lines)
{
    // clear() and addItems() both change the edit field, so the text is saved here and put back at
    // the end.
    const QString text = combo->currentText();
    combo->clear();
    // Splitting an empty string gives one empty entry, which would show up as a blank line in the
    // list.
    if (!lines.isEmpty())
        combo->addItems(lines.split(QStringLiteral("\r\n")));
    combo->setEditText(text);
}

QString TTextSearchDialog::history(const QComboBox *combo)
{
    QStringList items;
    // The limit applies to what is read out, not to the list: of 12 entries, those at 0 to 9 are
    // returned and the combo keeps all 12.
    for (int i = 0; i < combo->count() && i < kHistorySize; ++i)
        items << combo->itemText(i);
    return items.join(QStringLiteral("\r\n"));
}

QComboBox *TTextSearchDialog::historyCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // Enter would otherwise add the text to the list by itself, bypassing the order and the
    // removal of duplicates in moveTextToTop.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The combo also picks the entry that matches the text on Enter with its completer's case
    // rule: with the default rule, "int" typed became "INT" of the history.
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
}

void TTextSearchDialog::moveTextToTop(QComboBox *combo)
{
    // Copied first, since removing the current entry changes the edit field.
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    // Runs from the end so that a removal does not shift entries still to be tested. With "foo",
    // "Bar", "BAR" in the list and "bar" typed, both variants go and the list becomes "bar",
    // "foo".
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            combo->removeItem(i);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
    combo->setEditText(text);
}

void TTextSearchDialog::done(int result)
{
    // Done before the base class closes the dialog, so a caller waiting for the result reads the
    // updated history. Any other result leaves the list as it was.
    if (result == Accepted)
        moveTextToTop(cbSearchText);
    QDialog::done(result);
}

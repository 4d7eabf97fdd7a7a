// The key-assignment editor.
#include "KeyAssignmentEditor.h"

#include "EditorCommandNumbers.h"
#include "EventSounds.h"
#include "KivButtonEX.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Lets the user edit a key map held in m_keys, shown as a list of commands and keys. The add and
// change buttons collect a stroke with askStroke and pass it to addAssignment or changeAssignment,
// which ask refusal first and touch m_keys only if it has no objection. After each successful edit
// fill rebuilds the list from m_keys in the same order, so a row number in the list doubles as an
// index into the map.
QString commandName(int command)
{
    return SynEditCommands::CommandToIdent(command);
}

// A key field that keeps one key: the first of what was pressed.
QKeySequenceEdit *keyField(int shortCut, QWidget *parent)
{
    auto *field = new QKeySequenceEdit(parent);
    // Zero stands for no key, so the field is then left empty.
    if (shortCut)
        field->setKeySequence(QKeySequence(QKeyCombination::fromCombined(shortCut)));
    QObject::connect(field, &QKeySequenceEdit::keySequenceChanged, field,
                     [field](const QKeySequence &keys) {
                         // The edit can record several keys in a row. Cutting the sequence to its
                         // first key emits this signal again, and the nested call stops here
                         // because the count is then 1: Ctrl+K, Ctrl+B typed into one field leaves
                         // Ctrl+K.
                         if (keys.count() > 1)
                             field->setKeySequence(QKeySequence(keys[0]));
                     });
    return field;
}

// The reverse of keyField: key and modifiers packed into one int, or 0 for an empty field, which
// is how a KeyStroke marks a key that is not set.
int keyOf(const QKeySequenceEdit *field)
{
    const QKeySequence keys = field->keySequence();
    return keys.isEmpty() ? 0 : keys[0].toCombined();
}

} // namespace

KeyAssignmentEditor::KeyAssignmentEditor(const KeyStrokes &keys, QWidget *parent)
    : QDialog(parent)
    , m_keys(keys)
{
    setObjectName(QStringLiteral("KeyAssignmentEditor"));
    setWindowTitle(QStringLiteral("キー割り当て エディタ"));
    List = new QTreeWidget(this);
    List->setColumnCount(2);
    List->setHeaderLabels({QStringLiteral("コマンド"), QStringLiteral("キー")});
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setColumnWidth(0, 240);
    List->setMinimumSize(440, 360);

    AddButton = new TKivButtonEX(this);
    AddButton->SetCaption(QStringLiteral("追加..."));
    ChangeButton = new TKivButtonEX(this);
    ChangeButton->SetCaption(QStringLiteral("変更..."));
    RemoveButton = new TKivButtonEX(this);
    RemoveButton->SetCaption(QStringLiteral("削除"));
    auto *side = new QVBoxLayout;
    for (TKivButtonEX *b : {AddButton, ChangeButton, RemoveButton}) {
        b->setFixedSize(88, 26);
        side->addWidget(b);
    }
    side->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *top = new QHBoxLayout;
    top->addWidget(List);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QTreeWidget::currentItemChanged, this, &KeyAssignmentEditor::updateButtons);
    connect(AddButton, &TKivButtonEX::OnClick, this, [this] {
        // Declared outside the loop, so after a refusal the dialog opens again with what the user
        // last entered.
        KeyStroke stroke;
        // Asked again until the keys are free or the user gives up.
        while (askStroke(stroke, QStringLiteral("キー割り当ての追加")))
            if (addAssignment(stroke))
                return;
    });
    // Shared by the change button and a double click on a row.
    auto change = [this] {
        const int index = List->currentIndex().row();
        if (index < 0 || index >= m_keys.Count())
            return;
        // A local stroke is edited, so cancelling leaves the map as it was, and a refused entry is
        // kept for the next round.
        KeyStroke stroke = m_keys.Items(index);
        while (askStroke(stroke, QStringLiteral("キー割り当ての変更")))
            if (changeAssignment(index, stroke))
                return;
    };
    connect(ChangeButton, &TKivButtonEX::OnClick, this, change);
    connect(List, &QTreeWidget::itemDoubleClicked, this, change);
    connect(RemoveButton, &TKivButtonEX::OnClick, this,
            [this] { removeAssignment(List->currentIndex().row()); });
    // Comes after the buttons are created, because fill ends in updateButtons, which uses two of
    // them.
    fill(0);
}

QString KeyAssignmentEditor::keysText(const KeyStroke &stroke)
{
    QString text = KeyStrokes::ShortCutToText(stroke.ShortCut);
    if (stroke.ShortCut2)
        text += QStringLiteral(", ") + KeyStrokes::ShortCutToText(stroke.ShortCut2);
    return text;
}

// The checks run from a missing command to a missing key to a clash, and the first that fails
// supplies the message.
QString KeyAssignmentEditor::refusal(const KeyStroke &stroke, int index) const
{
    if (stroke.Command == ecNone)
        return QStringLiteral("コマンドを選んでください");
    if (stroke.ShortCut == 0)
        return QStringLiteral("キーを入力してください");
    for (int i = 0; i < m_keys.Count(); ++i) {
        // The entry being changed must not clash with itself, or changing just its command would
        // be refused. An index of -1 matches no entry, so a new stroke is compared with the whole
        // map.
        if (i == index)
            continue;
        const KeyStroke &other = m_keys.Items(i);
        // Different first keys cannot clash even if the second keys are equal. With the same first
        // key, Ctrl+K, Ctrl+B and Ctrl+K, Ctrl+C can stand side by side, while Ctrl+K alone is
        // refused next to either.
        if (other.ShortCut != stroke.ShortCut)
            continue;
        // The same keys, or a single key that begins the other's pair (or the other way
        // round): either would leave one of the two unreachable.
        if (other.ShortCut2 == stroke.ShortCut2 || other.ShortCut2 == 0 || stroke.ShortCut2 == 0)
            return QStringLiteral("キー「%1」は既にコマンド「%2」に割り当てられています")
                .arg(keysText(other), commandName(other.Command));
    }
    return QString();
}

bool KeyAssignmentEditor::addAssignment(const KeyStroke &stroke)
{
    const QString why = refusal(stroke, -1);
    // Add is called only when refusal returned an empty text, because the condition stops at its
    // first true part.
    if (!why.isEmpty() || !m_keys.Add(stroke)) {
        SoundMessage(why, skAlert);
        return false;
    }
    fill(m_keys.Count() - 1);
    return true;
}

bool KeyAssignmentEditor::changeAssignment(int index, const KeyStroke &stroke)
{
    const QString why = refusal(stroke, index);
    if (!why.isEmpty() || !m_keys.Replace(index, stroke)) {
        SoundMessage(why, skAlert);
        return false;
    }
    fill(index);
    return true;
}

void KeyAssignmentEditor::removeAssignment(int index)
{
    if (index < 0 || index >= m_keys.Count())
        return;
    m_keys.Delete(index);
    // The row that moves up into the gap becomes current. Deleting index 2 of three entries leaves
    // two, and the smaller of 2 and 1 selects the new last row; deleting the only entry gives -1,
    // which fill takes as no selection.
    fill(qMin(index, m_keys.Count() - 1));
}

void KeyAssignmentEditor::fill(int current)
{
    List->clear();
    QList<QTreeWidgetItem *> rows;
    for (const KeyStroke &k : m_keys.items())
        rows.append(new QTreeWidgetItem({commandName(k.Command), keysText(k)}));
    // The tree takes ownership of the items, and the clear() above deletes those of the previous
    // filling.
    List->addTopLevelItems(rows);
    if (current >= 0 && current < rows.size())
        List->setCurrentItem(rows[current]);
    // Called directly so the buttons are also right when no row was made current, as with an empty
    // map.
    updateButtons();
}

void KeyAssignmentEditor::updateButtons()
{
    const bool row = List->currentItem() != nullptr;
    ChangeButton->setEnabled(row);
    RemoveButton->setEnabled(row);
}

// The stroke is written only after OK, so a cancelled dialog leaves the caller's values untouched.
bool KeyAssignmentEditor::askStroke(KeyStroke &stroke, const QString &caption)
{
    QDialog dialog(this);
    dialog.setWindowTitle(caption);
    auto *commands = new QComboBox(&dialog);
    QStringList names;
    for (int command : SynEditCommands::AllCommands())
        names.append(commandName(command));
    names.sort(Qt::CaseInsensitive);
    commands->addItems(names);
    commands->setEditable(true);
    commands->setInsertPolicy(QComboBox::NoInsert);
    commands->completer()->setFilterMode(Qt::MatchContains);
    commands->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Looked up in the sorted names, so the position matches the rows of the combo box; -1 shows
    // no command.
    commands->setCurrentIndex(
        stroke.Command == ecNone ? -1 : names.indexOf(commandName(stroke.Command)));
    QKeySequenceEdit *first = keyField(stroke.ShortCut, &dialog);
    QKeySequenceEdit *second = keyField(stroke.ShortCut2, &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("コマンド"), commands);
    form->addRow(QStringLiteral("キー"), first);
    form->addRow(QStringLiteral("第2キー"), second);
    form->addRow(
        new QLabel(QStringLiteral("第2キーは、キーに続けて押すキーです（不要なら空欄）"), &dialog));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The text is resolved rather than the row, since the user may have typed it. An unknown name
    // becomes ecNone, which refusal answers with its message about choosing a command.
    int command = ecNone;
    if (!SynEditCommands::IdentToCommand(commands->currentText().trimmed(), command))
        command = ecNone;
    stroke.Command = command;
    stroke.ShortCut = keyOf(first);
    // A second key without a first one is dropped, so the stroke then counts as having no key at
    // all and is refused.
    stroke.ShortCut2 = stroke.ShortCut ? keyOf(second) : 0;
    return true;
}

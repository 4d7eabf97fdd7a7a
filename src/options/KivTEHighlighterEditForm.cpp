// The highlighter edit window.
#include "KivTEHighlighterEditForm.h"

#include "AttributeCaptions.h"
#include "ColorBox.h"
#include "EventSounds.h"
#include "HighlighterRegistry.h"
#include "KivButtonEX.h"
#include "KivFormInfo.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEEditorIntf.h"
#include "MetalLook.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "UserPrompts.h"
#include "WindowMessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace WindowMessages;

// Builds a tool window that lists one highlighter's attributes and edits the selected one through
// colour boxes and style check boxes. Window messages arrive in event(), which passes them to
// ShowHighlighter, SelectByName or close(). Selecting an attribute runs loadSelected, which copies
// it into the controls; checkChanges then compares the two and enables the apply button while they
// differ. Edits stay in the controls until apply() assigns them to the attribute, and the save
// button hands the highlighter to the registry for storing.
TFormEditHighlighter::TFormEditHighlighter(QWidget *owner)
    : QWidget(owner, Qt::Tool)
    , AttributeList(new QListWidget(this))
    , AttributePanel(new QWidget(this))
    , ForegroundBox(new ColorBox(AttributePanel))
    , BackgroundBox(new ColorBox(AttributePanel))
    , Bold(new QCheckBox(QStringLiteral("ボールド"), AttributePanel))
    , Italic(new QCheckBox(QStringLiteral("イタリック"), AttributePanel))
    , Underline(new QCheckBox(QStringLiteral("アンダーライン"), AttributePanel))
    , StrikeOut(new QCheckBox(QStringLiteral("取消線"), AttributePanel))
    , UserSettingsPanel(new QGroupBox(QStringLiteral("IDE　同期"), AttributePanel))
    , UserSettingsList(new QComboBox(UserSettingsPanel))
    , SaveButton(new TKivButtonEX(this))
    , ApplyButton(new TKivButtonEX(this))
    , CloseButton(new TKivButtonEX(this))
{
    setObjectName(QStringLiteral("FormEditHighlighter"));
    // Closing also deletes the window, so whoever keeps a pointer to it has to drop that pointer
    // on closing().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("構文強調表示の編集"));
    AttributeList->setMinimumSize(160, 220);
    AttributeList->setAccessibleName(QStringLiteral("属性"));

    auto *colors = new QGridLayout;
    colors->addWidget(new QLabel(QStringLiteral("前景色"), AttributePanel), 0, 0);
    colors->addWidget(ForegroundBox, 0, 1);
    colors->addWidget(new QLabel(QStringLiteral("背景色"), AttributePanel), 1, 0);
    colors->addWidget(BackgroundBox, 1, 1);
    auto *font = new QGroupBox(QStringLiteral("フォント"), AttributePanel);
    auto *fontLayout = new QGridLayout(font);
    fontLayout->addWidget(Bold, 0, 0);
    fontLayout->addWidget(Italic, 0, 1);
    fontLayout->addWidget(Underline, 1, 0);
    fontLayout->addWidget(StrikeOut, 1, 1);
    (new QVBoxLayout(UserSettingsPanel))->addWidget(UserSettingsList);
    // This program takes over no other program's colour schemes: the list stays empty.
    UserSettingsPanel->setEnabled(false);
    auto *panel = new QVBoxLayout(AttributePanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(colors);
    panel->addWidget(font);
    panel->addWidget(UserSettingsPanel);
    panel->addStretch(1);

    SaveButton->SetCaption(QStringLiteral("保存"));
    ApplyButton->SetCaption(QStringLiteral("設定"));
    CloseButton->SetCaption(QStringLiteral("閉じる"));
    for (TKivButtonEX *b : {SaveButton, ApplyButton, CloseButton})
        b->setFixedSize(80, 26);
    ApplyButton->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SaveButton);
    bottom->addStretch(1);
    bottom->addWidget(ApplyButton);
    bottom->addWidget(CloseButton);
    auto *body = new QHBoxLayout;
    body->addWidget(AttributeList, 1);
    body->addWidget(AttributePanel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(bottom);

    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);
    AttributePanel->hide();
    SaveButton->hide();

    // A row picked by the user passes false, so SelectedName keeps the last requested name. If
    // that was "Comment" and the user clicks another row, a repeated request for "Comment" does
    // not pull the selection back.
    connect(AttributeList, &QListWidget::currentRowChanged, this, [this] { loadSelected(false); });
    for (ColorBox *box : {ForegroundBox, BackgroundBox})
        connect(box, &ColorBox::OnChange, this, &TFormEditHighlighter::checkChanges);
    for (QCheckBox *box : {Bold, Italic, Underline, StrikeOut})
        connect(box, &QCheckBox::toggled, this, &TFormEditHighlighter::checkChanges);
    connect(ApplyButton, &TKivButtonEX::OnClick, this, &TFormEditHighlighter::apply);
    // Saving reads the highlighter, not the controls: values not yet applied are not part of what
    // is saved.
    connect(SaveButton, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        if (Highlighter && TextDataModule)
            TextDataModule->Highlighters().SaveHighlighterSettings(Highlighter);
    });
    connect(CloseButton, &TKivButtonEX::OnClick, this, [this] {
        PlayEventSound(skClick);
        close();
    });
    // PlaceBeside reads this object's Active, Width and Height to tell whether a placement was
    // remembered.
    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    KivFormInfo1->ApplyPlacement();
}

void TFormEditHighlighter::ShowHighlighter(SyntaxHighlighter *highlighter)
{
    // Showing the same highlighter again keeps the list, the selection and any unapplied edits.
    // Null does not stop here, so a clear request runs through.
    if (highlighter == Highlighter && highlighter)
        return;
    Highlighter = highlighter;
    AttributePanel->setVisible(Highlighter != nullptr);
    SaveButton->setVisible(Highlighter != nullptr);
    UserSettingsList->clear();
    UserSettingsPanel->setEnabled(UserSettingsList->count() > 0);
    // Clearing and filling the list would otherwise emit currentRowChanged and run loadSelected on
    // a half-built list. The first row is therefore loaded explicitly below.
    const QSignalBlocker quiet(AttributeList);
    AttributeList->clear();
    if (!Highlighter)
        return;
    for (HighlighterAttribute *a : Highlighter->attributes()) {
        auto *item = new QListWidgetItem(attributeCaption(a->name()), AttributeList);
        // The item carries a bare pointer to the attribute, so the attributes must outlive the
        // list's items. selectedAttribute and SelectByName cast it back from the same void
        // pointer.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(a)));
    }
    if (AttributeList->count() > 0) {
        AttributeList->setCurrentRow(0);
        loadSelected(true);
    }
}

QPoint TFormEditHighlighter::besidePosition(const QRect &main, QSize size, const QRect &screen)
{
    // QRect::right() is the last pixel inside, hence the +1 terms. With main at 0..799, a screen
    // of 0..1279 and a width of 300, 799 + 4 + 300 = 1103 fits, so left is 804 and the window
    // spans 804..1103. With main at 400..1199 the right side fails and left becomes 400 - 4 - 300
    // = 96.
    constexpr int gap = 4;
    int left;
    if (main.right() + gap + size.width() <= screen.right())
        left = main.right() + 1 + gap;
    else if (main.left() - gap - size.width() >= screen.left())
        left = main.left() - gap - size.width();
    else if (screen.right() - main.right() >= main.left() - screen.left())
        left = std::max(screen.left(), screen.right() + 1 - size.width()); // covers the least
    else
        left = screen.left();
    // Keeps the bottom edge on the screen: with rows 0..767, a height of 300 and main.top() at
    // 600, the result is 468. The inner max covers a window taller than the screen, where
    // std::clamp would otherwise get an upper bound below its lower one.
    const int top = std::clamp(main.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {left, top};
}

void TFormEditHighlighter::PlaceBeside(const QWidget *main)
{
    if (!main || (KivFormInfo1->Active() && KivFormInfo1->Width > 0 && KivFormInfo1->Height > 0))
        return;
    // The window may not have been shown yet, so its size has to be brought to the layout's before
    // it is used below.
    adjustSize();
    const QScreen *screen = main->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame is the desktop's; before the window is shown it is taken to be the main
    // window's.
    const QRect mainFrame = main->frameGeometry();
    // move() places the frame's corner, while size() excludes the frame. A main window of 800x600
    // inside a frame of 816x639 gives an extra of 16x39.
    const QSize extra = mainFrame.size() - main->geometry().size();
    move(besidePosition(mainFrame, size() + extra, area));
}

void TFormEditHighlighter::SelectByName(const QString &name)
{
    // Repeated requests for one name stop here, so they do not overwrite edits in progress or a
    // row the user chose.
    if (name == SelectedName)
        return;
    // Stored before the search, so a name that matches no attribute is not searched for again when
    // it is repeated.
    SelectedName = name;
    for (int i = 0; i < AttributeList->count(); ++i)
        if (static_cast<const HighlighterAttribute *>(
                AttributeList->item(i)->data(Qt::UserRole).value<void *>())
                ->name()
                .compare(name, Qt::CaseInsensitive)
            == 0) {
            // Without the blocker the row change would load the attribute once through the signal
            // and again through the call below.
            const QSignalBlocker quiet(AttributeList);
            AttributeList->setCurrentRow(i);
            loadSelected(true);
            return;
        }
}

HighlighterAttribute *TFormEditHighlighter::selectedAttribute() const
{
    const QListWidgetItem *item = AttributeList->currentItem();
    return item ? static_cast<HighlighterAttribute *>(item->data(Qt::UserRole).value<void *>())
                : nullptr;
}

void TFormEditHighlighter::loadSelected(bool request)
{
    HighlighterAttribute *a = selectedAttribute();
    if (!a)
        return;
    // Each setChecked that changes a box emits toggled and runs checkChanges on half-loaded
    // controls. The call at the end settles the button, and is also needed when no box changed.
    ForegroundBox->SetSelected(a->foreground());
    BackgroundBox->SetSelected(a->background());
    Bold->setChecked(a->isBold());
    Italic->setChecked(a->isItalic());
    Underline->setChecked(a->isUnderline());
    StrikeOut->setChecked(a->isStrikeOut());
    if (request)
        SelectedName = a->name();
    checkChanges();
}

void TFormEditHighlighter::checkChanges()
{
    const HighlighterAttribute *a = selectedAttribute();
    ApplyButton->setEnabled(
        a
        && (ForegroundBox->Selected() != a->foreground()
            || BackgroundBox->Selected() != a->background() || Bold->isChecked() != a->isBold()
            || Italic->isChecked() != a->isItalic() || Underline->isChecked() != a->isUnderline()
            || StrikeOut->isChecked() != a->isStrikeOut()));
}

void TFormEditHighlighter::apply()
{
    PlayEventSound(skClick);
    if (HighlighterAttribute *a = selectedAttribute()) {
        // The flags combine into one value: bold and underline ticked give fsBold | fsUnderline,
        // and no tick gives 0.
        const int style = (Bold->isChecked() ? fsBold : 0) | (Italic->isChecked() ? fsItalic : 0)
                          | (Underline->isChecked() ? fsUnderline : 0)
                          | (StrikeOut->isChecked() ? fsStrikeOut : 0);
        a->assign(ForegroundBox->Selected(), BackgroundBox->Selected(), style);
    }
    ApplyButton->setEnabled(false);
}

bool TFormEditHighlighter::event(QEvent *event)
{
    if (event->type() == eventType(WM_HLEDIT_CLOSE)) {
        // With WA_DeleteOnClose the deletion is deferred to the event loop, so the object still
        // exists when this handler returns.
        close();
        return true;
    }
    if (event->type() == eventType(WM_HLEDIT_SELECT)) {
        // The cast relies on this event type being sent as a NameMessage and as nothing else.
        SelectByName(static_cast<NameMessage *>(event)->Name);
        return true;
    }
    if (event->type() == eventType(WM_HLEDIT_RELOAD)) {
        // No active editor, or one without an edit control, empties the window just as
        // WM_HLEDIT_CLEAR does.
        TSynEdit *control = ActiveEditor ? ActiveEditor->GetEditControl() : nullptr;
        ShowHighlighter(control ? SyntaxHighlighter::highlighterOf(control) : nullptr);
        return true;
    }
    if (event->type() == eventType(WM_HLEDIT_CLEAR)) {
        ShowHighlighter(nullptr);
        return true;
    }
    return QWidget::event(event);
}

void TFormEditHighlighter::closeEvent(QCloseEvent *event)
{
    // Emitted before the base class handles the event, while the window and its members are still
    // intact for the receivers.
    emit closing();
    QWidget::closeEvent(event);
}

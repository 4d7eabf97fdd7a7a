// The editor options dialog.
#include "KivTEEditorOptionForm.h"

#include "AppError.h"
#include "ColorBox.h"
#include "Cursors.h"
#include "EditorOptionParts.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "KeyAssignmentEditor.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivFormInfo.h"
#include "KivNumEditCtrl.h"
#include "KivTEAppIniData.h"
#include "KivTEEditorIntf.h"
#include "KivTESynEditProps.h"
#include "MetalLook.h"
#include "TSynEdit.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

using EditorOptionParts::storedProperties;

namespace {

// The mark a changed page shows on its tab; an unchanged page shows a blank of the same size, so
// the tabs keep their place.
QIcon changeMark(bool marked)
{
    // The 8 by 8 circle drawn below starts at 1, 1 and so leaves a margin inside the 10 by 10 icon
    // for its outline.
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

} // namespace

// The order of the steps matters: the pages create the controls, the controls are loaded, then
// connected, and the size is measured last, when all the content is in place.
TFormOptEditor::TFormOptEditor(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormOptEditor"));
    setWindowTitle(QStringLiteral("エディタオプション"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    // The tabs must be added in the order of the pg constants, which serve as tab indexes here and
    // in PageDiffers.
    PageControl1->addTab(EditorColorFontPage::build(), QStringLiteral("カラー/フォント"));
    PageControl1->addTab(EditorControlPage::build(), QStringLiteral("制御"));
    PageControl1->addTab(EditorGutterPage::build(), QStringLiteral("ガター"));
    PageControl1->addTab(EditorFlagsPage::build(), QStringLiteral("詳細オプション"));
    PageControl1->addTab(EditorKeysPage::build(), QStringLiteral("キー割り当て"));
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
    // The list is rebuilt before fillFromTemplate, so the cursor names are there when the pages
    // load the stored values.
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
    // The search covers the whole widget tree, so controls made by the page classes are found
    // without being named. A control created after these loops would not report its changes.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, report);
    for (QComboBox *box : findChildren<QComboBox *>())
        connect(box, &QComboBox::currentIndexChanged, this, report);
    for (ColorBox *box : findChildren<ColorBox *>())
        connect(box, &ColorBox::OnChange, this, report);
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
    // Every page is adjusted to its content, not just the one in front, so that the size taken
    // below has room for the largest.
    for (int i = 0; i < PageCount; ++i)
        PageControl1->widget(i)->adjustSize();
    layout->activate();
    setFixedSize(sizeHint());
    // The layout would lower the minimum again when a page shows fewer controls, and the
    // desktop would then let the dialog be resized and maximised.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Returns the panels to the state the controls call for, after all were shown for measuring.
    updatePanels();

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    // Subtracting the dialog's own centre gives its top left corner: with the owner's centre at
    // 500, 400 and a dialog of 600 by 400, rect().center() is 299, 199 and the dialog goes to 201,
    // 201. The placement is applied afterwards and so has the last word.
    if (owner)
        move(owner->geometry().center() - rect().center());
    KivFormInfo1->ApplyPlacement();
}

void TFormOptEditor::fillFromTemplate()
{
    const EditorProperties &t = storedProperties();
    // changed() returns at once while this is set, so loading plays no clicks and marks no page.
    m_loading = true;
    EditorColorFontPage::load(t);
    EditorControlPage::load(t);
    EditorGutterPage::load(t);
    EditorFlagsPage::load(t);
    EditorKeysPage::load(t);
    updatePanels();
    m_loading = false;
}

// Starts from the stored properties and overwrites what the four pages show. Values without a
// control pass through unchanged, and so does the key map, which EditKeys stores on its own.
EditorProperties TFormOptEditor::propertiesFromControls() const
{
    EditorProperties p = storedProperties();
    EditorColorFontPage::store(p);
    EditorControlPage::store(p);
    EditorGutterPage::store(p);
    EditorFlagsPage::store(p);
    return p;
}

bool TFormOptEditor::PageDiffers(int page) const
{
    const EditorProperties &t = storedProperties();
    switch (page) {
    case pgColorFont: return EditorColorFontPage::differs(t);
    case pgControl: return EditorControlPage::differs(t);
    case pgGutter: return EditorGutterPage::differs(t);
    case pgOptions: return EditorFlagsPage::differs(t);
    default: return false; // the key map is never marked
    }
}
// The mark is a dynamic property of the page widget. A page that was never marked has no such
// property, and the invalid variant converts to 0.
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
    // Only the page in front is compared again; the others keep the mark from their own last
    // change.
    const int page = PageControl1->currentIndex();
    const int mark = PageDiffers(page) ? 1 : 0;
    PageControl1->widget(page)->setProperty("changeMark", mark);
    PageControl1->setTabIcon(page, changeMark(mark));
    bool any = false;
    // One marked page is enough. If the colour and gutter pages are both marked and the gutter
    // change is taken back, the colour page still keeps the buttons enabled.
    for (int i = 0; i < PageCount; ++i)
        any = any || PageMark(i) != 0;
    SaveButton->setEnabled(any);
    UpdateButton->setEnabled(any);
}

void TFormOptEditor::pageChanged(int page)
{
    PlayEventSound(skClick);
    // The key page needs neither button, because EditKeys stores an accepted key map itself.
    SaveButton->setVisible(page != pgKeys);
    UpdateButton->setVisible(page != pgKeys);
}

void TFormOptEditor::chooseFont(TKivEditCtrl *name, TKivNumEditCtrl *size,
                                QCheckBox *const styles[4])
{
    QFont initial(name->Text());
    // Qt accepts only point sizes above zero, so a field showing 0 is passed on as 1.
    initial.setPointSize(qMax(1, size->IntValue()));
    initial.setBold(styles[0]->isChecked());
    initial.setItalic(styles[1]->isChecked());
    initial.setUnderline(styles[2]->isChecked());
    initial.setStrikeOut(styles[3]->isChecked());
    const std::optional<QFont> chosen
        = FileDialogs::instance().font(this, initial, QString(), true);
    // No value means the user cancelled, and the fields stay as they are.
    if (!chosen)
        return;
    name->SetText(chosen->family());
    // pointSize() is -1 for a font sized in pixels. If pointSizeF() gives no positive size either,
    // 10 is used.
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
    // Only the key map is replaced in the stored properties. Pending edits on the other pages are
    // not drawn in and stay on their controls until the user updates or saves.
    EditorProperties p = storedProperties();
    p.keystrokes = editor.keystrokes();
    AppIniData->EditorProps->setProperties(p);
    EditorKeysPage::load(storedProperties());
}

// Hands out what EditorProps holds at that moment, so the new properties must be set before this
// is called.
void TFormOptEditor::copyToOpenEditors() const
{
    if (!KIV_SOFT_ASSERT(EditorList))
        return;
    for (int i = 0; i < EditorList->GetCount(); ++i) {
        IEditorItemPtr editor = EditorList->GetEditor(i);
        // An empty entry, or an editor without an edit control, is skipped.
        if (TSynEdit *control = editor ? editor->GetEditControl() : nullptr)
            AppIniData->EditorProps->AssignTo(control);
    }
}

void TFormOptEditor::updateAndClose()
{
    PlayEventSound(skClick);
    // Changes the properties in memory and, through the next call, the open editors; nothing is
    // written to the settings file here.
    AppIniData->EditorProps->setProperties(propertiesFromControls());
    copyToOpenEditors();
    accept();
}

void TFormOptEditor::saveAndClose()
{
    PlayEventSound(skClick);
    TSynEditProps &props = *AppIniData->EditorProps;
    props.setProperties(propertiesFromControls());
    // Set explicitly so that SaveIfModified does write the properties.
    props.SetModified(true);
    try {
        props.SaveIfModified();
    } catch (const std::exception &error) {
        // The properties are taken but not stored: the editors keep theirs and the dialog stays
        // open, so the user can try again.
        showException(error);
        return;
    }
    // Runs only after a successful save, so the open editors never take properties from an attempt
    // that failed.
    copyToOpenEditors();
    accept();
}

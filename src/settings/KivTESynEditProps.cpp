// Stored editor properties.
#include "KivTESynEditProps.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "KivComponentStream.h"
#include "KivError.h"
#include "KivTESynEditStream.h"
#include "TSynEdit.h"

namespace {
const QString kSection = QStringLiteral("SynEdit");
const QString kKey = QStringLiteral("Props");
} // namespace

TSynEditProps::TSynEditProps() : m_template(std::make_unique<TSynEdit>()) {}

TSynEditProps::~TSynEditProps() = default;

bool TSynEditProps::AutoDecode() const { return m_template->AutoDecode(); }

void TSynEditProps::SetAutoDecode(bool On) { m_template->SetAutoDecode(On); }

void TSynEditProps::AssignTo(TSynEdit *Editor) const
{
    const TSynEdit *t = m_template.get();
    if (!Editor || Editor == t)
        return;
    Editor->SetAutoDecode(t->AutoDecode());
    Editor->SetActiveLineColor(t->ActiveLineColor());
    Editor->SetColor(t->Color());
    Editor->SetExtraLineSpacing(t->ExtraLineSpacing());
    Editor->SetFont(t->Font());
    TSynGutter *gutter = Editor->Gutter();
    gutter->Assign(*t->Gutter());
    gutter->SetBorderStyle(t->Gutter()->BorderStyle());
    gutter->SetBorderColor(t->Gutter()->BorderColor());
    gutter->SetGradientStartColor(t->Gutter()->GradientStartColor());
    gutter->SetGradientEndColor(t->Gutter()->GradientEndColor());
    gutter->SetGradientSteps(t->Gutter()->GradientSteps());
    gutter->SetCursor(t->Gutter()->Cursor());
    Editor->SetHideSelection(t->HideSelection());
    Editor->SetInsertCaret(t->InsertCaret());
    Editor->SetInsertMode(t->InsertMode());
    Editor->SetKeystrokes(t->Keystrokes());
    Editor->SetMaxScrollWidth(t->MaxScrollWidth());
    Editor->SetMaxUndo(t->MaxUndo());
    Editor->SetOptions(t->Options());
    Editor->SetOverwriteCaret(t->OverwriteCaret());
    Editor->SetReadOnly(t->ReadOnly());
    Editor->SetRightEdge(t->RightEdge());
    Editor->SetRightEdgeColor(t->RightEdgeColor());
    Editor->SetScrollHintColor(t->ScrollHintColor());
    Editor->SetScrollHintFormat(t->ScrollHintFormat());
    Editor->SetSelectedColor(t->SelectedColor());
    Editor->SetSelectionMode(t->SelectionMode());
    Editor->SetTabWidth(t->TabWidth());
    Editor->SetWantReturns(t->WantReturns());
    Editor->SetWantTabs(t->WantTabs());
    Editor->SetWordWrap(t->WordWrap());
}

void TSynEditProps::ApplyFreshDefaults(TSynEdit *Editor)
{
    TSynFont font = Editor->Font();
    font.Name = QStringLiteral("ＭＳ ゴシック");
    font.SetSize(9);
    Editor->SetFont(font);
    Editor->SetWantTabs(true);
    Editor->SetTabWidth(4);
    Editor->Gutter()->SetShowLineNumbers(true);
    Editor->Gutter()->SetUseFontStyle(false);
}

void TSynEditProps::Load(IniFile *Ini)
{
    if (!Ini || !m_template)
        return;
    const QByteArray bytes = KivComponentStream::FromHex(Ini->readString(kSection, kKey, QString()));
    if (!bytes.isEmpty()) {
        try {
            SynEditStream::Read(bytes, *m_template);
            return;
        } catch (const EKivError &) {
            // A value that cannot be read counts as none: the fresh values below.
        }
    }
    SynEditStream::ResetToDefaults(*m_template);
    ApplyFreshDefaults(m_template.get());
}

void TSynEditProps::Save(IniFile *Ini)
{
    if (!Ini || !m_template)
        return;
    struct ClearModified
    {
        bool &flag;
        ~ClearModified() { flag = false; }
    } clear{m_modified};
    m_template->clear();
    Ini->eraseSection(kSection);
    Ini->writeString(kSection, kKey, KivComponentStream::ToHex(SynEditStream::Write(*m_template)));
}

void TSynEditProps::SaveIfModified()
{
    if (!m_modified)
        return;
    IniFile ini(AppPaths::settingsFile());
    Save(&ini);
}

// Stored editor properties.
#include "KivTESynEditProps.h"

#include "AppError.h"
#include "AppPaths.h"
#include "ComponentStream.h"
#include "EditorPropertiesStream.h"
#include "IniFile.h"
#include "TSynEdit.h"

namespace {
// Keeps one set of editor properties, stored as hexadecimal text of a component stream under a
// single key. Load replaces the whole set, automatic decoding included, so SetAutoDecode has to
// come after it. Changing the properties does not mark them as modified; the caller does that
// before SaveIfModified.
const QString kSection = QStringLiteral("SynEdit");
const QString kKey = QStringLiteral("Props");
} // namespace

void TSynEditProps::setProperties(const EditorProperties &Value)
{
    m_props = Value;
    m_props.normalize();
}

void TSynEditProps::AssignTo(TSynEdit *Editor) const
{
    if (!Editor)
        return;
    // A copy is changed, so the stored set keeps its own gradient value.
    EditorProperties props = m_props;
    props.gutter.gradient = Editor->Gutter()->Gradient(); // the metal look, switched per editor
    Editor->applyProperties(props);
}

void TSynEditProps::ApplyFreshDefaults(EditorProperties &Props)
{
    Props.font.Name = QStringLiteral("ＭＳ ゴシック");
    Props.font.SetSize(9);
    Props.wantTabs = true;
    Props.tabWidth = 4;
    Props.gutter.showLineNumbers = true;
    Props.gutter.useFontStyle = false;
}

void TSynEditProps::Load(IniFile *Ini)
{
    if (!Ini)
        return;
    const QByteArray bytes = ComponentStream::fromHex(Ini->readString(kSection, kKey, QString()));
    if (!bytes.isEmpty()) {
        try {
            EditorPropertiesStream::read(bytes, m_props);
            return;
        } catch (const AppError &) {
            // A value that cannot be read counts as none: the fresh values below.
        }
    }
    m_props = EditorProperties();
    ApplyFreshDefaults(m_props);
}

void TSynEditProps::Save(IniFile *Ini)
{
    if (!Ini)
        return;
    // The destructor runs on return and on a throw alike, so after a failed write SaveIfModified
    // does nothing until the flag is set again.
    struct ClearModified
    {
        bool &flag;
        ~ClearModified() { flag = false; }
    } clear{m_modified};
    Ini->eraseSection(kSection);
    Ini->writeString(kSection, kKey,
                     ComponentStream::toHex(EditorPropertiesStream::write(m_props)));
}

void TSynEditProps::SaveIfModified()
{
    if (!m_modified)
        return;
    IniFile ini(AppPaths::settingsFile());
    Save(&ini);
}

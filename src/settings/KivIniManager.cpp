// INI manager: checked sections and keys written as whole sections.
#include "KivIniManager.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "UserPrompts.h"

#include <QApplication>

// Holds named sections of keyed values in memory and moves them to and from an INI file. The
// manager owns the sections and each section owns its keys; both must be added before loading,
// since loading visits just what has been added. LoadAll reads all sections through one open file,
// while SaveToFile replaces a single section. Duplicate names and failed lookups that are not
// quiet show a message and give nullptr, so callers must check the result.
void TIniKeyItem::Load(IniFile *ini)
{
    if (!ini || !Section)
        return;
    ResetValue(ini->readString(Section->Name, Name, textOf(Value)));
}

void TIniKeyItem::Save(IniFile *ini)
{
    if (!ini || !Section)
        return;
    // The flag is cleared after the write, so a write that throws leaves the key marked as
    // modified.
    ini->writeString(Section->Name, Name, textOf(Value));
    Modified = false;
}

TIniSettingSection::TIniSettingSection(TKivIniManager *manager, QString name)
    : Manager(manager)
    , Name(std::move(name))
{}

TIniSettingSection::~TIniSettingSection()
{
    ClearKeys();
}

TIniKeyItem *TIniSettingSection::AddKey(const QString &name)
{
    // The lookup is quiet because a missing key is the normal case here.
    if (FindKey(name, true)) {
        TKivIniManager::report(QStringLiteral("キー名の重複"), name);
        return nullptr;
    }
    return m_keys.add(this, name);
}

TIniKeyItem *TIniSettingSection::FindKey(const QString &name, bool quiet) const
{
    if (TIniKeyItem *key = m_keys.find(name))
        return key;
    if (!quiet)
        TKivIniManager::report(QStringLiteral("未定義キーの呼び出し"), name);
    return nullptr;
}

void TIniSettingSection::SaveToFile()
{
    const std::unique_ptr<IniFile> ini = Manager->OpenFile();
    // Erasing first removes keys that are in the file but no longer in this section.
    ini->eraseSection(Name);
    Save(ini.get());
}

TKivIniManager::TKivIniManager(QObject *owner)
    : QObject(owner)
{}

TKivIniManager::~TKivIniManager()
{
    ClearSections();
}

TIniSettingSection *TKivIniManager::AddSection(const QString &name)
{
    if (FindSection(name, true)) {
        report(QStringLiteral("セクション名の重複"), name);
        return nullptr;
    }
    // Sections are held by pointer, so the address returned stays valid when the vector grows,
    // until ClearSections or the manager's end.
    m_sections.push_back(std::make_unique<TIniSettingSection>(this, name));
    return m_sections.back().get();
}

TIniSettingSection *TKivIniManager::FindSection(const QString &name, bool quiet) const
{
    // Names are compared exactly: "General" and "general" are two sections.
    for (const auto &section : m_sections)
        if (section->Name == name)
            return section.get();
    if (!quiet)
        report(QStringLiteral("未定義セクションの呼び出し"), name);
    return nullptr;
}

TIniSettingSection *TKivIniManager::SectionAt(int index) const
{
    return index >= 0 && index < SectionCount() ? m_sections[size_t(index)].get() : nullptr;
}

void TKivIniManager::ClearSections()
{
    m_sections.clear();
}

std::unique_ptr<IniFile> TKivIniManager::OpenFile() const
{
    return std::make_unique<IniFile>(FileName.isEmpty() ? AppPaths::settingsFile() : FileName);
}

void TKivIniManager::LoadAll()
{
    const std::unique_ptr<IniFile> ini = OpenFile();
    for (const auto &section : m_sections)
        section->Load(ini.get());
}

void TKivIniManager::report(const QString &head, const QString &name)
{
    UserPrompts::instance().message(
        QApplication::activeWindow(), head + QStringLiteral("\r\n\r\n") + name,
        QStringLiteral("TKivIniManager"), MsgIcon::Error, MsgButtons::Ok);
}

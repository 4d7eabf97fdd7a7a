// Named sections of keys with defaults, read from and written to an INI file as whole sections;
// names are checked and misuses are reported in a message box.
#pragma once

#include "KivTEAppSettingSection.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class IniFile;
class TIniSettingSection;
class TKivIniManager;

class TIniKeyItem : public SettingValue
{
public:
    TIniSettingSection *Section = nullptr;

    // Reads the key with the current value's text form as the default.
    void Load(IniFile *ini);
    // Writes the value's text form, modified or not.
    void Save(IniFile *ini);
};

class TIniSettingSection
{
public:
    TIniSettingSection(TKivIniManager *manager, QString name);
    ~TIniSettingSection();

    TKivIniManager *Manager;
    QString Name;

    // nullptr (after the duplicate-key message) when the name exists.
    TIniKeyItem *AddKey(const QString &name);
    // nullptr when there is none; unless quiet, after the undefined-key message.
    TIniKeyItem *FindKey(const QString &name, bool quiet) const;
    TIniKeyItem *Key(const QString &name) const { return FindKey(name, false); }
    int KeyCount() const { return m_keys.count(); }
    TIniKeyItem *KeyAt(int index) const { return m_keys.at(index); }
    void ClearKeys() { m_keys.clear(); }

    void Load(IniFile *ini) { m_keys.load(ini); }
    void Save(IniFile *ini) { m_keys.save(ini); }
    // Deletes the section from the manager's file and writes every key again, in order.
    void SaveToFile();

private:
    SettingKeyList<TIniKeyItem> m_keys;
};

class TKivIniManager : public QObject
{
    Q_OBJECT
public:
    explicit TKivIniManager(QObject *owner = nullptr);
    ~TKivIniManager() override;

    // Empty: the settings file.
    QString FileName;

    TIniSettingSection *AddSection(const QString &name);
    TIniSettingSection *FindSection(const QString &name, bool quiet) const;
    TIniSettingSection *Section(const QString &name) const { return FindSection(name, false); }
    int SectionCount() const { return int(m_sections.size()); }
    TIniSettingSection *SectionAt(int index) const;
    void ClearSections();

    std::unique_ptr<IniFile> OpenFile() const;
    void LoadAll();

    // Shows one of the component's messages: the head, two line breaks and the name.
    static void report(const QString &head, const QString &name);

private:
    std::vector<std::unique_ptr<TIniSettingSection>> m_sections;
};

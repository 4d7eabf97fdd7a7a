// Sections and keys of the settings file: each key keeps its value, its default and whether the
// user changed it since it was last written.
#pragma once

#include <QString>
#include <QVariant>
#include <climits>
#include <memory>
#include <vector>

class IniFile;
class TAppSettingSection;

// The keys of one section in the order they were added, each reading and writing itself; the
// settings file's sections and the INI manager's sections both keep theirs in one.
template <class Key> class SettingKeyList
{
public:
    // Appends a key owned by the list.
    template <class Section> Key *add(Section *section, const QString &name)
    {
        m_keys.push_back(std::make_unique<Key>());
        m_keys.back()->Section = section;
        m_keys.back()->Name = name;
        return m_keys.back().get();
    }
    int count() const { return int(m_keys.size()); }
    Key *at(int index) const
    {
        return index >= 0 && index < count() ? m_keys[size_t(index)].get() : nullptr;
    }
    // Exact (case-sensitive) name match, or nullptr.
    Key *find(const QString &name) const
    {
        for (const auto &key : m_keys)
            if (key->Name == name)
                return key.get();
        return nullptr;
    }
    void clear() { m_keys.clear(); }
    void load(IniFile *ini) const
    {
        if (ini)
            for (const auto &key : m_keys)
                key->Load(ini);
    }
    void save(IniFile *ini) const
    {
        if (ini)
            for (const auto &key : m_keys)
                key->Save(ini);
    }

private:
    std::vector<std::unique_ptr<Key>> m_keys;
};

// A setting's value: Boolean, integer or text, with the default that fixes its type and a flag for
// a change made by the user. Keys of the settings file and of the INI manager share it.
class SettingValue
{
public:
    QString Name;
    // Holds the text read from the file once it differs from the default; readers convert at
    // each use.
    QVariant Value;
    bool Modified = false;

    // Replaces the value when it differs; Modified is left alone (defaults and loading).
    void ResetValue(const QVariant &value);
    // Replaces the value and marks the key modified when it differs (user changes).
    void SetValue(const QVariant &value);

    // Integer keys: values read outside the range the options allow are taken as the nearest
    // end of it (a hand-edited file must not make the program hang or fail).
    void setRange(int lowest, int highest)
    {
        m_lowest = lowest;
        m_highest = highest;
    }

    // The value converted to the key's type; a value that cannot be converted gives the key's
    // default.
    bool asBool() const;
    int asInt() const;
    QString asString() const;

    // The default given first through ResetValue, which fixes the key's type.
    const QVariant &defaultValue() const { return m_default; }

    // Text form: "True"/"False", signed decimal, or the text.
    static QString textOf(const QVariant &value);
    // Variant equality after conversion to a common type.
    static bool sameValue(const QVariant &a, const QVariant &b);
    static bool toBool(const QVariant &value, bool *ok);
    static int toInt(const QVariant &value, bool *ok);

private:
    QVariant m_default;
    int m_lowest = INT_MIN;
    int m_highest = INT_MAX;
};

class TAppSettingItem : public SettingValue
{
public:
    TAppSettingSection *Section = nullptr;

    // Reads the key, with the current value's text form as the default.
    void Load(IniFile *ini);
    // Writes the key when it is modified, then clears Modified.
    void Save(IniFile *ini);
};

class TAppSettingSection
{
public:
    explicit TAppSettingSection(QString name);
    virtual ~TAppSettingSection();

    QString Name;

    TAppSettingItem *AddItem();
    // Adds a key with its default.
    TAppSettingItem *AddItem(const QString &name, const QVariant &def);
    int Count() const { return m_items.count(); }
    TAppSettingItem *Item(int index) const { return m_items.at(index); }
    // Exact (case-sensitive) name match, or nullptr.
    TAppSettingItem *Find(const QString &name) const { return m_items.find(name); }
    void Clear() { m_items.clear(); }

    virtual void Load(IniFile *ini);
    virtual void Save(IniFile *ini);
    // Opens the settings file and saves the section into it.
    void SaveToFile();

private:
    SettingKeyList<TAppSettingItem> m_items;
};

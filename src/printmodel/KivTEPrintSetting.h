// The print settings section: the preview background colour and the header and footer item
// lists, stored in "PrintSettings", "PrintHeader" and "PrintFooter".
#pragma once

#include "KivTEAppSettingSection.h"
#include "THeaderFooterItem.h"

#include <QList>

// Print component properties changed and not yet saved.
extern bool PrintSettingsChanged;

class TPrintSetting : public TAppSettingSection
{
public:
    TPrintSetting();

    int HeaderCount() const { return int(m_header.size()); }
    int FooterCount() const { return int(m_footer.size()); }
    THeaderFooterItem *HeaderItem(int index);
    THeaderFooterItem *FooterItem(int index);
    THeaderFooterItem *AddHeaderItem();
    THeaderFooterItem *AddFooterItem();
    void DeleteHeaderItem(int index);
    void DeleteFooterItem(int index);

    // Set by the item editor after it changed an item in place.
    void SetListsModified() { m_listsModified = true; }
    bool ListsModified() const { return m_listsModified; }
    // True when the lists or "PrevBgColor" changed since the last load or save.
    bool IsModified() const;

    // Reads "PrevBgColor" and both item lists; when both lists are empty afterwards, creates
    // the built-in items and writes them at once.
    void Load(IniFile *ini) override;
    // Reads as Load does but never writes: empty lists stay empty.
    void Read(IniFile *ini);
    // Writes "PrevBgColor" when changed and the item lists when they changed.
    void Save(IniFile *ini) override;

    // The four built-in items (two header, two footer).
    void CreateBuiltInItems();

private:
    static void loadList(IniFile *ini, const QString &section, const QString &countKey,
                         const QString &prefix, QList<THeaderFooterItem> &list);
    static void saveList(IniFile *ini, const QString &section, const QString &countKey,
                         const QString &prefix, const QList<THeaderFooterItem> &list);

    QList<THeaderFooterItem> m_header;
    QList<THeaderFooterItem> m_footer;
    bool m_listsModified = false;
};

// Print settings section with the header and footer items.
#include "KivTEPrintSetting.h"

#include "IniFile.h"

// Keeps the print preview's background colour and the two lists of header and footer items in step
// with the settings file. The colour is an ordinary item of the base section, while the lists have
// sections of their own, holding a count and one numbered string per item. Adding or deleting an
// item raises a shared modified flag; Save rewrites both lists only while it is set, and Read and
// Save clear it. Load is Read plus a fallback that fills two empty lists with built-in items.
bool PrintSettingsChanged = false;

namespace {
const QString kHeaderSection = QStringLiteral("PrintHeader");
const QString kFooterSection = QStringLiteral("PrintFooter");
constexpr int kClSilver = 0xC0C0C0;
// The literal is too large for a signed int, so the cast stores it as a negative number.
constexpr int kClAppWorkSpace = int(0xFF00000C);
} // namespace

TPrintSetting::TPrintSetting()
    : TAppSettingSection(QStringLiteral("PrintSettings"))
{
    AddItem(QStringLiteral("PrevBgColor"), kClAppWorkSpace);
}

// The pointer leads into the list itself, so use it before the next add or delete. Edits made
// through it are not noticed here; the caller reports them with SetListsModified.
THeaderFooterItem *TPrintSetting::HeaderItem(int index)
{
    return index >= 0 && index < HeaderCount() ? &m_header[index] : nullptr;
}

THeaderFooterItem *TPrintSetting::FooterItem(int index)
{
    return index >= 0 && index < FooterCount() ? &m_footer[index] : nullptr;
}

THeaderFooterItem *TPrintSetting::AddHeaderItem()
{
    m_header.append(THeaderFooterItem());
    m_listsModified = true;
    return &m_header.last();
}

THeaderFooterItem *TPrintSetting::AddFooterItem()
{
    m_footer.append(THeaderFooterItem());
    m_listsModified = true;
    return &m_footer.last();
}

void TPrintSetting::DeleteHeaderItem(int index)
{
    if (index < 0 || index >= HeaderCount())
        return;
    m_header.removeAt(index);
    m_listsModified = true;
}

void TPrintSetting::DeleteFooterItem(int index)
{
    if (index < 0 || index >= FooterCount())
        return;
    m_footer.removeAt(index);
    m_listsModified = true;
}

bool TPrintSetting::IsModified() const
{
    const TAppSettingItem *bg = Find(QStringLiteral("PrevBgColor"));
    return m_listsModified || (bg && bg->Modified);
}

void TPrintSetting::loadList(IniFile *ini, const QString &section, const QString &countKey,
                             const QString &prefix, QList<THeaderFooterItem> &list)
{
    list.clear();
    const int count = ini->readInteger(section, countKey, 0);
    // Keys numbered at or above the count are ignored: with a count of 2, "HD_0" and "HD_1" are
    // taken and "HD_5" is not. Empty values are skipped too, so the list can end up shorter than
    // the count.
    for (const auto &[number, value] : ini->readNumberedKeys(section, prefix))
        if (number < count && !value.isEmpty())
            list.append(THeaderFooterItem::fromItemString(value));
}

void TPrintSetting::saveList(IniFile *ini, const QString &section, const QString &countKey,
                             const QString &prefix, const QList<THeaderFooterItem> &list)
{
    ini->writeInteger(section, countKey, int(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        ini->writeString(section, prefix + QString::number(i), list[i].toItemString());
}

void TPrintSetting::Read(IniFile *ini)
{
    if (!ini)
        return;
    TAppSettingSection::Load(ini);
    loadList(ini, kHeaderSection, QStringLiteral("HeaderCount"), QStringLiteral("HD_"), m_header);
    loadList(ini, kFooterSection, QStringLiteral("FooterCount"), QStringLiteral("FT_"), m_footer);
    m_listsModified = false;
}

void TPrintSetting::Load(IniFile *ini)
{
    if (!ini)
        return;
    Read(ini);
    // One filled list is enough to keep the built-in items away.
    if (m_header.isEmpty() && m_footer.isEmpty()) {
        CreateBuiltInItems();
        // Save skips the lists while this flag is clear, so it must be set before the file is
        // written.
        m_listsModified = true;
        SaveToFile();
    }
}

void TPrintSetting::Save(IniFile *ini)
{
    if (!ini)
        return;
    TAppSettingSection::Save(ini);
    if (m_listsModified) {
        // Erasing first removes the keys of deleted items, which saveList would not overwrite when
        // a list got shorter.
        ini->eraseSection(kHeaderSection);
        ini->eraseSection(kFooterSection);
        saveList(ini, kHeaderSection, QStringLiteral("HeaderCount"), QStringLiteral("HD_"),
                 m_header);
        saveList(ini, kFooterSection, QStringLiteral("FooterCount"), QStringLiteral("FT_"),
                 m_footer);
        m_listsModified = false;
    }
}

void TPrintSetting::CreateBuiltInItems()
{
    auto add = [](QList<THeaderFooterItem> &list, const QString &text, int size, int color,
                  int alignment) {
        THeaderFooterItem item;
        item.Text = text;
        item.Font = defaultBandFont();
        // Size 0 keeps the default font's height of -13.
        if (size)
            item.Font.setSize(size);
        item.Font.Color = color;
        item.LineNumber = 1;
        item.Alignment = alignment;
        list.append(item);
    };
    add(m_header, QStringLiteral("$TITLE$"), 12, 0, 0);
    add(m_header, QStringLiteral("Print Date: $DATE$. Time: $TIME$"), 8, 0, 1);
    add(m_footer, QStringLiteral("(C) Your Company Name"), 8, kClSilver, 0);
    add(m_footer, QStringLiteral("$PAGENUM$/$PAGECOUNT$"), 0, 0, 2);
}

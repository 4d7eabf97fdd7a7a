// Settings keys and sections.
#include "KivTEAppSettingSection.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <algorithm>

namespace {

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

} // namespace

QString SettingValue::textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

// Numbers are true unless zero. Text may be either word in any letter case or a number, so "TRUE",
// "1" and "-1" give true; other text clears ok and returns false.
bool SettingValue::toBool(const QVariant &value, bool *ok)
{
    *ok = true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return value.toLongLong() != 0;
    const QString t = value.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    int n = 0;
    if (IniFile::parseInteger(t, n))
        return n != 0;
    *ok = false;
    return false;
}

int SettingValue::toInt(const QVariant &value, bool *ok)
{
    *ok = true;
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    // The value -1 still reads as true in toBool, which tests only for non-zero.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    int n = 0;
    if (IniFile::parseInteger(value.toString(), n))
        return n;
    *ok = false;
    return 0;
}

// The text "1" equals true because toBool converts it, while "abc" cannot be converted and so
// differs from both Booleans. Other mixed pairs go by text form: true against the integer 1 is
// "True" against "1", which differs.
bool SettingValue::sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == b.typeId())
        return a == b;
    // A text against a Boolean or a number is compared after converting the text.
    const QVariant &text = isText(a) ? a : b;
    const QVariant &other = isText(a) ? b : a;
    if (isText(text)) {
        bool ok = false;
        if (other.typeId() == QMetaType::Bool) {
            const bool v = toBool(text, &ok);
            return ok && v == other.toBool();
        }
        if (other.typeId() == QMetaType::Int) {
            const int v = toInt(text, &ok);
            return ok && v == other.toInt();
        }
    }
    return textOf(a) == textOf(b);
}

// The first value given becomes the default and later calls never change it, so the typed default
// has to come before Load, which passes text. With the default true, a read "1" leaves the Boolean
// in place, while "0" is stored as text for asBool to convert.
void SettingValue::ResetValue(const QVariant &value)
{
    if (!m_default.isValid())
        m_default = value;
    if (!Value.isValid() || !sameValue(Value, value))
        Value = value;
}

void SettingValue::SetValue(const QVariant &value)
{
    if (Value.isValid() && sameValue(Value, value))
        return;
    Modified = true;
    Value = value;
}

void TAppSettingItem::Load(IniFile *ini)
{
    if (!ini || !Section)
        return;
    const QString current = textOf(Value);
    // A missing key gives back the current text, so the comparison below sees no change and the
    // value keeps its type.
    const QString read = ini->readString(Section->Name, Name, current);
    if (read != current)
        ResetValue(read);
}

void TAppSettingItem::Save(IniFile *ini)
{
    if (!ini || !Section || !Modified)
        return;
    ini->writeString(Section->Name, Name, textOf(Value));
    // Not reached when writeString raises AppError, so the key stays modified and a later Save
    // tries again.
    Modified = false;
}

bool SettingValue::asBool() const
{
    bool ok = false;
    const bool v = toBool(Value, &ok);
    return ok ? v : m_default.toBool();
}

int SettingValue::asInt() const
{
    bool ok = false;
    const int v = toInt(Value, &ok);
    // The default is clamped too. With setRange(1, 64) the text "100" gives 64. std::clamp
    // requires that m_lowest is not above m_highest.
    return std::clamp(ok ? v : m_default.toInt(), m_lowest, m_highest);
}

QString SettingValue::asString() const
{
    return textOf(Value);
}

TAppSettingSection::TAppSettingSection(QString name)
    : Name(std::move(name))
{}

TAppSettingSection::~TAppSettingSection()
{
    Clear();
}

// The section owns the key; its address survives further additions but not Clear.
TAppSettingItem *TAppSettingSection::AddItem()
{
    return m_items.add(this, QString());
}

TAppSettingItem *TAppSettingSection::AddItem(const QString &name, const QVariant &def)
{
    TAppSettingItem *item = m_items.add(this, name);
    // ResetValue sets the default and leaves Modified false, so Save skips the key until SetValue
    // changes it.
    item->ResetValue(def);
    return item;
}

void TAppSettingSection::Load(IniFile *ini)
{
    m_items.load(ini);
}

void TAppSettingSection::Save(IniFile *ini)
{
    m_items.save(ini);
}

void TAppSettingSection::SaveToFile()
{
    IniFile ini(AppPaths::settingsFile());
    Save(&ini);
}

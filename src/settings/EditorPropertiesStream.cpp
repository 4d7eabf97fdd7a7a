// Editor properties in the component stream.
#include "EditorPropertiesStream.h"

#include "AppError.h"
#include "ComponentStream.h"
#include "Cursors.h"
#include "EditorProperties.h"
#include "HighlighterAttribute.h"

#include <functional>

namespace EditorPropertiesStream {

namespace {

QString readError()
{
    return QStringLiteral("保存されたエディタ設定を読み込めません");
}

// Marked as not returning, so a conversion can end a branch with it and needs no made-up result
// after it.
[[noreturn]] void fail()
{
    throw AppError(readError());
}

struct NamedValue
{
    const char *name;
    qint64 value;
};

// Used for reading only, since colours are written as numbers. Red stands in the lowest byte, as
// clRed shows. The negative entries run upward without a gap from -16777216, which is 0xFF000000
// taken as 32 bits; clWindow, for one, is 5 above it.
const NamedValue kColors[] = {
    {"clBlack", 0x000000},          {"clMaroon", 0x000080},
    {"clGreen", 0x008000},          {"clOlive", 0x008080},
    {"clNavy", 0x800000},           {"clPurple", 0x800080},
    {"clTeal", 0x808000},           {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},         {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},           {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},           {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},           {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},     {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},          {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},         {"clDefault", 0x20000000},
    {"clScrollBar", -16777216},     {"clBackground", -16777215},
    {"clActiveCaption", -16777214}, {"clInactiveCaption", -16777213},
    {"clMenu", -16777212},          {"clWindow", -16777211},
    {"clWindowFrame", -16777210},   {"clMenuText", -16777209},
    {"clWindowText", -16777208},    {"clCaptionText", -16777207},
    {"clActiveBorder", -16777206},  {"clInactiveBorder", -16777205},
    {"clAppWorkSpace", -16777204},  {"clHighlight", -16777203},
    {"clHighlightText", -16777202}, {"clBtnFace", -16777201},
    {"clBtnShadow", -16777200},     {"clGrayText", -16777199},
    {"clBtnText", -16777198},       {"clInactiveCaptionText", -16777197},
    {"clBtnHighlight", -16777196},  {"cl3DDkShadow", -16777195},
    {"cl3DLight", -16777194},       {"clInfoText", -16777193},
    {"clInfoBk", -16777192},
};

// Serves both directions: the font writer looks for the number and the reader for the name. Each
// number stands here once, so a charset that was written by name is read back as the same number.
const NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

// Compares without regard to case and leaves the value untouched when the name is unknown. The
// array size is deduced, so a table can grow without a count to keep in step.
template <size_t N> bool lookup(const NamedValue (&table)[N], const QString &name, qint64 &value)
{
    for (const NamedValue &e : table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            value = e.value;
            return true;
        }
    return false;
}

// ---- Value conversions; each refuses a value of the wrong kind.

qint64 toInteger(const StreamValue &v, qint64 low = INT32_MIN, qint64 high = INT32_MAX)
{
    // The range is checked while the number still has 64 bits. Callers narrow the result to int,
    // which keeps the value only because of this check.
    if (v.kind != StreamValue::Integer || v.integer < low || v.integer > high)
        fail();
    return v.integer;
}

bool toBoolean(const StreamValue &v)
{
    if (v.kind != StreamValue::Boolean)
        fail();
    return v.boolean;
}

QString toText(const StreamValue &v)
{
    if (v.kind != StreamValue::String)
        fail();
    return v.text;
}

// Colours: a number (as 32 bits), or the name of a standard colour.
int toColor(const StreamValue &v)
{
    qint64 value = 0;
    if (v.kind == StreamValue::Ident && lookup(kColors, v.text, value))
        return int(value);
    // The upper limit lets in colours written as unsigned numbers: 4278190085 (0xFF000005) becomes
    // -16777211, the same as clWindow. An unknown colour name also ends up here and is refused,
    // because it is not an integer.
    return int(quint32(toInteger(v, INT32_MIN, UINT32_MAX)));
}

// The value is the position in the list, so the order of the names must match the numbers the
// properties use. A value outside the list has no name and goes out as a plain number.
StreamValue fromEnum(int value, const QStringList &idents)
{
    if (value >= 0 && value < idents.size())
        return StreamValue::fromIdent(idents[value]);
    return StreamValue::fromInteger(value);
}

int toEnum(const StreamValue &v, const QStringList &idents)
{
    if (v.kind == StreamValue::Ident) {
        for (int i = 0; i < idents.size(); ++i)
            if (v.text.compare(idents[i], Qt::CaseInsensitive) == 0)
                return i;
        fail();
    }
    // A number is accepted in place of a name if it is a position in the list; with the four caret
    // names that means 0 to 3.
    return int(toInteger(v, 0, idents.size() - 1));
}

// Bit i belongs to the name at position i: with the font styles, flags of 5 have bits 0 and 2 set
// and give fsBold and fsUnderline. Bits beyond the last name are not written. A list may hold 32
// names at most, the width of the flags.
StreamValue fromFlags(quint32 flags, const QStringList &names)
{
    QStringList set;
    for (int i = 0; i < names.size(); ++i)
        if (flags & (1u << i))
            set.append(names[i]);
    return StreamValue::fromSet(set);
}

// Names the flags do not know are passed over.
quint32 toFlags(const StreamValue &v, const QStringList &names)
{
    if (v.kind != StreamValue::Set)
        fail();
    // The bits are combined with "or", so a name that occurs twice does no harm and the order of
    // the names has no effect.
    quint32 flags = 0;
    for (const QString &name : v.names)
        for (int i = 0; i < names.size(); ++i)
            if (name.compare(names[i], Qt::CaseInsensitive) == 0)
                flags |= 1u << i;
    return flags;
}

const QStringList &caretIdents()
{
    static const QStringList l{"ctVerticalLine", "ctHorizontalLine", "ctHalfBlock", "ctBlock"};
    return l;
}

// The position of a name is its bit in the options: eoAutoIndent is bit 1, eoTrimTrailingSpaces
// bit 26. Putting a name in the middle or sorting the list would give the later names other bits.
const QStringList &optionIdents()
{
    static const QStringList l{"eoAltSetsColumnMode",
                               "eoAutoIndent",
                               "eoAutoSizeMaxScrollWidth",
                               "eoDisableScrollArrows",
                               "eoDragDropEditing",
                               "eoDropFiles",
                               "eoEnhanceHomeKey",
                               "eoEnhanceEndKey",
                               "eoGroupUndo",
                               "eoHalfPageScroll",
                               "eoHideShowScrollbars",
                               "eoKeepCaretX",
                               "eoNoCaret",
                               "eoNoSelection",
                               "eoRightMouseMovesCursor",
                               "eoScrollByOneLess",
                               "eoScrollHintFollows",
                               "eoScrollPastEof",
                               "eoScrollPastEol",
                               "eoShowScrollHint",
                               "eoShowSpecialChars",
                               "eoSmartTabDelete",
                               "eoSmartTabs",
                               "eoSpecialLineDefaultFg",
                               "eoTabIndent",
                               "eoTabsToSpaces",
                               "eoTrimTrailingSpaces"};
    return l;
}

const QStringList &styleIdents()
{
    static const QStringList l{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    return l;
}

// ---- The properties

using Getter = std::function<StreamValue(const EditorProperties &)>;
using Setter = std::function<void(EditorProperties &, const StreamValue &)>;

// Ties a stored name to the code that fetches the value and the code that puts it back. The getter
// also serves for comparing with the defaults in write(). The setters raise the error on a value
// they cannot take.
struct Property
{
    QString name;
    Getter get;
    Setter set;
    bool always = false; // written whatever its value
};

// A stored value: a member of the properties, or of their gutter.
template <typename T> struct Member
{
    T EditorProperties::*top = nullptr;
    T GutterProperties::*gutter = nullptr;

    // Just one of the two pointers is set, which the member() overloads take care of. With both
    // null the gutter pointer would be dereferenced, so a Member must not be used as it is
    // default-constructed.
    const T &of(const EditorProperties &p) const { return top ? p.*top : p.gutter.*gutter; }
    T &of(EditorProperties &p) const { return top ? p.*top : p.gutter.*gutter; }
};

template <typename T> Member<T> member(T EditorProperties::*top)
{
    return {top, nullptr};
}
template <typename T> Member<T> member(T GutterProperties::*gutter)
{
    return {nullptr, gutter};
}

// The five properties of a font.
void addFontProperties(QList<Property> &list, const QString &prefix, Member<StoredFont> font)
{
    // Wraps two functions that know only a StoredFont into a Property that starts from the whole
    // properties. The inner functions capture the font member and the accessors by value, because
    // they live on in the list long after this call.
    auto field = [&](const char *name, std::function<StreamValue(const StoredFont &)> get,
                     std::function<void(StoredFont &, const StreamValue &)> put) {
        list.append(
            {prefix + QLatin1String(name),
             [font, get](const EditorProperties &p) { return get(font.of(p)); },
             [font, put](EditorProperties &p, const StreamValue &v) { put(font.of(p), v); }});
    };
    field(
        "Charset",
        [](const StoredFont &f) {
            // A charset without a name in the table is written as its number, and the setter below
            // takes such numbers from 0 to 255.
            for (const NamedValue &e : kCharsets)
                if (e.value == f.Charset)
                    return StreamValue::fromIdent(QLatin1String(e.name));
            return StreamValue::fromInteger(f.Charset);
        },
        [](StoredFont &f, const StreamValue &v) {
            qint64 value = 0;
            // An unknown charset name falls through to toInteger, which refuses it as the wrong
            // kind.
            if (v.kind == StreamValue::Ident && lookup(kCharsets, v.text, value))
                f.Charset = int(value);
            else
                f.Charset = int(toInteger(v, 0, 255));
        });
    field(
        "Color", [](const StoredFont &f) { return StreamValue::fromInteger(f.Color); },
        [](StoredFont &f, const StreamValue &v) { f.Color = toColor(v); });
    // Heights may be negative; the limits are those of a signed 16-bit number.
    field(
        "Height", [](const StoredFont &f) { return StreamValue::fromInteger(f.Height); },
        [](StoredFont &f, const StreamValue &v) { f.Height = int(toInteger(v, -32768, 32767)); });
    field(
        "Name", [](const StoredFont &f) { return StreamValue::fromString(f.Name); },
        [](StoredFont &f, const StreamValue &v) { f.Name = toText(v); });
    field(
        "Style", [](const StoredFont &f) { return fromFlags(quint32(f.Style), styleIdents()); },
        [](StoredFont &f, const StreamValue &v) { f.Style = int(toFlags(v, styleIdents())); });
}

// The list is built once, on the first call, and stays unchanged afterwards, so pointers to its
// entries remain valid. Its order is the order in which write() puts out the properties and
// propertyNames() lists them.
const QList<Property> &properties()
{
    static const QList<Property> list = [] {
        QList<Property> l;
        // The helpers hold the list by reference and are used only while it is being built. The
        // functions they store capture the member and the limits by value and so do not depend on
        // the helpers.
        auto integer = [&l](const char *name, Member<int> m, qint64 low = INT32_MIN,
                            qint64 high = INT32_MAX) {
            l.append({QLatin1String(name),
                      [m](const EditorProperties &p) { return StreamValue::fromInteger(m.of(p)); },
                      [m, low, high](EditorProperties &p, const StreamValue &v) {
                          m.of(p) = int(toInteger(v, low, high));
                      }});
        };
        auto color = [&l](const char *name, Member<int> m) {
            l.append({QLatin1String(name),
                      [m](const EditorProperties &p) { return StreamValue::fromInteger(m.of(p)); },
                      [m](EditorProperties &p, const StreamValue &v) { m.of(p) = toColor(v); }});
        };
        auto boolean = [&l](const char *name, Member<bool> m, bool always = false) {
            l.append({QLatin1String(name),
                      [m](const EditorProperties &p) { return StreamValue::fromBoolean(m.of(p)); },
                      [m](EditorProperties &p, const StreamValue &v) { m.of(p) = toBoolean(v); },
                      always});
        };
        // The names are copied into both functions, so a list written out in the call itself may
        // be passed as well as one of the shared static lists.
        auto enumeration = [&l](const char *name, const QStringList &idents, Member<int> m) {
            l.append({QLatin1String(name),
                      [m, idents](const EditorProperties &p) { return fromEnum(m.of(p), idents); },
                      [m, idents](EditorProperties &p, const StreamValue &v) {
                          m.of(p) = toEnum(v, idents);
                      }});
        };
        using E = EditorProperties;
        using G = GutterProperties;

        color("ActiveLineColor", member(&E::activeLineColor));
        // Written even when it equals the default, so the stream states it explicitly; properties
        // that are all at their defaults therefore still give a stream with this one entry.
        boolean("AutoDecode", member(&E::autoDecode), true);
        color("Color", member(&E::color));
        integer("ExtraLineSpacing", member(&E::extraLineSpacing));
        // The prefix makes the dotted names, here "Font.Charset" to "Font.Style"; the gutter's
        // font uses the same five fields under "Gutter.Font.".
        addFontProperties(l, QStringLiteral("Font."), member(&E::font));

        boolean("Gutter.AutoSize", member(&G::autoSize));
        color("Gutter.BorderColor", member(&G::borderColor));
        enumeration("Gutter.BorderStyle", {"gbsNone", "gbsMiddle", "gbsRight"},
                    member(&G::borderStyle));
        color("Gutter.Color", member(&G::color));
        l.append({QStringLiteral("Gutter.Cursor"),
                  [](const EditorProperties &p) {
                      // The name is used only if it can be turned back into a cursor, which the
                      // getter tries out at once. Otherwise the number is stored, so that the
                      // setter is not handed a name it would refuse.
                      const QString ident = Cursors::cursorToIdent(p.gutter.cursor);
                      int value = 0;
                      return Cursors::identToCursor(ident, value)
                                 ? StreamValue::fromIdent(ident)
                                 : StreamValue::fromInteger(p.gutter.cursor);
                  },
                  [](EditorProperties &p, const StreamValue &v) {
                      int value = 0;
                      if (v.kind == StreamValue::Ident) {
                          if (!Cursors::identToCursor(v.text, value))
                              fail();
                      } else {
                          // Values that are not identifiers must be integers in the signed 16-bit
                          // range; toInteger refuses the rest.
                          value = int(toInteger(v, -32768, 32767));
                      }
                      p.gutter.cursor = value;
                  }});
        integer("Gutter.DigitCount", member(&G::digitCount));
        addFontProperties(l, QStringLiteral("Gutter.Font."), member(&G::font));
        boolean("Gutter.Gradient", member(&G::gradient));
        color("Gutter.GradientEndColor", member(&G::gradientEndColor));
        color("Gutter.GradientStartColor", member(&G::gradientStartColor));
        integer("Gutter.GradientSteps", member(&G::gradientSteps));
        boolean("Gutter.LeadingZeros", member(&G::leadingZeros));
        integer("Gutter.LeftOffset", member(&G::leftOffset));
        integer("Gutter.LineNumberStart", member(&G::lineNumberStart));
        integer("Gutter.RightOffset", member(&G::rightOffset));
        boolean("Gutter.ShowLineNumbers", member(&G::showLineNumbers));
        boolean("Gutter.UseFontStyle", member(&G::useFontStyle));
        boolean("Gutter.Visible", member(&G::visible));
        integer("Gutter.Width", member(&G::width));
        boolean("Gutter.ZeroStart", member(&G::zeroStart));

        boolean("HideSelection", member(&E::hideSelection));
        enumeration("InsertCaret", caretIdents(), member(&E::insertCaret));
        boolean("InsertMode", member(&E::insertMode));
        integer("MaxScrollWidth", member(&E::maxScrollWidth));
        integer("MaxUndo", member(&E::maxUndo));
        // Options are a set of names rather than a number, and they need their own functions
        // because the member is not one of the types the helpers above take.
        l.append({QStringLiteral("Options"),
                  [](const EditorProperties &p) { return fromFlags(p.options, optionIdents()); },
                  [](EditorProperties &p, const StreamValue &v) {
                      p.options = toFlags(v, optionIdents());
                  }});
        enumeration("OverwriteCaret", caretIdents(), member(&E::overwriteCaret));
        boolean("ReadOnly", member(&E::readOnly));
        integer("RightEdge", member(&E::rightEdge));
        color("RightEdgeColor", member(&E::rightEdgeColor));
        color("ScrollHintColor", member(&E::scrollHintColor));
        enumeration("ScrollHintFormat", {"shfTopLineOnly", "shfTopToBottom"},
                    member(&E::scrollHintFormat));
        // The two colours lie one level deeper, inside selectedColor, where Member cannot reach. A
        // pointer to the part is therefore captured by value, one for each of the two entries.
        for (const auto &[name, part] :
             {std::pair{"SelectedColor.Background", &SelectionColors::Background},
              std::pair{"SelectedColor.Foreground", &SelectionColors::Foreground}}) {
            l.append({QLatin1String(name),
                      [part](const EditorProperties &p) {
                          return StreamValue::fromInteger(p.selectedColor.*part);
                      },
                      [part](EditorProperties &p, const StreamValue &v) {
                          p.selectedColor.*part = toColor(v);
                      }});
        }
        enumeration("SelectionMode", {"smNormal", "smLine", "smColumn"}, member(&E::selectionMode));
        integer("TabWidth", member(&E::tabWidth));
        boolean("WantReturns", member(&E::wantReturns));
        boolean("WantTabs", member(&E::wantTabs));
        boolean("WordWrap", member(&E::wordWrap));
        return l;
    }();
    return list;
}

// Ignores case. A null result means an unknown name, which read() passes over, so a stream with
// properties that are not in the list can still be loaded.
const Property *findProperty(const QString &name)
{
    for (const Property &p : properties())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// ---- The key map as differences from the standard one

StreamValue strokesValue(const QList<KeyStroke> &strokes)
{
    QList<StreamValue> items;
    // The assignments are laid out flat, three integers each in the order command, first shortcut,
    // second shortcut; two assignments make a list of six. strokesOf() depends on this order.
    for (const KeyStroke &k : strokes) {
        items.append(StreamValue::fromInteger(k.Command));
        items.append(StreamValue::fromInteger(k.ShortCut));
        items.append(StreamValue::fromInteger(k.ShortCut2));
    }
    return StreamValue::fromList(items);
}

QList<KeyStroke> strokesOf(const StreamValue &v)
{
    // Only whole groups of three are accepted: a list of seven numbers is refused, while an empty
    // list is valid and gives no assignments.
    if (v.kind != StreamValue::List || v.items.size() % 3 != 0)
        fail();
    QList<KeyStroke> strokes;
    for (qsizetype i = 0; i < v.items.size(); i += 3)
        strokes.append({int(toInteger(v.items[i])), int(toInteger(v.items[i + 1])),
                        int(toInteger(v.items[i + 2]))});
    return strokes;
}

// Entries of `a` that `b` lacks, each counted as often as it stands.
QList<KeyStroke> missingFrom(const QList<KeyStroke> &a, QList<KeyStroke> b)
{
    QList<KeyStroke> missing;
    for (const KeyStroke &k : a) {
        // The second list is a copy, and each match is struck from it, so one entry there accounts
        // for only one here. If an assignment stands twice in the first list and once in the
        // second, it is reported missing once.
        const qsizetype at = b.indexOf(k);
        if (at >= 0)
            b.removeAt(at);
        else
            missing.append(k);
    }
    return missing;
}

// The standard map without the removed assignments; an added assignment for the command of a
// removed one takes its place (a changed key), the others go at the end.
KeyStrokes rebuild(const QList<KeyStroke> &removed, QList<KeyStroke> added)
{
    // Works on a copy from which each removed assignment is struck once it is met. For example,
    // take standard assignments A:1, B:2, C:3 with B:2 removed and B:9 and D:4 added: the result
    // is A:1, B:9, C:3, D:4.
    QList<KeyStroke> remaining = removed;
    QList<KeyStroke> order;
    // The base must hold the same assignments as the key map of a default EditorProperties, since
    // write() takes the differences against that one. If the two drifted apart, the differences
    // would be applied to the wrong map.
    for (const KeyStroke &k : KeyStrokes::Defaults().items()) {
        const qsizetype at = remaining.indexOf(k);
        if (at < 0) {
            order.append(k);
            continue;
        }
        // Entries of the removed list that the standard map does not contain are never matched
        // here and have no effect.
        remaining.removeAt(at);
        // Only the first added assignment for this command moves up, and takeAt() removes it from
        // the list so that it is not added again at the end. Without a match the place simply
        // closes up.
        for (qsizetype i = 0; i < added.size(); ++i)
            if (added[i].Command == k.Command) {
                order.append(added.takeAt(i));
                break;
            }
    }
    order.append(added);
    KeyStrokes map;
    // The differences are already worked into the order, so the map has to be filled from empty,
    // whatever a new KeyStrokes starts with.
    map.Clear();
    // The order decides conflicts: of two assignments with the same keys the earlier one stays.
    for (const KeyStroke &k : order)
        map.Add(k); // assignments without keys or with keys taken are dropped
    return map;
}

} // namespace

QStringList propertyNames()
{
    QStringList names;
    for (const Property &p : properties())
        names.append(p.name);
    // The key map is not in the property list, because it takes two entries that read() can only
    // apply together; their names are added by hand and must match those in write() and read().
    names << QStringLiteral("RemovedKeystrokes") << QStringLiteral("AddedKeystrokes");
    return names;
}

QByteArray write(const EditorProperties &Props)
{
    const EditorProperties reference; // the control's own defaults
    StreamComponent c;
    c.className = QStringLiteral("TSynEdit");
    for (const Property &p : properties()) {
        const StreamValue value = p.get(Props);
        // The comparison is between the stored forms, so a difference that the getter does not
        // express does not cause a property to be written.
        if (p.always || !(value == p.get(reference)))
            c.properties.append({p.name, value});
    }
    // Once the maps differ, both lists are written, even if one of them is empty, as when
    // assignments were only added.
    if (!(Props.keystrokes == reference.keystrokes)) {
        const QList<KeyStroke> &now = Props.keystrokes.items();
        const QList<KeyStroke> &standard = reference.keystrokes.items();
        // The first call yields what the standard map has and the current one lacks, the second
        // the reverse. A changed key thus appears in both, as the old assignment and the new one.
        c.properties.append(
            {QStringLiteral("RemovedKeystrokes"), strokesValue(missingFrom(standard, now))});
        c.properties.append(
            {QStringLiteral("AddedKeystrokes"), strokesValue(missingFrom(now, standard))});
    }
    return ComponentStream::write(c);
}

void read(const QByteArray &Data, EditorProperties &Props)
{
    const StreamComponent c = ComponentStream::read(Data);
    // Refuses a well-formed stream of some other component before any of its properties is looked
    // at.
    if (c.className.compare(QLatin1String("TSynEdit"), Qt::CaseInsensitive) != 0)
        fail();
    // Everything is read into a fresh value first, so that a bad value changes nothing.
    EditorProperties read;
    // The two lists are only collected in the loop and applied after it, so it makes no difference
    // which of them comes first in the stream.
    QList<KeyStroke> removed;
    QList<KeyStroke> added;
    // Tells a stream without key entries, which keeps the default map, from one that has them. If
    // only one of the two is present, the other counts as empty.
    bool keys = false;
    for (const StreamProperty &p : c.properties) {
        if (p.name.compare(QLatin1String("RemovedKeystrokes"), Qt::CaseInsensitive) == 0) {
            removed = strokesOf(p.value);
            keys = true;
        } else if (p.name.compare(QLatin1String("AddedKeystrokes"), Qt::CaseInsensitive) == 0) {
            added = strokesOf(p.value);
            keys = true;
        } else if (const Property *prop = findProperty(p.name)) {
            // Properties that the stream does not mention keep their defaults and do not take over
            // what Props held before. If a name occurs twice, the later value wins.
            prop->set(read, p.value);
        }
    }
    if (keys)
        read.keystrokes = rebuild(removed, added);
    // Runs once all properties and the key map are in place, so it sees the complete set; only
    // then does the caller's object change.
    read.normalize();
    Props = read;
}

} // namespace EditorPropertiesStream

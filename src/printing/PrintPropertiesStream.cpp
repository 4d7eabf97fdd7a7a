// The print component's stored properties.
#include "PrintPropertiesStream.h"

#include "ComponentStream.h"
#include "IniFile.h"
#include "TSynEditPrint.h"

#include <QHash>
#include <functional>

namespace PrintPropertiesStream {

namespace {

// One property: its value in the stream and how to set it from one.
struct Binding
{
    // Dotted key under which the value is stored, such as "Margins.Left"; read() matches on it
    // exactly, so renaming one makes values stored under the old name be skipped.
    QString name;
    // Takes the component non-const because the getter and the setter share one path function.
    std::function<StreamValue(TSynEditPrint &)> get;
    std::function<void(TSynEditPrint &, const StreamValue &)> set;
};

// Leads from the component to the part that holds a field. It is a plain function pointer, so both
// lambdas in add() can copy it and hold no reference to any one component.
template <typename Sub> using Path = Sub &(*)(TSynEditPrint &);

// Appends a binding whose getter and setter reach the field as path(p).*member. T is deduced from
// the member pointer and picks the stream kind at compile time. For "Header.DefaultFont.Height"
// the path is headerFont and the member is PrintFont::Height, so the getter reads
// p.Header.DefaultFont.Height.
template <typename Sub, typename T>
void add(QList<Binding> &out, const QString &name, Path<Sub> path, T Sub::*member)
{
    out.append({name,
                [path, member](TSynEditPrint &p) {
                    const T &v = path(p).*member;
                    // Must be resolved at compile time: the untaken branches would not have to
                    // convert for T, as a QString does not to an integer.
                    if constexpr (std::is_same_v<T, bool>)
                        return StreamValue::fromBoolean(v);
                    else if constexpr (std::is_same_v<T, QString>)
                        return StreamValue::fromString(v);
                    else if constexpr (std::is_same_v<T, double>) {
                        StreamValue s;
                        s.kind = StreamValue::Kind::Float;
                        s.number = v;
                        return s;
                    } else
                        return StreamValue::fromInteger(v);
                },
                [path, member](TSynEditPrint &p, const StreamValue &v) {
                    T &target = path(p).*member;
                    // A double also accepts a value stored as an integer, so an integer 2 is read
                    // as 2.0. Types other than bool, QString and double are cast from the integer.
                    if constexpr (std::is_same_v<T, bool>)
                        target = v.boolean;
                    else if constexpr (std::is_same_v<T, QString>)
                        target = v.text;
                    else if constexpr (std::is_same_v<T, double>)
                        target = v.kind == StreamValue::Kind::Float ? v.number : double(v.integer);
                    else
                        target = T(v.integer);
                }});
}

// Lets fields that sit directly on the component go through the same add() as nested ones.
TSynEditPrint &self(TSynEditPrint &p)
{
    return p;
}
PrintMargins &margins(TSynEditPrint &p)
{
    return p.Margins;
}
PrintFont &font(TSynEditPrint &p)
{
    return p.Font;
}
PrintBand &header(TSynEditPrint &p)
{
    return p.Header;
}
PrintBand &footer(TSynEditPrint &p)
{
    return p.Footer;
}
// A member pointer cannot name a field two levels down, so the band's font needs a path of its
// own.
PrintFont &headerFont(TSynEditPrint &p)
{
    return p.Header.DefaultFont;
}
PrintFont &footerFont(TSynEditPrint &p)
{
    return p.Footer.DefaultFont;
}

// The prefix comes without a trailing dot: "Font" gives "Font.Name", and "Header.DefaultFont"
// gives "Header.DefaultFont.Name".
void addFontFields(QList<Binding> &out, const QString &prefix, Path<PrintFont> path)
{
    add(out, prefix + QStringLiteral(".Name"), path, &PrintFont::Name);
    add(out, prefix + QStringLiteral(".Charset"), path, &PrintFont::Charset);
    add(out, prefix + QStringLiteral(".Color"), path, &PrintFont::Color);
    add(out, prefix + QStringLiteral(".Height"), path, &PrintFont::Height);
    add(out, prefix + QStringLiteral(".Pitch"), path, &PrintFont::Pitch);
    add(out, prefix + QStringLiteral(".PixelsPerInch"), path, &PrintFont::PixelsPerInch);
    add(out, prefix + QStringLiteral(".Style"), path, &PrintFont::Style);
}

// Both paths must lead to the same band, since fontPath supplies the DefaultFont fields and path
// the rest.
void addBand(QList<Binding> &out, const QString &prefix, Path<PrintBand> path,
             Path<PrintFont> fontPath)
{
    addFontFields(out, prefix + QStringLiteral(".DefaultFont"), fontPath);
    add(out, prefix + QStringLiteral(".FrameTypes"), path, &PrintBand::FrameTypes);
    add(out, prefix + QStringLiteral(".LineColor"), path, &PrintBand::LineColor);
    add(out, prefix + QStringLiteral(".ShadedColor"), path, &PrintBand::ShadedColor);
    add(out, prefix + QStringLiteral(".MirrorPosition"), path, &PrintBand::MirrorPosition);
    add(out, prefix + QStringLiteral(".RomanNumbers"), path, &PrintBand::RomanNumbers);
}

// The one list that write() and read() share: a property added here is both stored and restored.
// Its order is the order in the written stream.
const QList<Binding> &bindings()
{
    // Built on the first call and constant afterwards, which lets read() keep pointers to its
    // elements.
    static const QList<Binding> all = [] {
        QList<Binding> out;
        add(out, QStringLiteral("Copies"), &self, &TSynEditPrint::Copies);
        // One array works because these members are all double; MirrorMargins is a bool and is
        // added separately.
        const std::pair<const char *, double PrintMargins::*> sizes[]
            = {{"Left", &PrintMargins::Left},
               {"Right", &PrintMargins::Right},
               {"Top", &PrintMargins::Top},
               {"Bottom", &PrintMargins::Bottom},
               {"Header", &PrintMargins::Header},
               {"Footer", &PrintMargins::Footer},
               {"LeftHFTextIndent", &PrintMargins::LeftHFTextIndent},
               {"RightHFTextIndent", &PrintMargins::RightHFTextIndent},
               {"HFInternalMargin", &PrintMargins::HFInternalMargin},
               {"Gutter", &PrintMargins::Gutter}};
        for (const auto &[name, member] : sizes)
            add(out, QStringLiteral("Margins.") + QLatin1String(name), &margins, member);
        add(out, QStringLiteral("Margins.MirrorMargins"), &margins, &PrintMargins::MirrorMargins);
        addFontFields(out, QStringLiteral("Font"), &font);
        add(out, QStringLiteral("TabWidth"), &self, &TSynEditPrint::TabWidth);
        const std::pair<const char *, bool TSynEditPrint::*> options[]
            = {{"Colors", &TSynEditPrint::Colors},
               {"Highlight", &TSynEditPrint::Highlight},
               {"Wrap", &TSynEditPrint::Wrap},
               {"LineNumbers", &TSynEditPrint::LineNumbers},
               {"LineNumbersInMargin", &TSynEditPrint::LineNumbersInMargin},
               {"SelectedOnly", &TSynEditPrint::SelectedOnly}};
        for (const auto &[name, member] : options)
            add(out, QLatin1String(name), &self, member);
        add(out, QStringLiteral("LineOffset"), &self, &TSynEditPrint::LineOffset);
        add(out, QStringLiteral("Color"), &self, &TSynEditPrint::Color);
        addBand(out, QStringLiteral("Header"), &header, &headerFont);
        addBand(out, QStringLiteral("Footer"), &footer, &footerFont);
        return out;
    }();
    return all;
}

} // namespace

// Stores every bound property, whatever its value, under a fixed class and component name.
QByteArray write(const TSynEditPrint &print)
{
    StreamComponent c;
    c.className = QStringLiteral("TSynEditPrint");
    c.name = QStringLiteral("SynEditPrint1");
    auto &p = const_cast<TSynEditPrint &>(print); // get() only reads
    for (const Binding &b : bindings())
        c.properties.append({b.name, b.get(p)});
    return ComponentStream::write(c);
}

// Applies properties in stream order. Names without a binding are skipped, and bound properties
// absent from the stream keep their current value.
void read(const QByteArray &data, TSynEditPrint &print)
{
    const StreamComponent c = ComponentStream::read(data); // raises before anything changes
    QHash<QString, const Binding *> byName;
    for (const Binding &b : bindings())
        byName.insert(b.name, &b);
    for (const StreamProperty &property : c.properties) {
        // value() gives nullptr for a name that is not in the hash.
        if (const Binding *b = byName.value(property.name))
            b->set(print, property.value);
    }
}

namespace {
const QString kSection = QStringLiteral("SynEditPrint");
const QString kKey = QStringLiteral("Props");
} // namespace

// Hex turns the binary stream into text that fits in one settings entry.
void save(IniFile *ini, const TSynEditPrint &print)
{
    // Clears whatever else the section held, so Props is its only key afterwards.
    ini->eraseSection(kSection);
    ini->writeString(kSection, kKey, ComponentStream::toHex(write(print)));
}

// Empty decoded data is not passed to read(), so the component then keeps its properties.
void load(IniFile *ini, TSynEditPrint &print)
{
    const QByteArray data = ComponentStream::fromHex(ini->readString(kSection, kKey, QString()));
    if (!data.isEmpty())
        read(data, print);
}

} // namespace PrintPropertiesStream

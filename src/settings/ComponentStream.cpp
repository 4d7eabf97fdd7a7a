// Writing and reading the binary component stream.
#include "ComponentStream.h"

#include "AppError.h"
#include "CodePages.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

// Each of these makers sets the kind and the one field that goes with it and leaves the rest at
// their defaults. The defaulted comparison looks at all fields, so a stray value in an unused
// field would make equal values differ.
StreamValue StreamValue::fromInteger(qint64 v)
{
    StreamValue r;
    r.kind = Integer;
    r.integer = v;
    return r;
}

StreamValue StreamValue::fromBoolean(bool v)
{
    StreamValue r;
    r.kind = Boolean;
    r.boolean = v;
    return r;
}

StreamValue StreamValue::fromIdent(const QString &v)
{
    StreamValue r;
    r.kind = Ident;
    r.text = v;
    return r;
}

StreamValue StreamValue::fromString(const QString &v)
{
    StreamValue r;
    r.kind = String;
    r.text = v;
    return r;
}

StreamValue StreamValue::fromSet(const QStringList &v)
{
    StreamValue r;
    r.kind = Set;
    r.names = v;
    return r;
}

StreamValue StreamValue::fromList(const QList<StreamValue> &v)
{
    StreamValue r;
    r.kind = List;
    r.items = v;
    return r;
}

StreamValue StreamValue::fromBinary(const QByteArray &v)
{
    StreamValue r;
    r.kind = Binary;
    r.bytes = v;
    return r;
}

namespace ComponentStream {

namespace {

// Value type bytes of the stream.
enum ValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// The array also holds a closing zero byte, which is not part of the stream; this is why write()
// and read() give the length 4 themselves.
const char kSignature[] = "TPF0";
// Bounds the recursion in both directions. The outermost level is 0, so level 64 still passes and
// level 65 raises the error.
constexpr int kMaxDepth = 64;

QString readError()
{
    return QStringLiteral("保存されたエディタ設定を読み込めません");
}

// ---- Writing

class Writer
{
public:
    QByteArray out;

    void byte(uint8_t b) { out.append(char(b)); }
    // Writes the bytes in little-endian order whatever the machine's own order is; Reader::number
    // is the counterpart.
    template <typename T> void number(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian(v, buf);
        out.append(buf, sizeof(T));
    }
    // A name of at most 255 bytes (longer ones are cut: the layout has no room for them).
    void shortString(const QString &s)
    {
        // The conversion comes before the cut, so the limit counts Shift-JIS bytes and not
        // characters, and the size is sure to fit the single length byte.
        const QByteArray bytes = CodePages::unicodeToSjis(s).left(255);
        byte(uint8_t(bytes.size()));
        out.append(bytes);
    }
    void value(const StreamValue &v, int depth)
    {
        if (depth > kMaxDepth)
            throw AppError(readError());
        switch (v.kind) {
        case StreamValue::Null: byte(vaNull); break;
        case StreamValue::Integer:
            // The narrowest type that holds the number is chosen. For example 200 is too large for
            // vaInt8 and goes out as vaInt16, in the bytes 03 C8 00.
            if (v.integer >= -128 && v.integer <= 127) {
                byte(vaInt8);
                number<qint8>(qint8(v.integer));
            } else if (v.integer >= -32768 && v.integer <= 32767) {
                byte(vaInt16);
                number<qint16>(qint16(v.integer));
            } else if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
                byte(vaInt32);
                number<qint32>(qint32(v.integer));
            } else {
                byte(vaInt64);
                number<qint64>(v.integer);
            }
            break;
        case StreamValue::Boolean: byte(v.boolean ? vaTrue : vaFalse); break;
        case StreamValue::Ident:
            byte(vaIdent);
            shortString(v.text);
            break;
        case StreamValue::String: string(v.text); break;
        case StreamValue::Set:
            byte(vaSet);
            // An empty name would be written as a lone zero length byte, which is the very mark
            // that ends the set, and the names after it would be misread. So empty names are left
            // out.
            for (const QString &name : v.names)
                if (!name.isEmpty())
                    shortString(name);
            byte(0);
            break;
        case StreamValue::List:
            byte(vaList);
            for (const StreamValue &item : v.items)
                value(item, depth + 1);
            byte(vaNull);
            break;
        case StreamValue::Binary:
            byte(vaBinary);
            number<qint32>(qint32(v.bytes.size()));
            out.append(v.bytes);
            break;
        case StreamValue::Float:
            byte(vaDouble);
            number<double>(v.number);
            break;
        // StreamValue keeps nothing of a collection but its kind, so an empty one is written: the
        // type byte and then the null that ends the items.
        case StreamValue::Collection:
            byte(vaCollection);
            byte(vaNull);
            break;
        }
    }
    // Text that Shift-JIS holds goes as Shift-JIS bytes, other text as UTF-16.
    void string(const QString &s)
    {
        const QByteArray sjis = CodePages::unicodeToSjis(s);
        // Converting there and back shows whether Shift-JIS can hold the text. If a single
        // character comes back changed, the whole string goes as UTF-16 instead, so nothing is
        // lost.
        if (CodePages::sjisToDisplay(sjis) == s) {
            // Up to 255 bytes the length fits one byte; from 256 on the long form with a four-byte
            // length is needed.
            if (sjis.size() <= 255) {
                byte(vaString);
                byte(uint8_t(sjis.size()));
            } else {
                byte(vaLString);
                number<qint32>(qint32(sjis.size()));
            }
            out.append(sjis);
            return;
        }
        byte(vaWString);
        // The count is in UTF-16 units, not bytes; the reader doubles it to get the size.
        number<qint32>(qint32(s.size()));
        for (QChar c : s)
            number<quint16>(c.unicode());
    }
    // After the two names come two lists, the properties and then the children, each closed by a
    // null byte. A component with neither still ends in two nulls, and component() in the reader
    // relies on both.
    void component(const StreamComponent &c, int depth)
    {
        if (depth > kMaxDepth)
            throw AppError(readError());
        shortString(c.className);
        shortString(c.name);
        for (const StreamProperty &p : c.properties) {
            shortString(p.name);
            // Values count their depth from 0 again, apart from the depth of the component that
            // holds them; the reader does the same, so both sides accept the same nesting.
            value(p.value, 0);
        }
        byte(vaNull);
        for (const StreamComponent &child : c.children)
            component(child, depth + 1);
        byte(vaNull);
    }
};

// ---- Reading: every length is checked against what is left.

class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {}

    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype pos() const { return m_pos; }

    // All reading passes through here except peek(), which has its own check. The length is
    // compared with what is left rather than added to the position, so a huge length cannot
    // overflow. The pointer leads into the array itself and holds only as long as that array does.
    const char *take(qint64 n)
    {
        if (n < 0 || n > m_data.size() - m_pos)
            throw AppError(readError());
        const char *p = m_data.constData() + m_pos;
        m_pos += qsizetype(n);
        return p;
    }
    uint8_t byte() { return uint8_t(*take(1)); }
    uint8_t peek() const
    {
        if (atEnd())
            throw AppError(readError());
        return uint8_t(m_data[m_pos]);
    }
    template <typename T> T number() { return qFromLittleEndian<T>(take(sizeof(T))); }
    QString shortString()
    {
        const uint8_t n = byte();
        return CodePages::sjisToDisplay(QByteArrayView(take(n), n));
    }
    // Lengths are stored signed, so a negative one is refused here before a caller calculates with
    // it.
    qint64 length()
    {
        const qint32 n = number<qint32>();
        if (n < 0)
            throw AppError(readError());
        return n;
    }

    StreamValue value(int depth)
    {
        if (depth > kMaxDepth)
            throw AppError(readError());
        const uint8_t type = byte();
        switch (type) {
        case vaNull: return StreamValue();
        case vaInt8: return StreamValue::fromInteger(number<qint8>());
        case vaInt16: return StreamValue::fromInteger(number<qint16>());
        case vaInt32: return StreamValue::fromInteger(number<qint32>());
        case vaInt64: return StreamValue::fromInteger(number<qint64>());
        case vaFalse: return StreamValue::fromBoolean(false);
        case vaTrue: return StreamValue::fromBoolean(true);
        // The nil type has no kind of its own and becomes the identifier "nil"; writing the value
        // again gives vaIdent, not vaNil.
        case vaNil: return StreamValue::fromIdent(QStringLiteral("nil"));
        case vaIdent: return StreamValue::fromIdent(shortString());
        case vaString: return StreamValue::fromString(shortString());
        case vaLString: {
            const qint64 n = length();
            return StreamValue::fromString(CodePages::sjisToDisplay(QByteArrayView(take(n), n)));
        }
        case vaWString: {
            const qint64 n = length();
            // The doubling is done in 64 bits, so even the largest count cannot overflow, and
            // take() refuses a count beyond the data before the string is allocated.
            const char *p = take(n * 2);
            QString s(qsizetype(n), Qt::Uninitialized);
            for (qint64 i = 0; i < n; ++i)
                s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
            return StreamValue::fromString(s);
        }
        case vaUTF8String: {
            const qint64 n = length();
            return StreamValue::fromString(QString::fromUtf8(take(n), qsizetype(n)));
        }
        case vaSet: {
            QStringList names;
            // The zero byte that closes the set reads as an empty name. With data cut short the
            // loop ends by the error from shortString().
            for (;;) {
                const QString name = shortString();
                if (name.isEmpty())
                    break;
                names.append(name);
            }
            return StreamValue::fromSet(names);
        }
        case vaList: {
            QList<StreamValue> items;
            // A null type byte closes the list and is only looked at here; it is consumed after
            // the loop. At the end of the data peek() raises the error, so a missing null cannot
            // make this run on.
            while (peek() != vaNull)
                items.append(value(depth + 1));
            byte();
            return StreamValue::fromList(items);
        }
        case vaBinary: {
            const qint64 n = length();
            return StreamValue::fromBinary(QByteArray(take(n), qsizetype(n)));
        }
        case vaSingle: return floating(number<float>());
        case vaDouble:
        case vaDate: return floating(number<double>());
        // Currency is a 64-bit integer counting ten-thousandths: a stored 12345 gives 1.2345.
        case vaCurrency: return floating(double(number<qint64>()) / 10000.0);
        case vaExtended: return floating(extended());
        case vaCollection: {
            // Items: an optional order value, then a list of properties; a null ends them.
            while (peek() != vaNull) {
                // The items are parsed only to find where the collection ends, and what they hold
                // is discarded. The order value is recognized by its integer type byte, as
                // anything else at this place must be the start of the property list.
                const uint8_t t = peek();
                if (t == vaInt8 || t == vaInt16 || t == vaInt32)
                    value(depth + 1);
                if (byte() != vaList)
                    throw AppError(readError());
                while (peek() != vaNull) {
                    shortString();
                    value(depth + 1);
                }
                byte();
            }
            byte();
            StreamValue v;
            v.kind = StreamValue::Collection;
            return v;
        }
        default: throw AppError(readError());
        }
    }

    StreamComponent component(int depth)
    {
        if (depth > kMaxDepth)
            throw AppError(readError());
        StreamComponent c;
        // A prefix byte Fx carries filer flags; with the child-position flag an index follows.
        if ((peek() & 0xF0) == 0xF0) {
            const uint8_t flags = byte() & 0x0F;
            if (flags & 0x02) {
                // The index is read to get past its bytes and is not kept, nor are the flags, so
                // write() does not give them back.
                const StreamValue index = value(depth + 1);
                if (index.kind != StreamValue::Integer)
                    throw AppError(readError());
            }
        }
        c.className = shortString();
        c.name = shortString();
        while (peek() != vaNull) {
            StreamProperty p;
            p.name = shortString();
            if (p.name.isEmpty())
                throw AppError(readError());
            // The value starts at depth 0 as in Writer::component, which keeps the two limits
            // alike.
            p.value = value(0);
            c.properties.append(p);
        }
        byte();
        while (peek() != vaNull)
            c.children.append(component(depth + 1));
        byte();
        return c;
    }

private:
    static StreamValue floating(double d)
    {
        StreamValue v;
        v.kind = StreamValue::Float;
        v.number = d;
        return v;
    }
    // The 80-bit extended format: 64-bit mantissa with explicit integer bit, 15-bit exponent.
    double extended()
    {
        const char *p = take(10);
        const quint64 mantissa = qFromLittleEndian<quint64>(p);
        const quint16 signExp = qFromLittleEndian<quint16>(p + 8);
        const int exponent = signExp & 0x7FFF;
        // Zero has no integer bit set and is answered directly; a negative zero comes out as plain
        // 0.0.
        if (exponent == 0 && mantissa == 0)
            return 0.0;
        const double m = double(mantissa) / 9223372036854775808.0; // 2^63
        // The division puts the integer bit at 1, and the exponent is stored with 16383 added. For
        // example mantissa 0xA000000000000000 with signExp 0xC000 gives m = 1.25 and exponent
        // 16384, so d = 2.5 and the result is -2.5.
        const double d = std::ldexp(m, exponent - 16383);
        return (signExp & 0x8000) ? -d : d;
    }

    // Held by reference, so the array must outlive the reader; a temporary passed to the
    // constructor would leave this dangling.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray write(const StreamComponent &Component)
{
    Writer w;
    w.out.append(kSignature, 4);
    w.component(Component, 0);
    return w.out;
}

StreamComponent read(const QByteArray &Data)
{
    // The size is tested first, as memcmp would otherwise read past the end of a shorter array.
    if (Data.size() < 4 || std::memcmp(Data.constData(), kSignature, 4) != 0)
        throw AppError(readError());
    const QByteArray body = Data.mid(4);
    Reader r(body);
    StreamComponent c = r.component(0);
    // The component must use up the data exactly; bytes left over mean that this is not a stream
    // of one component.
    if (!r.atEnd())
        throw AppError(readError());
    return c;
}

QString toHex(const QByteArray &Data)
{
    return QString::fromLatin1(Data.toHex().toUpper());
}

QByteArray fromHex(const QString &Text)
{
    auto isHex = [](char16_t c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    qsizetype n = 0;
    // The digits are counted here because QByteArray::fromHex skips characters that are not digits
    // and would carry on behind them instead of stopping.
    while (n < Text.size() && isHex(Text.at(n).unicode()))
        ++n;
    // Makes the count even: from "54504" five digits are found, four are used, and the result is
    // the two bytes 54 50.
    n -= n % 2;
    return QByteArray::fromHex(Text.left(n).toLatin1());
}

} // namespace ComponentStream

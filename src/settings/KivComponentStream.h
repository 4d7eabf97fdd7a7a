// The form library's binary component stream: the signature "TPF0", a component's class name and
// name, its properties as names with typed values, and its child components. Stored editor
// properties are kept in this layout, as upper-case hexadecimal text.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One typed value of the stream.
struct TStreamValue
{
    enum Kind { Null, Integer, Boolean, Ident, String, Set, List, Binary, Float, Collection };

    Kind kind = Null;
    qint64 integer = 0;
    bool boolean = false;
    double number = 0;
    QString text;       // Ident, String
    QStringList names;  // Set
    QList<TStreamValue> items; // List
    QByteArray bytes;   // Binary

    static TStreamValue fromInteger(qint64 v);
    static TStreamValue fromBoolean(bool v);
    static TStreamValue fromIdent(const QString &v);
    static TStreamValue fromString(const QString &v);
    static TStreamValue fromSet(const QStringList &v);
    static TStreamValue fromList(const QList<TStreamValue> &v);
    static TStreamValue fromBinary(const QByteArray &v);

    bool operator==(const TStreamValue &) const = default;
};

struct TStreamProperty
{
    QString name; // sub-object properties are dotted: "Font.Name"
    TStreamValue value;
    bool operator==(const TStreamProperty &) const = default;
};

struct TStreamComponent
{
    QString className;
    QString name;
    QList<TStreamProperty> properties;
    QList<TStreamComponent> children;
    bool operator==(const TStreamComponent &) const = default;
};

namespace KivComponentStream {

// The stream of one component, signature first.
QByteArray Write(const TStreamComponent &Component);
// Reads a stream that Write or the form library wrote. Raises EKivError when the bytes are not
// such a stream (wrong signature, cut short, unknown value type, bytes after the end).
TStreamComponent Read(const QByteArray &Data);

// Two upper-case hexadecimal digits per byte, no separators.
QString ToHex(const QByteArray &Data);
// Two digits (either case) per byte; stops at the first character that is not a hexadecimal
// digit, and drops a last digit that has no partner.
QByteArray FromHex(const QString &Text);

} // namespace KivComponentStream

// The form library's binary component stream: the signature "TPF0", a component's class name and
// name, its properties as names with typed values, and its child components. Stored editor
// properties are kept in this layout, as upper-case hexadecimal text.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One typed value of the stream.
struct StreamValue
{
    enum class Kind { Null, Integer, Boolean, Ident, String, Set, List, Binary, Float, Collection };
    using enum Kind;

    Kind kind = Null;
    qint64 integer = 0;
    bool boolean = false;
    double number = 0;
    QString text;             // Ident, String
    QStringList names;        // Set
    QList<StreamValue> items; // List
    QByteArray bytes;         // Binary

    static StreamValue fromInteger(qint64 v);
    static StreamValue fromBoolean(bool v);
    static StreamValue fromIdent(const QString &v);
    static StreamValue fromString(const QString &v);
    static StreamValue fromSet(const QStringList &v);
    static StreamValue fromList(const QList<StreamValue> &v);
    static StreamValue fromBinary(const QByteArray &v);

    bool operator==(const StreamValue &) const = default;
};

struct StreamProperty
{
    QString name; // sub-object properties are dotted: "Font.Name"
    StreamValue value;
    bool operator==(const StreamProperty &) const = default;
};

struct StreamComponent
{
    QString className;
    QString name;
    QList<StreamProperty> properties;
    QList<StreamComponent> children;
    bool operator==(const StreamComponent &) const = default;
};

namespace ComponentStream {

// The stream of one component, signature first.
QByteArray write(const StreamComponent &Component);
// Reads a stream that write() or the form library wrote. Raises AppError when the bytes are not
// such a stream (wrong signature, cut short, unknown value type, bytes after the end).
StreamComponent read(const QByteArray &Data);

// Two upper-case hexadecimal digits per byte, no separators.
QString toHex(const QByteArray &Data);
// Two digits (either case) per byte; stops at the first character that is not a hexadecimal
// digit, and drops a last digit that has no partner.
QByteArray fromHex(const QString &Text);

} // namespace ComponentStream

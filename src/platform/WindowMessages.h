// Numbers of the messages exchanged between windows, threads and instances.
#pragma once

#include <QEvent>
#include <QString>

namespace WindowMessages {
inline constexpr int WM_USER = 0x0400;

inline constexpr int WM_SEARCH_DONE = WM_USER + 20;
inline constexpr int WM_FREESHEET = WM_USER + 42;
inline constexpr int WM_HLEDIT_CLOSE = WM_USER + 100;
inline constexpr int WM_HLEDIT_SELECT = WM_USER + 101;
inline constexpr int WM_HLEDIT_RELOAD = WM_USER + 102;
inline constexpr int WM_HLEDIT_CLEAR = WM_USER + 103;

// Data kinds of the copy-data messages.
inline constexpr int CD_FILE_FOUND = 1034;
inline constexpr int CD_LINE_MATCH = 1035;
inline constexpr int HandOverTag = 1100;
// The hand-over of this program's own starts: each name in UTF-8 with its length and the line
// to open it at (see HandOver.h), so that any name arrives as it was given.
inline constexpr int HandOverFilesTag = 1101;

// Custom event types carrying a message number: QEvent::User + the number.
inline QEvent::Type eventType(int message)
{
    return QEvent::Type(QEvent::User + message);
}
} // namespace WindowMessages

// A message that carries a name (WM_HLEDIT_SELECT's attribute name), sent synchronously with
// QCoreApplication::sendEvent.
class NameMessage : public QEvent
{
public:
    NameMessage(int message, QString name)
        : QEvent(WindowMessages::eventType(message))
        , Name(std::move(name))
    {}
    const QString Name;
};

// Text comparison of the control library: Shift-JIS byte order with ASCII letters compared
// without regard to case (Japanese text then sorts in JIS order, as users of Shift-JIS expect).
#pragma once

#include <QByteArray>
#include <QString>

// The key that orders `text`: its Shift-JIS bytes with ASCII letters upper-cased. Keys compare
// with KivCompareKeys; computing them once per item keeps sorting cheap.
QByteArray KivSortKey(QStringView text);
// The same key for text already in Shift-JIS.
QByteArray KivSortKeyOfSjis(QByteArray sjis);
// <0, 0 or >0, comparing the bytes as unsigned values.
int KivCompareKeys(const QByteArray &a, const QByteArray &b);
// Both steps at once.
int KivCompareText(QStringView a, QStringView b);

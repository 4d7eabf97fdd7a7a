// Text comparison of the control library.
#include "KivCompareText.h"

#include "CodePages.h"

#include <cstring>

QByteArray KivSortKey(QStringView text)
{
    return KivSortKeyOfSjis(CodePages::displayToSjis(text));
}

QByteArray KivSortKeyOfSjis(QByteArray key)
{
    // Only single bytes are folded: trail bytes of double-byte characters may fall in a-z.
    for (qsizetype i = 0; i < key.size(); ++i) {
        const auto b = uint8_t(key[i]);
        if (CodePages::isSjisLeadByte(b) && i + 1 < key.size())
            ++i;
        else if (b >= 'a' && b <= 'z')
            key[i] = char(b - 'a' + 'A');
    }
    return key;
}

int KivCompareKeys(const QByteArray &a, const QByteArray &b)
{
    const qsizetype common = qMin(a.size(), b.size());
    const int c = common ? std::memcmp(a.constData(), b.constData(), size_t(common)) : 0;
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int KivCompareText(QStringView a, QStringView b)
{
    return KivCompareKeys(KivSortKey(a), KivSortKey(b));
}

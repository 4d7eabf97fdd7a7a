// Line numbers as the result lists show them.
#include "FormatLineNumber.h"

#include <QLocale>

namespace {
// Setter and reader share this one value through the reference; it has no lock.
std::optional<QString> &separatorOverride()
{
    static std::optional<QString> value;
    return value;
}
} // namespace

QString LineNumberSeparator()
{
    if (separatorOverride())
        return *separatorOverride();
    const QString separator = QLocale::system().groupSeparator();
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}

void SetLineNumberSeparator(std::optional<QString> separator)
{
    separatorOverride() = std::move(separator);
}

// 0 yields only padding.
QString FormatLineNumber(int n, int width)
{
    QString text;
    if (n != 0) {
        // Widened first, because the most negative int has no positive counterpart in int.
        const QString digits = QString::number(qAbs(qint64(n)));
        const QString separator = LineNumberSeparator();
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // Groups are counted from the right: 1234567 has 7 digits, so separators go before i =
            // 1 and i = 4, giving 1,234,567.
            if (i > 0 && (digits.size() - i) % 3 == 0)
                text += separator;
            text += digits[i];
        }
        if (n < 0)
            text.prepend(QLatin1Char('-'));
    }
    // Sign and separators count towards the width; longer text is not cut.
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char(' ')));
    return text;
}

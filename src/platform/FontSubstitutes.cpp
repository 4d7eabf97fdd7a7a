// Font substitutions for the Windows font names used in settings.
#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace FontSubstitutes {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const struct
    {
        const char *name;
        const char *substitute;
    } table[] = {
        {"ＭＳ ゴシック", "IPAGothic"},     {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},  {"MS PGothic", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},         {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},      {"MS PMincho", "IPAPMincho"},
        {"ＭＳ ＵＩ Gothic", "IPAPGothic"}, {"MS UI Gothic", "IPAPGothic"},
    };
    for (const auto &entry : table)
        QFont::insertSubstitution(QString::fromUtf8(entry.name),
                                  QString::fromUtf8(entry.substitute));
}

} // namespace FontSubstitutes

#include "IconvText.h"

#include <iconv.h>

std::string iconvFromUtf8(const char *to, std::string_view utf8)
{
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == iconv_t(-1))
        return {};
    // Room for four bytes a byte and more: UTF-32 with a mark, or ISO-2022 escapes.
    std::string out(utf8.size() * 8 + 16, '\0');
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char *o = out.data();
    const bool whole = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1)
                       && iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!whole || inLeft)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Writes generated Japanese text of a given size in each readable encoding, for the encodings
// benchmarks: bench_gen_japanese_inputs DIR [MEGABYTES]
#include "CodePages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <iconv.h>
#include <random>
#include <string>

namespace {

// Sentences built from everyday words: kanji compounds, kana, katakana loan words, ASCII and
// numbers, as in ordinary Japanese documents. Every character is in JIS X 0208 so that
// ISO-2022-JP can carry the same text.
QString generateLine(std::mt19937 &rng)
{
    static const QStringList nouns
        = {QStringLiteral("日本語"), QStringLiteral("文章"),   QStringLiteral("会議"),
           QStringLiteral("資料"),   QStringLiteral("東京"),   QStringLiteral("大阪"),
           QStringLiteral("天気"),   QStringLiteral("予定"),   QStringLiteral("電車"),
           QStringLiteral("経済"),   QStringLiteral("技術"),   QStringLiteral("開発"),
           QStringLiteral("問題"),   QStringLiteral("結果"),   QStringLiteral("報告書"),
           QStringLiteral("自動車"), QStringLiteral("図書館"), QStringLiteral("研究所"),
           QStringLiteral("新聞"),   QStringLiteral("写真")};
    static const QStringList katakana
        = {QStringLiteral("コンピュータ"), QStringLiteral("ファイル"), QStringLiteral("データ"),
           QStringLiteral("プログラム"),   QStringLiteral("システム"), QStringLiteral("メール"),
           QStringLiteral("テキスト"),     QStringLiteral("エディタ")};
    static const QStringList particles = {
        QStringLiteral("は"), QStringLiteral("が"), QStringLiteral("を"), QStringLiteral("に"),
        QStringLiteral("の"), QStringLiteral("と"), QStringLiteral("で"), QStringLiteral("から")};
    static const QStringList verbs
        = {QStringLiteral("読みました"),       QStringLiteral("書きます"),
           QStringLiteral("確認してください"), QStringLiteral("送りました"),
           QStringLiteral("始まります"),       QStringLiteral("あります"),
           QStringLiteral("見つかりません"),   QStringLiteral("変更しました")};
    static const QStringList ascii = {QStringLiteral("Windows"),
                                      QStringLiteral("ID"),
                                      QStringLiteral("OK"),
                                      QStringLiteral("version 2.1"),
                                      QStringLiteral("http://example.jp/"),
                                      QStringLiteral("2024年"),
                                      QStringLiteral("10:30")};
    // Both bounds of the distribution are inclusive, hence size minus one; the list must not be
    // empty. The generator is held by reference, so each pick moves on the one sequence that
    // shapes the whole text.
    auto pick = [&rng](const QStringList &list) {
        return list[int(std::uniform_int_distribution<int>(0, int(list.size()) - 1)(rng))];
    };
    QString line;
    const int sentences = std::uniform_int_distribution<int>(1, 3)(rng);
    for (int s = 0; s < sentences; ++s) {
        // Kinds 0 to 2 each put one extra clause before the verb. Kind 3 matches none of the tests
        // below and leaves the short form, such as 会議は始まります。
        const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
        line += pick(nouns) + pick(particles);
        if (kind == 0)
            line += pick(katakana) + pick(particles);
        if (kind == 1)
            line += QStringLiteral("「") + pick(ascii) + QStringLiteral("」") + pick(particles);
        if (kind == 2)
            line += pick(nouns) + QStringLiteral("、") + pick(nouns) + pick(particles);
        line += pick(verbs) + QStringLiteral("。");
    }
    return line;
}

// The descriptor is reused for batch after batch, so the shift state it is left in matters to the
// next call. A failed conversion is reported on stderr, and the bytes converted up to that point
// are still returned.
std::string iconvFromUtf8(iconv_t cd, const QString &text)
{
    const QByteArray in = text.toUtf8();
    // Sized for the worst case in ISO-2022-JP, where escape sequences surround short runs. "あA" is
    // 4 bytes in UTF-8 and gets 28 here; it needs 9: a 3-byte escape, 2 bytes for the kana, a
    // 3-byte escape back and the letter. The extra 16 leave room for the closing escape.
    std::string out(size_t(in.size()) * 3 + 16, '\0');
    char *inp = const_cast<char *>(in.constData());
    char *outp = out.data();
    size_t inLeft = size_t(in.size()), outLeft = out.size();
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
        std::fprintf(stderr, "iconv failed\n");
    // Back to ASCII at the end of each batch so that batches join cleanly.
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    // iconv lowers outLeft by what it writes, the closing escape included, so the difference is
    // the length really used.
    out.resize(out.size() - outLeft);
    return out;
}

// Writes each UTF-16 unit as hexadecimal without leading zeros, the first digit moved to the
// letters G to V so that it marks where a character starts. 日 (U+65E5) becomes M5E5 and "A"
// (U+0041) becomes K1. One unit per character is enough because the generated text stays within
// the Basic Multilingual Plane.
std::string utf5Of(const QString &text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (QChar c : text) {
        const uint16_t u = c.unicode();
        int shift = 12;
        // Stopping at shift 0 keeps one digit even for a zero unit.
        while (shift > 0 && ((u >> shift) & 0xF) == 0)
            shift -= 4;
        out += char('G' + ((u >> shift) & 0xF));
        for (shift -= 4; shift >= 0; shift -= 4)
            out += digits[(u >> shift) & 0xF];
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [MEGABYTES]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Megabytes are decimal: the default gives 100,000,000 bytes. An argument that is not a number
    // counts as 0, which creates the files but leaves them empty.
    const qint64 target = (argc > 2 ? std::atoll(argv[2]) : 100) * 1000 * 1000;
    QDir().mkpath(dir);

    iconv_t toEuc = iconv_open("EUC-JP", "UTF-8");
    iconv_t toJis = iconv_open("ISO-2022-JP", "UTF-8");
    struct Output
    {
        const char *name;
        std::function<std::string(const QString &)> encode;
        QFile file;
        qint64 written = 0;
    };
    // Two encoders capture the iconv descriptors by reference, so these must stay open until the
    // last batch is written.
    Output outputs[] = {
        {"sjis.txt",
         [](const QString &t) { return CodePages::unicodeToSjis(t).toStdString(); },
         {}},
        {"eucjp.txt", [&](const QString &t) { return iconvFromUtf8(toEuc, t); }, {}},
        {"iso2022jp.txt", [&](const QString &t) { return iconvFromUtf8(toJis, t); }, {}},
        {"utf5.txt", [](const QString &t) { return utf5Of(t); }, {}},
        {"utf8.txt", [](const QString &t) { return t.toStdString(); }, {}},
        {"utf16le.txt",
         [](const QString &t) {
             // Copies the units as they lie in memory, two bytes each and with no byte order mark;
             // this is little-endian on a little-endian host.
             return std::string(reinterpret_cast<const char *>(t.utf16()), size_t(t.size()) * 2);
         },
         {}},
    };
    for (Output &o : outputs) {
        o.file.setFileName(dir + QLatin1Char('/') + QLatin1String(o.name));
        if (!o.file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(o.file.fileName()));
            return 1;
        }
    }
    // The fixed seed makes repeated runs of the same build produce the same text.
    std::mt19937 rng(2024);
    bool more = true;
    // Every unfinished file gets the same batch, so all files start with the same text. Each stops
    // at its own size: Japanese takes three bytes a character in UTF-8 but two in Shift_JIS, so
    // utf8.txt is full after fewer batches. Only whole batches are written, so a file can pass the
    // target by part of one.
    while (more) {
        QString batch;
        for (int i = 0; i < 2000; ++i)
            batch += generateLine(rng) + QStringLiteral("\r\n");
        more = false;
        for (Output &o : outputs) {
            if (o.written >= target)
                continue;
            const std::string bytes = o.encode(batch);
            o.file.write(bytes.data(), qint64(bytes.size()));
            o.written += qint64(bytes.size());
            // Tested after the write, so the loop ends once no file is short of the target.
            more = more || o.written < target;
        }
    }
    for (Output &o : outputs)
        std::printf("%s %lld bytes\n", o.name, static_cast<long long>(o.written));
    iconv_close(toEuc);
    iconv_close(toJis);
    return 0;
}

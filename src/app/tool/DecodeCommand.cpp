// mivo-tool decode [--no-auto] [--charset ID] FILE: loads the file into an editing control as the
// editor would and writes to standard output the bytes that saving it would write. Where the
// document would hold the file in its own charset, or as Shift-JIS text from a decoder, the file
// is decoded straight to the output instead (the same bytes, without the control holding them).
#include "AppError.h"
#include "KeptStream.h"
#include "KivCharSetList.h"
#include "KivEncoderJudgment.h"
#include "KivTextDecorder.h"
#include "StderrPrompts.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "ToolCommand.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char *kUsage = "decode [--no-auto] [--charset ID] FILE";

int usage()
{
    return showUsage(kUsage);
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Documents that do not keep their encoding hold Shift-JIS lines, and saving one read through a
// decoder writes those lines joined by a new document's break. That is streamed here straight
// from the decoder, a block at a time, without a control holding the whole text. Returns
// nothing when the file needs the control's own path (read as Shift-JIS, or no decoder).
std::optional<int> decodeStreamed(const QString &name, bool autoDecode)
{
    QFile file(name);
    if (!autoDecode || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    int16_t lineBreak = 2, confidence = 0;
    const int32_t id = TKivEncoderJudgment::Judge(file, lineBreak, confidence);
    if (id == 932)
        return std::nullopt;
    const TCharSetList rows;
    const TCharSetItem *row = rows.FindById(id);
    std::unique_ptr<TKivDecorderBase> decoder = row ? row->CreateDecoder(QString()) : nullptr;
    if (!decoder || !file.seek(0))
        return std::nullopt;
    constexpr size_t kRoom = 1 << 20;
    std::unique_ptr<char[]> block(new char[kRoom]);
    std::string joined;
    joined.reserve(2 * kRoom);
    SjisLineJoiner joiner("\r\n");
    try {
        decoder->beginStream(file);
        for (bool more = true; more;) {
            char *out = block.get();
            more = decoder->decodeSjisBlock(out, kRoom);
            joined.clear();
            joiner.feed(block.get(), size_t(out - block.get()), joined);
            if (!writeAll(fileno(stdout), joined.data(), joined.size())) {
                std::fprintf(stderr, "mivo-tool: cannot write to standard output\n");
                return 1;
            }
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Documents that keep their encoding hold the file in its own charset, and saving one unedited
// writes it back through the same charset: streamed here a block at a time. Returns nothing when
// no codec reads the file's charset (the control's path says so).
std::optional<int> decodeKept(const QString &name, bool autoDecode, std::optional<int32_t> charset)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    int32_t id = 932;
    if (charset) {
        id = *charset;
    } else if (autoDecode) {
        int16_t lineBreak = 2, confidence = 0;
        id = TKivEncoderJudgment::Judge(file, lineBreak, confidence);
    }
    if (!KeptStream::available(id))
        return std::nullopt;
    try {
        KeptStream::write(id, file, [](const char *data, size_t size) {
            if (!writeAll(fileno(stdout), data, size))
                throw AppError(QStringLiteral("cannot write to standard output"));
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

int runDecode(const QStringList &arguments)
{
    bool autoDecode = true;
    std::optional<int32_t> charset;
    QString name;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--no-auto")) {
            autoDecode = false;
        } else if (a == QLatin1String("--charset") || a.startsWith(QLatin1String("--charset="))) {
            QString value;
            if (a.contains(QLatin1Char('=')))
                value = a.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            bool ok = false;
            charset = value.toInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "mivo-tool: not a charset id: '%s'\n", qPrintable(value));
                return usage();
            }
        } else if (a.startsWith(QLatin1String("--")) || !name.isEmpty()) {
            return usage();
        } else {
            name = a;
        }
    }
    if (name.isEmpty())
        return usage();

    {
        QFile probe;
        if (!openInputFile(name, probe))
            return 1;
    }

    StderrPrompts prompts(true);

    // The control's line index grows a step at a time to millions of entries: let the heap
    // grow in large steps and keep what it has, rather than map fresh pages for every step.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    applyEditorSettings();
    if (TSynEditStringJPList::keepFileEncoding()) {
        if (const std::optional<int> status = decodeKept(name, autoDecode, charset))
            return *status;
    } else if (!charset) {
        if (const std::optional<int> status = decodeStreamed(name, autoDecode))
            return *status;
    }
    TSynEdit editor;
    editor.SetAutoDecode(autoDecode);
    // Nothing is shown: the text needs no style bytes.
    editor.Lines()->UseDocumentWithoutStyles();
    try {
        if (charset)
            editor.ReloadWithCharset(*charset, name);
        else
            editor.LoadFromFile(name);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    if (prompts.shown)
        return 2; // the file's charset cannot be read

    QFile out;
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        std::fprintf(stderr, "mivo-tool: cannot write to standard output\n");
        return 1;
    }
    try {
        editor.Lines()->SaveToStream(out);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

const ToolCommandRegistration reg({"decode", kUsage, &runDecode});

} // namespace

// mivo-tool decode without the editing control: the file decoded a block at a time, in the
// Shift-JIS lines a document that does not keep its encoding holds, or through its own charset.
#include "DecodeStreams.h"

#include "AppError.h"
#include "KeptStream.h"
#include "KivCharSetList.h"
#include "KivEncoderJudgment.h"
#include "KivTextDecorder.h"
#include "TSynEditStringJPList.h"
#include "ToolCommand.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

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

} // namespace

bool parseDecodeArguments(const QStringList &Arguments, DecodeArguments &Out)
{
    Out = DecodeArguments();
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString &a = Arguments[i];
        if (a == QLatin1String("--no-auto")) {
            Out.autoDecode = false;
        } else if (a == QLatin1String("--charset") || a.startsWith(QLatin1String("--charset="))) {
            QString value;
            if (a.contains(QLatin1Char('=')))
                value = a.section(QLatin1Char('='), 1);
            else if (i + 1 < Arguments.size())
                value = Arguments[++i];
            bool ok = false;
            Out.charset = value.toInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "mivo-tool: not a charset id: '%s'\n", qPrintable(value));
                return false;
            }
        } else if (a.startsWith(QLatin1String("--")) || !Out.name.isEmpty()) {
            return false;
        } else {
            Out.name = a;
        }
    }
    return !Out.name.isEmpty();
}

std::optional<int> decodeWithoutControl(const DecodeArguments &Arguments)
{
    if (TSynEditStringJPList::keepFileEncoding())
        return decodeKept(Arguments.name, Arguments.autoDecode, Arguments.charset);
    if (!Arguments.charset)
        return decodeStreamed(Arguments.name, Arguments.autoDecode);
    return std::nullopt;
}

#ifdef MIVO_TOOL_FORWARD
namespace {

// The light build: decode runs here when it needs no control, and anything else (the control's
// path, wrong arguments, a file that cannot be opened) is the full build's, which says so.
int runDecodeHere(const QStringList &arguments)
{
    DecodeArguments parsed;
    if (!parseDecodeArguments(arguments, parsed))
        handToFullTool();
    {
        const QFileInfo info(parsed.name);
        QFile probe(parsed.name);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
            handToFullTool();
    }
    applyEditorSettings();
    if (const std::optional<int> status = decodeWithoutControl(parsed))
        return *status;
    handToFullTool();
}

const ToolCommandRegistration reg({"decode", "decode [--no-auto] [--charset ID] FILE",
                                   &runDecodeHere, false});

} // namespace
#endif

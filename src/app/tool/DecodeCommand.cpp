// mivo-tool decode [--no-auto] [--charset ID] FILE: loads the file into an editing control as the
// editor would and writes to standard output the bytes that saving it would write. Where the
// document would hold the file in its own charset, or as Shift-JIS text from a decoder, the file
// is decoded straight to the output instead (DecodeStreams: the same bytes, without the control
// holding them).
#include "AppError.h"
#include "DecodeStreams.h"
#include "StderrPrompts.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "ToolCommand.h"

#include <QFile>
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

int runDecode(const QStringList &arguments)
{
    DecodeArguments parsed;
    if (!parseDecodeArguments(arguments, parsed))
        return usage();
    const QString &name = parsed.name;
    const bool autoDecode = parsed.autoDecode;
    const std::optional<int32_t> charset = parsed.charset;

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
    if (const std::optional<int> status = decodeWithoutControl(parsed))
        return *status;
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

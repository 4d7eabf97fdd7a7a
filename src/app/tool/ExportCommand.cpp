// mivo-tool export (--html|--rtf|--tex) FILE OUT: loads the file as the editor would (detection
// and highlighters from the settings folder) and writes OUT through the editor's exporter.
#include "AppError.h"
#include "SyntaxExporter.h"
#include "TSynEdit.h"
#include "ToolCommand.h"

#include <QFile>
#include <QObject>
#include <cstdio>
#include <optional>

namespace {

constexpr const char *kUsage = "export (--html|--rtf|--tex) FILE OUT";

int runExport(const QStringList &arguments)
{
    std::optional<ExportFormat> format;
    QStringList names;
    for (const QString &a : arguments) {
        if (a == QLatin1String("--html"))
            format = ExportFormat::Html;
        else if (a == QLatin1String("--rtf"))
            format = ExportFormat::Rtf;
        else if (a == QLatin1String("--tex"))
            format = ExportFormat::Tex;
        else if (a.startsWith(QLatin1String("--")))
            return showUsage(kUsage);
        else
            names.append(a);
    }
    if (!format || names.size() != 2)
        return showUsage(kUsage);
    QObject owner;
    TSynEdit editor;
    try {
        loadAsEditor(names[0], editor, &owner);
        SyntaxExporter::exportToFile(&editor, *format,
                                     QStringLiteral("Source file exported to file"), names[1]);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

const ToolCommandRegistration reg({"export", kUsage, &runExport});

} // namespace

// mivo-tool detect FILE: prints the charset id that detection gives for a file, and its short name.
#include "AppError.h"
#include "KivCharSetList.h"
#include "KivEncoderJudgment.h"
#include "ToolCommand.h"

#include <QFile>
#include <cstdio>

namespace {

// Takes exactly one file name, has TKivEncoderJudgment judge the opened file, and prints the
// resulting id on one line. The status is 2 for wrong arguments, 1 when opening, judging or
// writing fails, and 0 otherwise.
int runDetect(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: mivo-tool detect FILE\n");
        return 2;
    }
    const QString &name = arguments[0];
    QFile file;
    if (!openInputFile(name, file))
        return 1;
    try {
        // Applied before Judge so that detection runs under the user's settings.
        applyDetectionSettings();
        int16_t lineBreak = 2, confidence = 0;
        const int32_t id = TKivEncoderJudgment::Judge(file, lineBreak, confidence);
        const TCharSetList rows;
        const TCharSetItem *row = rows.FindById(id);
        const QString shortName = row ? row->ShortName : QString();
        // An id with no registry row, or a row without a short name, prints as the bare number
        // with no trailing space.
        const QByteArray line = QByteArray::number(id)
                                + (shortName.isEmpty() ? QByteArray() : " " + shortName.toUtf8())
                                + "\n";
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        // Output is buffered, so a failed write may only show at the flush.
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
}

// The final false is the graphical flag: main then creates a plain QCoreApplication.
const ToolCommandRegistration reg({"detect", "detect FILE", &runDetect, false});

} // namespace

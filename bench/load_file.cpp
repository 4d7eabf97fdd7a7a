// Loads one file into the editing control (detection on) and ends: the whole-process load that
// the encodings benchmarks time and measure against another editor.
#include "AppError.h"
#include "TSynEdit.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    TSynEdit editor;
    editor.SetAutoDecode(true);
    try {
        editor.LoadFromFile(QString::fromLocal8Bit(argv[1]));
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s %lld bytes in the control\n", qPrintable(editor.DecoderName()),
                static_cast<long long>(editor.rawLength()));
    return 0;
}

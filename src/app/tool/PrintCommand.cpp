// mivo-tool print [--pdf OUT] FILE: loads the file as the editor would and prints it with the
// stored print defaults and header/footer items, to OUT as PDF or to the default printer.
#include "AppError.h"
#include "AppPaths.h"
#include "IniFile.h"
#include "KivTEPrintSetting.h"
#include "PrintPropertiesStream.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"
#include "ToolCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>

namespace {

constexpr const char *kUsage = "print [--pdf OUT] FILE";

int runPrint(const QStringList &arguments)
{
    QString pdf;
    QStringList names;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--pdf") && i + 1 < arguments.size())
            pdf = arguments[++i];
        else if (a.startsWith(QLatin1String("--")))
            return showUsage(kUsage);
        else
            names.append(a);
    }
    if (names.size() != 1)
        return showUsage(kUsage);
    QObject owner;
    TSynEdit editor;
    TSynEditPrint print;
    try {
        // Read only: the tool never writes the settings file, so the built-in items that the
        // editor would store at its first start are used here without being written.
        IniFile ini(AppPaths::settingsFile());
        PrintPropertiesStream::load(&ini, print);
        TPrintSetting items;
        items.Read(&ini);
        if (items.HeaderCount() == 0 && items.FooterCount() == 0)
            items.CreateBuiltInItems();
        print.takeItems(items);

        loadAsEditor(names[0], editor, &owner);
        print.takeDocument(&editor, QFileInfo(names[0]).fileName());
        if (!pdf.isEmpty()) {
            print.printToPdf(
                pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            return 0;
        }
        if (QPrinterInfo::defaultPrinter().isNull())
            throw AppError(QStringLiteral("プリンターがインストールされていません"));
        QPrinter printer(QPrinter::HighResolution);
        print.print(&printer);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mivo-tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

const ToolCommandRegistration reg({"print", kUsage, &runPrint});

} // namespace

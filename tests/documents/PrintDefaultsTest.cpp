// The data module's print component: stored defaults in "SynEditPrint"/"Props", the header and
// footer items it takes from the print settings, and the printer setup command.
#include "AppError.h"
#include "AppPaths.h"
#include "CommandList.h"
#include "ComponentStream.h"
#include "DocumentsWorld.h"
#include "IniFile.h"
#include "KivTEPrintSetting.h"
#include "TSynEditPrint.h"

#include <QPrinterInfo>

namespace {

using PrintDefaultsTest = DocumentsWorld;

TEST_F(PrintDefaultsTest, SavedDefaultsHoldPropertiesOnlyAndComeBackAtTheNextStart)
{
    // Header and footer items are taken from these built-in settings when ApplyHeaderFooter runs
    // below; it yields two of each.
    settings.PrintSettings->CreateBuiltInItems();
    TSynEditPrint &print = *module->SynEditPrint1;
    print.Margins.Left = 33;
    print.LineNumbers = true;
    print.Footer.RomanNumbers = true;
    print.Title = QStringLiteral("Title-Of-Document");
    print.setSource(PrintSource::fromLines({QStringLiteral("Text-Of-Document")}));
    module->ApplyHeaderFooter();
    ASSERT_EQ(print.Header.Items.size(), 2);
    module->SavePrintDefaults();
    EXPECT_EQ(print.Footer.Items.size(), 2); // the items are back after saving

    IniFile ini(AppPaths::settingsFile());
    const QString hex
        = ini.readString(QStringLiteral("SynEditPrint"), QStringLiteral("Props"), QString());
    // Decoding and encoding again must give the very same text, so the stored hex is already in
    // the form toHex writes.
    const QByteArray data = ComponentStream::fromHex(hex);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(ComponentStream::toHex(data), hex);
    // The title, the printed lines and the item texts belong to one document or to the print
    // settings, so none may turn up in the stored bytes.
    for (const char *absent : {"Title-Of-Document", "Text-Of-Document", "PAGENUM", "Company"})
        EXPECT_FALSE(data.contains(absent)) << absent;

    // A new data module stands in for the next start. Its left margin of 20 before loading shows
    // that the 33 afterwards comes from the file and not from a leftover object.
    delete module;
    module = new TTextDataModule();
    EXPECT_EQ(module->SynEditPrint1->Margins.Left, 20);
    module->LoadPrintDefaults();
    EXPECT_EQ(module->SynEditPrint1->Margins.Left, 33);
    EXPECT_TRUE(module->SynEditPrint1->LineNumbers);
    EXPECT_TRUE(module->SynEditPrint1->Footer.RomanNumbers);
    EXPECT_TRUE(module->SynEditPrint1->Header.Items.isEmpty());
}

TEST_F(PrintDefaultsTest, MissingOrBrokenPropsLeaveTheDefaults)
{
    // No entry exists yet, so loading passes quietly.
    module->LoadPrintDefaults();
    EXPECT_EQ(module->SynEditPrint1->Margins, PrintMargins());
    IniFile ini(AppPaths::settingsFile());
    ini.writeString(QStringLiteral("SynEditPrint"), QStringLiteral("Props"),
                    QStringLiteral("54504630FF"));
    // A broken entry, unlike an absent one, raises an error, and margins and copies must still
    // hold their defaults afterwards: a failed load may not leave half the properties changed.
    EXPECT_THROW(module->LoadPrintDefaults(), AppError);
    EXPECT_EQ(module->SynEditPrint1->Margins, PrintMargins());
    EXPECT_EQ(module->SynEditPrint1->Copies, 1);
}

TEST_F(PrintDefaultsTest, PrinterSetupSaysSoWhenNoPrinterIsInstalled)
{
    // The message is due only where no printer exists, so the outcome depends on the machine.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    module->Action(QStringLiteral("ActPrinterSetup"))->OnExecute();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("プリンターがインストールされていません"));
}

} // namespace

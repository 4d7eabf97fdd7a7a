// The about box: the version built into the program, the component notice and its links.
#include "AccessibleWalk.h"
#include "DocumentsWorld.h"
#include "KivButtonEX.h"
#include "KivTEAboutForm.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture that turns the click sound on, so that presses in the about box can be counted in
// sounds.played, while the shell double keeps what the links ask to open.
class AboutFormTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        // The base goes first: the settings written next belong to the world it sets up.
        DocumentsWorld::SetUp();
        settings.General->Find("UseSound")->SetValue(true);
        settings.General->Find("ClickSoundFile")->SetValue("/click.wav");
    }
    RecordingShell shell;
};

TEST_F(AboutFormTest, ShowsTheVersionBuiltIntoTheProgramAndTheRealComponents)
{
    TFormAbout about;
    about.show();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")
                    .match(about.LabelVersion->text())
                    .hasMatch())
        << about.LabelVersion->text().toStdString();
    const QString notice = about.Label8->text();
    for (const char *word : {"QScintilla", "GPL", "Qt", "LGPL"})
        EXPECT_TRUE(notice.contains(QLatin1String(word))) << word;
    EXPECT_TRUE(about.Label9->text().startsWith("https://"));
    // Everything drawn fits: the notice is not cut.
    EXPECT_GE(about.Label8->height(), about.Label8->heightForWidth(about.Label8->width()));
}

TEST_F(AboutFormTest, LinksOpenThroughTheShellAndOkCloses)
{
    TFormAbout about;
    about.show();
    QTest::mouseClick(about.Label9, Qt::LeftButton);
    // The homepage shows only when the build names one.
    const bool homepage = !about.Label7->text().isEmpty();
    // isVisible() is true only inside a shown window, which is why the form is shown before this
    // is asked.
    EXPECT_EQ(about.Label7->isVisible(), homepage);
    if (homepage) {
        EXPECT_TRUE(about.Label7->text().startsWith("https://"));
        QTest::mouseClick(about.Label7, Qt::LeftButton);
    }
    // The recorded line keeps a space after the address, so the expected text needs it as well.
    QStringList executed = {"open " + about.Label9->text() + ' '};
    if (homepage)
        executed.append("open " + about.Label7->text() + ' ');
    EXPECT_EQ(shell.executed, executed);
    QSignalSpy accepted(&about, &QDialog::accepted);
    about.KivButtonEX1->setFocus();
    QTest::keyClick(about.KivButtonEX1, Qt::Key_Space);
    EXPECT_EQ(accepted.count(), 1);
    // Label9 and the button make two sounds; a homepage click makes the third.
    EXPECT_EQ(sounds.played, QStringList(homepage ? 3 : 2, "/click.wav"));
}

TEST_F(AboutFormTest, EveryControlHasAName)
{
    TFormAbout about;
    about.show();
    QApplication::processEvents();
    // Comparing with the empty text, rather than testing for it, prints the offending controls
    // when the test fails.
    EXPECT_EQ(AccessibleWalk::unnamed(&about).toStdString(), "");
}

} // namespace

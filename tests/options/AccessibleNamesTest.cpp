// What a screen reader hears of the option dialogs: every control a user reaches has a name
// (its caption, or the label beside it), on every page.
#include "AccessibleWalk.h"
#include "DocumentsWorld.h"
#include "KivTEAppOptionForm.h"
#include "KivTEEditorOptionForm.h"
#include "KivTEHighlighterEditForm.h"
#include "KivTEHighlighterOptionForm.h"
#include <QCheckBox>
#include <QTabWidget>

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class AccessibleNamesTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        settings.Load();
    }
    // Shows the dialog and lists what cannot be named on it.
    static std::string unnamedOn(QWidget &dialog)
    {
        dialog.show();
        QApplication::processEvents();
        return AccessibleWalk::unnamed(&dialog).toStdString();
    }
};

TEST_F(AccessibleNamesTest, EveryControlOfTheOptionDialogsHasAName)
{
    TFormOptApp app({});
    app.ActSoundUse->click(); // the sound files show
    EXPECT_EQ(unnamedOn(app), "");

    TFormOptEditor editor;
    for (int page = 0; page < editor.PageControl1->count(); ++page) {
        editor.PageControl1->setCurrentIndex(page);
        EXPECT_EQ(unnamedOn(editor), "") << "page " << page;
    }

    TFormOptHighlighter highlighters;
    EXPECT_EQ(unnamedOn(highlighters), "");
    TFormEditHighlighter edit(nullptr);
    EXPECT_EQ(unnamedOn(edit), "");
}

} // namespace

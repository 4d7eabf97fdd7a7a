// The reload-with-encoding dialog: what it offers for the document's decoder, and what it returns.
#include "AccessibleWalk.h"
#include "KivButtonEX.h"
#include "KivEditCtrl.h"
#include "KivTEDecordSetForm.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Keeps the order and the repeated names of the list, since both are checked.
QStringList offered(const TFormDecordSet &form)
{
    QStringList names;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        names.append(form.ComboBox1->itemText(i));
    return names;
}

TEST(DecordSetFormTest, OffersEveryOtherShortNameInRegistryOrder)
{
    TFormDecordSet sjis(QStringLiteral("SJIS"), true);
    EXPECT_EQ(sjis.windowTitle(), QStringLiteral("文字コード指定再読み込み"));
    EXPECT_EQ(sjis.KivEditCtrl1->Text(), "SJIS");
    EXPECT_TRUE(sjis.KivEditCtrl1->Readonly());
    const QStringList names = offered(sjis);
    // UTF8, U16B and U16L appear twice because the list holds one entry per charset row, and rows
    // with and without a mark share a short name.
    EXPECT_EQ(names.mid(0, 10), QStringList({"EUC", "JIS", "UTF5", "UTF7", "UTF8", "UTF8", "U16B",
                                             "U16L", "U16B", "U16L"}));
    EXPECT_FALSE(names.contains("SJIS"));

    // A document read as UTF-8 is offered neither UTF-8 row.
    TFormDecordSet utf8(QStringLiteral("UTF8"), false);
    // The document's own encoding is left out by short name, which removes both rows at once.
    EXPECT_FALSE(offered(utf8).contains("UTF8"));
    EXPECT_TRUE(offered(utf8).contains("SJIS"));
}

TEST(DecordSetFormTest, ReturnsTheChosenRowsIdAndZeroOtherwise)
{
    struct Case
    {
        int index; // in the list offered for "SJIS"
        int32_t id;
    };
    // Entries 4 and 5 both read "UTF8" but stand for -65001 and 65001, so the id has to come from
    // the position in the list and not from the text.
    for (const Case &c : {Case{4, -65001}, Case{5, 65001}, Case{6, -3}, Case{8, -5}}) {
        TFormDecordSet form(QStringLiteral("SJIS"), true);
        EXPECT_FALSE(form.KivButtonEX1->isEnabled()); // nothing chosen yet
        form.ComboBox1->setCurrentIndex(c.index);
        EXPECT_TRUE(form.KivButtonEX1->isEnabled());
        // The signal is emitted directly in place of a mouse click, so the dialog need not be
        // shown or run; its result can be read right after.
        emit form.KivButtonEX1->OnClick();
        EXPECT_EQ(form.SelectedCharsetId, c.id) << c.index;
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // A row is chosen before cancelling, to show that the choice alone does not set the id: it
    // stays 0 until the choice is confirmed.
    TFormDecordSet cancelled(QStringLiteral("SJIS"), true);
    cancelled.ComboBox1->setCurrentIndex(1);
    emit cancelled.KivButtonEX2->OnClick();
    EXPECT_EQ(cancelled.SelectedCharsetId, 0);

    // Without a document there is nothing to choose.
    TFormDecordSet none(std::nullopt, true);
    EXPECT_EQ(none.ComboBox1->count(), 0);
    EXPECT_FALSE(none.KivButtonEX1->isEnabled());
}

TEST(DecordSetFormTest, EveryControlHasAName)
{
    TFormDecordSet form(QStringLiteral("SJIS"), true);
    // The form is shown and its pending events handled first, so the walk sees the controls as
    // they are on screen.
    form.show();
    QApplication::processEvents();
    // Compared with an empty string so that a failure prints what the walk found.
    EXPECT_EQ(AccessibleWalk::unnamed(&form).toStdString(), "");
}

} // namespace

// Conventions every window follows: Japanese formats, fixed dialogs, buttons without icons.
#include "DesktopConventions.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Applies the conventions to the running application, then reads them back from the default locale
// and from two dialogs that differ in one window flag. The flag has to be set before show(), where
// the size is fixed.
TEST(DesktopConventionsTest, DialogsFollowTheProgramsConventions)
{
    applyDesktopConventions(*qApp);
    applyDesktopConventions(*qApp); // a second call changes nothing

    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 5), QLocale::LongFormat),
              QStringLiteral("2024年3月5日火曜日"));

    QDialog fixed, sizable;
    fixed.setWindowFlags(fixed.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    for (QDialog *d : {&fixed, &sizable}) {
        auto *layout = new QVBoxLayout(d);
        layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d));
        d->show();
    }
    // Equal minimum and maximum sizes are how Qt holds a window fixed; the next check rules out
    // two equal but empty sizes.
    EXPECT_EQ(fixed.minimumSize(), fixed.maximumSize());
    EXPECT_FALSE(fixed.size().isEmpty());
    EXPECT_NE(sizable.minimumSize(), sizable.maximumSize());
    for (QPushButton *b : fixed.findChildren<QPushButton *>())
        EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
}

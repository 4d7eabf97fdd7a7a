// The real save dialog: the name proposed is the name shown, whatever filter is chosen with it.
#include "FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FileDialogsTest, SaveDialogShowsTheProposedNameWithItsOwnSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *name;
        int filterIndex;
    };
    // The first pattern of the chosen filter is *.htm; the second filter has no pattern of it.
    const QString filter = QStringLiteral(
        "HTML Documents (*.htm;*.html)|*.htm;*.html|Rich Text Format Documents (*.rtf)|*.rtf");
    for (const Case c : {Case{"sample.html", 1}, Case{"sample.htm", 1}, Case{"sample.html", 2}}) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                shown = edit->text();
            dialog->reject();
        });
        int index = c.filterIndex;
        QtFileDialogs dialogs;
        const QString chosen = dialogs.saveFileName(nullptr, QStringLiteral("エクスポート"),
                                                    dir.filePath(QLatin1String(c.name)), filter,
                                                    &index, QStringLiteral("html"));
        EXPECT_TRUE(chosen.isEmpty()); // cancelled
        EXPECT_EQ(shown, QLatin1String(c.name)) << c.name << " with filter " << c.filterIndex;
    }
}

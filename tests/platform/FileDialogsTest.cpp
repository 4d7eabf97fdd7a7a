// The real save dialog: the name proposed is the name shown, whatever filter is chosen with it;
// its columns speak Japanese.
#include "FileDialogs.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// Opens the real modal dialog three times and inspects it from inside. A timer queued beforehand
// fires in the dialog's own event loop, copies the text of the name field, checks a folder's row
// in the file view and then rejects the dialog. That rejection lets the blocking call return,
// after which the captured name is compared with the proposed one.
TEST(FileDialogsTest, SaveDialogShowsTheProposedNameWithItsOwnSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folderPath = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    struct Case
    {
        const char *name;
        int filterIndex;
    };
    // The first pattern of the chosen filter is *.htm; the second filter has no pattern of it.
    const QString filter = QStringLiteral(
        "HTML Documents (*.htm;*.html)|*.htm;*.html|Rich Text Format Documents (*.rtf)|*.rtf");
    // Filter indexes count from 1. The last case proposes sample.html with the *.rtf filter, so a
    // dialog that adapted the suffix to the filter would show another name.
    for (const Case c : {Case{"sample.html", 1}, Case{"sample.htm", 1}, Case{"sample.html", 2}}) {
        QString shown;
        // Must be queued before saveFileName, which does not return while the dialog is open.
        QTimer::singleShot(0, [&shown, &folderPath] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                shown = edit->text();
            // Folders, dates and sizes in Japanese, whatever the system's locale.
            QAbstractProxyModel *view = dialog->proxyModel();
            ASSERT_TRUE(view);
            auto *files = qobject_cast<QFileSystemModel *>(view->sourceModel());
            ASSERT_TRUE(files);
            const QModelIndex folder = files->index(folderPath);
            // The index belongs to the file system model, while the texts shown come from the
            // proxy on top of it, so it has to be mapped first. Column 2 is the type and column 3
            // the date.
            auto column = [&](int c) {
                return view->mapFromSource(folder.siblingAtColumn(c)).data().toString();
            };
            EXPECT_EQ(column(2), QStringLiteral("フォルダー"));
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$"))
                            .match(column(3))
                            .hasMatch())
                << column(3).toStdString();
            EXPECT_EQ(view->headerData(3, Qt::Horizontal).toString(), QStringLiteral("更新日時"));
            dialog->reject();
        });
        // A fresh copy for each case, as the dialog gets a pointer to it.
        int index = c.filterIndex;
        QtFileDialogs dialogs;
        const QString chosen = dialogs.saveFileName(nullptr, QStringLiteral("エクスポート"),
                                                    dir.filePath(QLatin1String(c.name)), filter,
                                                    &index, QStringLiteral("html"));
        EXPECT_TRUE(chosen.isEmpty()); // cancelled
        EXPECT_EQ(shown, QLatin1String(c.name)) << c.name << " with filter " << c.filterIndex;
    }
}

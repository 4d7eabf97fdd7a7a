// The real file, folder, font, colour and printer dialogs.
#include "FileDialogs.h"

#include "FontChooser.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace {

// Qt's dialog shows dates and sizes in the system's locale (C on a bare system) and "Folder" as
// the type of a folder. The program speaks Japanese whatever the system's locale.
class JapaneseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Replaces the displayed text of columns 1 to 3 and nothing else. Names, icons and the other
    // roles come from the file model unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy; the file model can read it only after it is mapped to
        // its own.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        switch (index.column()) {
        case 1:
            // A folder shows an empty size, since the size reported for it is not that of its
            // contents.
            return info.isDir() ? QVariant(QString())
                                : QVariant(japanese.formattedDataSize(info.size()));
        case 2:
            if (info.isDir())
                return QStringLiteral("フォルダー");
            // The type of a file is left to the file model, through the call after the switch.
            break;
        case 3: return japanese.toString(info.lastModified(), QStringLiteral("yyyy/MM/dd HH:mm"));
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The order is that of QFileSystemModel's columns, and data() relies on the same numbers:
        // 1 is the size, 2 the type, 3 the date.
        static const char *const captions[] = {"名前", "サイズ", "種類", "更新日時"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(captions[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// Qt's file dialog opens small, with its size, type and date columns cut: give it room and let
// those columns take the width of what they show, the name column the rest.
void fitFileDialog(QFileDialog &dlg)
{
    // Must come first: the proxy model and the child widgets looked up below exist only in Qt's
    // own dialog, not in a native one.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and deletes it.
    dlg.setProxyModel(new JapaneseFileColumns(&dlg));
    // The size is limited to nine tenths of the usable screen: with 800 by 600 available the
    // dialog gets 720 by 540, with 1920 by 1080 it keeps 900 by 560.
    QSize size(900, 560);
    if (const QScreen *screen = dlg.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dlg.resize(size);
    // The places on the left keep their names whole ("コンピュータ").
    if (auto *splitter = dlg.findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({150, size.width() - 150});
    // These are the object names inside Qt's dialog. If a lookup finds nothing, the dialog still
    // works, with its default layout.
    if (auto *details = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        // Otherwise the date, being the last column, would also stretch and take part of the width
        // meant for the names.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call above, which sets the mode of every column and would undo this one.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// Keeps the order of the pairs, so the position in the list plus 1 is the caller's filter index.
// An empty filter gives an empty list, and the dialogs then set no filters.
QStringList qtFilters(const QString &filter)
{
    return FileDialogs::toQtFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}
} // namespace

// Turns pairs of description and patterns into Qt's form: Text (*.txt)|*.txt;*.log|All|*.* becomes
// Text (*.txt *.log);;All (*).
QString FileDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    // Matches just the last bracketed group of a description, which would otherwise repeat the
    // patterns added below. Earlier brackets stay: A (b) (*.c) becomes A (b).
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Steps over whole pairs; a last description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingGroup);
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            // As a Qt wildcard *.* requires a dot in the name and would hide a file such as
            // README.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        out.append(QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QStringList QtFileDialogs::openFileNames(QWidget *parent, const QString &caption,
                                         const QString &dir, const QString &filter,
                                         int *filterIndex, bool multiSelect)
{
    QFileDialog dlg(parent, caption, dir);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    fitFileDialog(dlg);
    const QStringList filters = qtFilters(filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // The index counts from 1. With 0 or a number past the end, no filter is selected here and
        // the dialog keeps its own choice.
        if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
            dlg.selectNameFilter(filters[*filterIndex - 1]);
    }
    if (dlg.exec() != QDialog::Accepted)
        return {};
    // A filter that is not in the list gives -1 and so an index of 0. After a cancel this is not
    // reached and the caller's index is unchanged.
    if (filterIndex)
        *filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return dlg.selectedFiles();
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &caption,
                                    const QString &initialName, const QString &filter,
                                    int *filterIndex, const QString &defaultExt)
{
    // The other overload takes its choices by reference and so needs a variable. An empty list
    // adds no controls to the dialog.
    QList<SaveChoice> none;
    return saveFileName(parent, caption, initialName, filter, filterIndex, defaultExt, none);
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &caption,
                                    const QString &initialName, const QString &filter,
                                    int *filterIndex, const QString &defaultExt,
                                    QList<SaveChoice> &choices)
{
    QFileDialog dlg(parent, caption);
    // Runs parallel to choices: the box at position i belongs to the choice at position i, which
    // the loop at the end relies on.
    QList<QComboBox *> boxes;
    if (!choices.isEmpty()) {
        // The choices go below the file type, in the dialog's own grid.
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        // The option above has to be set before this: a native dialog has no layout of Qt's to add
        // rows to.
        auto *grid = qobject_cast<QGridLayout *>(dlg.layout());
        for (const SaveChoice &choice : choices) {
            auto *box = new QComboBox(&dlg);
            box->addItems(choice.items);
            box->setCurrentIndex(choice.index);
            box->setObjectName(choice.caption);
            auto *label = new QLabel(choice.caption, &dlg);
            label->setBuddy(box);
            if (grid) {
                // Read afresh for each choice, because the rows just added count too: in a grid of
                // 4 rows the first choice goes to row 4 and the second to row 5.
                const int row = grid->rowCount();
                grid->addWidget(label, row, 0);
                grid->addWidget(box, row, 1);
            }
            boxes << box;
        }
    }
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    fitFileDialog(dlg);
    // Added by the dialog to a name typed without a suffix.
    dlg.setDefaultSuffix(defaultExt);
    const QStringList filters = qtFilters(filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
            dlg.selectNameFilter(filters[*filterIndex - 1]);
    }
    // The name is proposed after the filter is chosen: choosing a filter puts its first suffix
    // on the name shown, and "sample.html" would be proposed as "sample.htm".
    if (!initialName.isEmpty()) {
        const QFileInfo info(initialName);
        // An absolute name also sets the folder: /home/u/a.html opens /home/u and proposes a.html.
        // A relative one leaves the folder alone and only its last part is proposed.
        if (info.isAbsolute())
            dlg.setDirectory(info.absolutePath());
        dlg.selectFile(info.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    if (filterIndex)
        *filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    // Written back after acceptance alone, so a cancelled dialog leaves the caller's choices as
    // they were.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        choices[i].index = boxes[i]->currentIndex();
    return dlg.selectedFiles().first();
}

QString QtFileDialogs::folder(QWidget *parent, const QString &caption, const QString &root,
                              const QString &initial)
{
    QFileDialog dlg(parent, caption, initial.isEmpty() ? root : initial);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    fitFileDialog(dlg);
    // The root and the chosen folder both go through absolutePath(), so they can be compared as
    // text. An empty root stays empty and means no limit.
    const QString rootPath = root.isEmpty() ? QString() : QDir(root).absolutePath();
    // The same dialog is shown again until a folder inside the root is chosen or the user cancels,
    // which gives an empty string.
    for (;;) {
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        const QString chosen = QDir(dlg.selectedFiles().first()).absolutePath();
        // The slash keeps out neighbours whose names merely begin alike: under the root /data,
        // /data/a is accepted and /database is not.
        if (rootPath.isEmpty() || chosen == rootPath || chosen.startsWith(rootPath + '/'))
            return chosen;
        // A folder outside the root is not offered: start again at the root.
        dlg.setDirectory(rootPath);
    }
}

std::optional<QFont> QtFileDialogs::font(QWidget *parent, const QFont &initial,
                                         const QString &caption, bool fixedPitchOnly)
{
    FontChooser dialog(initial, fixedPitchOnly, parent);
    // Without a caption the chooser keeps the title it has.
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QColor> QtFileDialogs::color(QWidget *parent, const QColor &initial,
                                           const QString &caption)
{
    const QColor c = QColorDialog::getColor(initial, parent, caption);
    // getColor() returns an invalid colour when the user cancels; it becomes an empty optional, as
    // in font().
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtFileDialogs::printerSetup(QWidget *parent, QPrinter *printer)
{
    // The dialog works on the caller's printer object directly, so the choices are found there
    // after acceptance. Nothing is printed here.
    QPrintDialog dlg(printer, parent);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dlg.exec() == QDialog::Accepted;
}

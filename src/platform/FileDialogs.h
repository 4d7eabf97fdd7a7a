// Open, save, folder, font, colour and printer dialogs behind one seam, scripted in tests.
#pragma once

#include "Seam.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class QPrinter;

class QtFileDialogs;

class FileDialogs : public Seam<FileDialogs, QtFileDialogs>
{
public:
    virtual ~FileDialogs() = default;

    // `filter` is a list of "description|patterns" pairs joined by "|" (patterns separated by
    // ";"), as the program's filters are built; `filterIndex` is 1-based and is updated to the
    // filter the user chose. An empty list means the dialog was cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter, int *filterIndex, bool multiSelect)
        = 0;
    // An empty name means the dialog was cancelled. `defaultExt` (without the dot) is appended
    // to a name typed without extension.
    virtual QString saveFileName(QWidget *parent, const QString &caption,
                                 const QString &initialName, const QString &filter,
                                 int *filterIndex, const QString &defaultExt)
        = 0;
    // A choice offered in a save dialog below the file name: a caption, its items, and the
    // item chosen (preset on the way in, the user's on the way out).
    struct SaveChoice
    {
        QString caption;
        QStringList items;
        int index = 0;
    };
    // A save dialog that also offers the choices; by default, the plain dialog, which leaves
    // them as preset.
    virtual QString saveFileName(QWidget *parent, const QString &caption,
                                 const QString &initialName, const QString &filter,
                                 int *filterIndex, const QString &defaultExt,
                                 QList<SaveChoice> &choices)
    {
        Q_UNUSED(choices);
        return saveFileName(parent, caption, initialName, filter, filterIndex, defaultExt);
    }
    // A folder below `root` (any folder when `root` is empty), starting at `initial`.
    virtual QString folder(QWidget *parent, const QString &caption, const QString &root,
                           const QString &initial)
        = 0;
    virtual std::optional<QFont> font(QWidget *parent, const QFont &initial, const QString &caption,
                                      bool fixedPitchOnly = false)
        = 0;
    virtual std::optional<QColor> color(QWidget *parent, const QColor &initial,
                                        const QString &caption)
        = 0;
    // The printer setup dialog; true when confirmed.
    virtual bool printerSetup(QWidget *parent, QPrinter *printer) = 0;

    // "Text (*.txt)|*.txt|All|*.*" -> "Text (*.txt);;All (*)"
    static QString toQtFilter(const QString &filter);
};

class QtFileDialogs : public FileDialogs
{
public:
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter, int *filterIndex, bool multiSelect) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &initialName,
                         const QString &filter, int *filterIndex, const QString &defaultExt,
                         QList<SaveChoice> &choices) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &initialName,
                         const QString &filter, int *filterIndex,
                         const QString &defaultExt) override;
    QString folder(QWidget *parent, const QString &caption, const QString &root,
                   const QString &initial) override;
    std::optional<QFont> font(QWidget *parent, const QFont &initial, const QString &caption,
                              bool fixedPitchOnly) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial,
                                const QString &caption) override;
    bool printerSetup(QWidget *parent, QPrinter *printer) override;
};

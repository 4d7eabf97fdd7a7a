// The document data module: owner of the commands, dialogs, highlighters and the print
// component that all documents share.
#pragma once

#include <QObject>

class TTextDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TTextDataModule(QObject *parent = nullptr);
    ~TTextDataModule() override;

    // Applies the stored print component properties ("SynEditPrint"/"Props").
    void LoadPrintDefaults();
    // Sets up the recent-files list from the settings and reloads it.
    void ActivateRecentFiles(bool active, int maxSize);
    // Records a file opened from the command line in the recent-files list.
    void AddRecentFile(const QString &fileName);
};

extern TTextDataModule *TextDataModule;

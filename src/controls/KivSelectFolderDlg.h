// Asks the user for a folder with the folder browser.
#pragma once

#include <QObject>
#include <QString>

class TKivSelectFolderDlg : public QObject
{
    Q_OBJECT
public:
    explicit TKivSelectFolderDlg(QObject *parent = nullptr);

    // The dialog's title.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    // The folder the tree starts at (empty: anywhere).
    QString Root() const { return m_root; }
    void SetRoot(const QString &root) { m_root = root; }
    // The folder selected when the dialog opens (empty: none).
    QString InitFolder() const { return m_initFolder; }
    void SetInitFolder(const QString &folder) { m_initFolder = folder; }
    // The folder chosen by the last Execute; empty when it was cancelled.
    QString Folder() const { return m_folder; }

    // Shows the dialog over the active window; true when the user chose a folder. Cancelling
    // or an error on the way gives false.
    bool Execute();

private:
    QString m_caption;
    QString m_root;
    QString m_initFolder;
    QString m_folder;
};

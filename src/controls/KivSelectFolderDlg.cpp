// The folder picker.
#include "KivSelectFolderDlg.h"

#include "FileDialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>

// Runs the folder browser and keeps its answer, which stays empty unless the last Execute
// succeeded.
TKivSelectFolderDlg::TKivSelectFolderDlg(QObject *parent)
    : QObject(parent)
{}

bool TKivSelectFolderDlg::Execute()
{
    m_folder.clear();
    // The window may be deleted while the dialog runs; the QPointer then turns null and activation
    // is skipped.
    const QPointer<QWidget> active = QApplication::activeWindow();
    QString chosen;
    try {
        chosen = FileDialogs::instance().folder(active, m_caption, m_root, m_initFolder);
    } catch (const std::exception &) {
        chosen.clear();
    }
    if (active)
        active->activateWindow();
    if (chosen.isEmpty())
        return false;
    m_folder = chosen;
    return true;
}

// The desktop's list of recently used files, $XDG_DATA_HOME/recently-used.xbel, which the file
// choosers and launchers of GTK and KDE desktops read: the files the editor opens or saves are
// added to it as those desktops' own programs add theirs. Other programs' entries are kept.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace DesktopRecentFiles {

// The application as the list names it (the Name of the desktop entry) and the command it gives
// for a file (the desktop entry's Exec, for one file).
inline constexpr const char *kApplicationName = "MivoEditor";
inline constexpr const char *kExec = "MivoEditor %f";

// $XDG_DATA_HOME/recently-used.xbel, or ~/.local/share/recently-used.xbel when the variable is
// unset or relative.
QString listPath();

// Adds a file that was opened or saved. The list is written soon after, once for the files added
// together (a drop of many files writes it once).
void add(const QString &fileName);
// Writes what was added and is not written yet. A list that is no regular file (a link to
// /dev/null keeps it off) or that cannot be read as one is left as it is.
void flush();

// The list `xbel` (empty: a new list) with the file's entry added or refreshed for this
// application; empty when `xbel` is not such a list.
QByteArray withFile(const QByteArray &xbel, const QString &fileName, const QString &mimeType,
                    const QDateTime &now);

} // namespace DesktopRecentFiles

// The common set-up of the program's own dialogs.
#include "DialogWindow.h"

#include <QDialog>
#include <QVBoxLayout>

// Applies name, caption, frame flags and font to a dialog, then installs its top-level column
// layout, which the dialog owns; call it once, before any other layout is set, since Qt allows one
// per widget.
QVBoxLayout *setUpDialogWindow(QDialog *dialog, const QString &objectName, const QString &caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    dialog->setFont(f);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

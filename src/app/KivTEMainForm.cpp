// The main window common to both shells.
#include "KivTEMainForm.h"

#include "AppPaths.h"
#include "CodePages.h"
#include "KivTEDataModule.h"
#include "KivTESharedRoutines.h"
#include "KivTEAppIniData.h"
#include "WindowMessages.h"

#include <QDir>
#include <QFileInfo>

TFormMain *MainForm = nullptr;

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(mainCaption());
    if (!MainForm)
        MainForm = this;
}

TFormMain::~TFormMain()
{
    if (MainForm == this)
        MainForm = nullptr;
}

int TFormMain::OpenDocument(const QString &fileName, int line)
{
    const QString name = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    IEditorItem *editor = CreateEditor(name);
    if (!editor)
        return 1;
    Q_UNUSED(line);
    return 1;
}

bool TFormMain::OpenCommandLineFiles(bool all)
{
    const QStringList args = AppPaths::fileArguments();
    if (args.isEmpty())
        return false;
    const qsizetype count = all ? args.size() : 1;
    for (qsizetype i = 0; i < count; ++i) {
        OpenDocument(args[i], -1);
        if (TextDataModule)
            TextDataModule->AddRecentFile(args[i]);
    }
    return true;
}

QStringList TFormMain::splitHandOver(const QByteArray &data)
{
    QStringList names;
    QByteArray current;
    for (char c : data) {
        if (c == '\0')
            break;
        if (c == ',') {
            names.append(CodePages::sjisToDisplay(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    names.append(CodePages::sjisToDisplay(current));
    return names;
}

void TFormMain::handleCopyData(quint32 tag, const QByteArray &data)
{
    if (tag != quint32(WindowMessages::HandOverTag))
        return;
    const QStringList names = splitHandOver(data);
    SoundsSuppressed = true;
    struct Restore
    {
        ~Restore()
        {
            SoundsSuppressed = false;
            PlayEventSound(skNotify);
        }
    } restore;
    for (const QString &name : names)
        if (!name.isEmpty())
            OpenDocument(name, -1);
}

void TFormMain::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

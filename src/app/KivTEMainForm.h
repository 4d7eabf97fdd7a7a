// The main window common to both shells: caption, the hand-over receiver, and the routines
// through which every file gets into the application.
#pragma once

#include <QMainWindow>
#include <QStringList>

class IEditorItem;

class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    // The caption by which a second start finds the running instance.
    static QString mainCaption() { return QStringLiteral("Mivo エディタ"); }

    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // Opens the file in a new editor or activates the editor that shows it; the caret goes to
    // `line` when it is positive. 0 when an open editor was activated, 1 otherwise.
    virtual int OpenDocument(const QString &fileName, int line);
    // Opens the files of the command line; false when there are none.
    bool OpenCommandLineFiles(bool all);

    // The receiving side of the hand-over from a second start.
    void handleCopyData(quint32 tag, const QByteArray &data);
    // Restores the window when minimised and brings it to the front.
    void bringToFront();

    // Splits a hand-over payload at commas, up to the end or the first zero byte; empty names
    // are kept.
    static QStringList splitHandOver(const QByteArray &data);

protected:
    // Each shell creates its kind of editor; none when creation failed.
    virtual IEditorItem *CreateEditor(const QString &fileName) = 0;
};

// The main window of this process, once created.
extern TFormMain *MainForm;

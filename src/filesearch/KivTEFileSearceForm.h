// The file search dialog: a search text, a folder (with subfolders and an extension filter) or
// the open documents; it runs the search, shows its progress and puts the hits in a new tab of
// the result pane.
#pragma once

#include "SearchReceiver.h"

#include <QByteArrayList>
#include <QDialog>
#include <QPointer>
#include <QTimer>

class QAction;
class QCheckBox;
class QLabel;
class QRadioButton;
class TKivButtonEX;
class TKivEditCtrl;
class TKivFormInfo;
class TKivPanelEX;
class TKivTESearchFiles;
class TKivTEDirSearchThread;
class TKivTEFileSearchThread;

class TFormFileSearch : public QDialog, public SearchReceiver
{
    Q_OBJECT
public:
    explicit TFormFileSearch(QWidget *owner = nullptr);
    ~TFormFileSearch() override;

    // The controls from the "FileSearch" settings, and back (written to the file at once).
    void LoadSettings();
    void SaveSettings();

    // Runs the search the controls describe (the "実行" button).
    void Execute();
    // Asks the running search to stop (the "中止" button).
    void Stop();
    // True from the start of a search until the dialog closes.
    bool Running() const { return m_running; }

    TKivEditCtrl *KivEditCtrl1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QWidget *Panel3;
    TKivEditCtrl *KivEditCtrl2;
    TKivButtonEX *KivButtonEX1;
    QCheckBox *CheckBox1;
    TKivEditCtrl *KivEditCtrl3;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QLabel *Label3;
    TKivButtonEX *KivButtonEX2;
    TKivButtonEX *KivButtonEX3;
    TKivButtonEX *KivButtonEX4;
    QAction *ActExecute;
    TKivFormInfo *KivFormInfo1;

    // The worker reports, on this dialog's thread.
    QObject *reportContext() const override { return const_cast<TFormFileSearch *>(this); }
    void fileFound(std::string_view path) override;
    void lineMatched(const TMatchFileRec &hit) override;
    void searchDone(int scanned, int matched) override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateExecute();
    void chooseFolder();
    void SearchFolders();
    void SearchOpenDocuments();
    // Removes the running search's tab (it has no hit, or it was stopped before the line search).
    void dropResults();
    void finish();

    QByteArrayList FileList;
    QPointer<TKivTEDirSearchThread> DirThread;
    QPointer<TKivTEFileSearchThread> FileThread;
    bool Stopping = false;
    TKivTESearchFiles *Results = nullptr;

    bool m_running = false;
    // The walk was stopped before its end.
    bool m_walkStopped = false;
    // The progress line shows the latest file found, a few times a second rather than per file.
    QTimer m_progress;
    QString m_lastFound;
    // The hits of one file come together: its name is converted once.
    QByteArray m_lastPath;
    QString m_lastFileName;
};

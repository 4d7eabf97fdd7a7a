// Opens a document, program or web address through the desktop with one of the shell verbs.
#pragma once

#include <QObject>
#include <QString>

enum class TKivSHVerb { svEdit, svExplore, svOpen, svPrint, svProperties };

class TKivShellExec : public QObject
{
    Q_OBJECT
public:
    explicit TKivShellExec(QObject *parent = nullptr);

    QString FileName;
    TKivSHVerb Verb = TKivSHVerb::svOpen;
    // The show command handed to the shell [1: show normal].
    int ShowCmad = 1;

    // The verb's text: "edit", "explore", "open", "print" or "properties".
    static QString verbText(TKivSHVerb verb);

    // 0 when the desktop took the request, -1 when it refused or failed.
    int Execute();
};

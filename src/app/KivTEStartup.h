// Program start-up, the hand-over to a running instance, and teardown.
#pragma once

#include <QByteArray>

class Application;
class SingleInstance;
struct CommandLine;

// Runs the start-up sequence; true when this process created its main window, false when it
// handed its command line to a running instance or when start-up failed.
bool StartUp();
// True when the last StartUp() failed (after telling the user why): the program exits non-zero.
bool StartUpFailed();
// Sends the hand-over payload to the running instance and waits until it has been handled.
bool SendCommandLine(SingleInstance &target, const QByteArray &text);
// Frees the process-wide objects in their order.
void Teardown();

// The whole program for the command line read: start-up, message loop, teardown. Returns the
// exit status.
int RunMivoEditor(Application &app, const CommandLine &commandLine);

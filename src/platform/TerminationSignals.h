// SIGTERM and SIGHUP turned into a signal of the event loop, so that the program ends through its
// ordinary close instead of dying where it stands.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP from now on, until the object is destroyed (the default
    // actions are restored then). One at a time.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    // Emitted in the event loop for each signal that arrived.
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

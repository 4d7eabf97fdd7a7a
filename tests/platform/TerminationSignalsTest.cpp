// SIGTERM and SIGHUP reach the event loop instead of ending the process.
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignalsTest, SignalsArriveInTheEventLoopUntilTheObjectGoes)
{
    {
        TerminationSignals termination;
        QSignalSpy received(&termination, &TerminationSignals::received);
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        // Nothing is done inside the handler: the numbers arrive with the next events.
        EXPECT_EQ(received.count(), 0);
        for (int i = 0; i < 50 && received.count() < 2; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(received.count(), 2);
        EXPECT_EQ(received[0][0].toInt(), SIGTERM);
        EXPECT_EQ(received[1][0].toInt(), SIGHUP);
    }
    for (int number : {SIGTERM, SIGHUP}) {
        struct sigaction current
        {
        };
        ::sigaction(number, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << number;
    }
}

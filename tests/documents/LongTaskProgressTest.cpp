// Progress of long loads and saves: no window for quick work, a window after a moment, and the
// user's cancel raised as an error with its message.
#include "LongTaskProgress.h"
#include "KivError.h"

#include <QProgressDialog>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(LongTaskProgressTest, ShowsAfterAMomentAndCancelsOnRequest)
{
    LongTaskProgress progress(static_cast<QWidget *>(nullptr), QStringLiteral("a.txt"),
                              QStringLiteral("中止しました"));
    progress.step(0, 100);
    EXPECT_EQ(progress.window(), nullptr); // quick work shows nothing

    QThread::msleep(LongTaskProgress::kShowAfterMs + 50);
    progress.step(100, 100);
    EXPECT_EQ(progress.window(), nullptr); // nor does work that has just ended
    progress.step(40, 100);
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_EQ(progress.window()->labelText(), QStringLiteral("a.txt"));
    EXPECT_EQ(progress.window()->value(), 400);

    progress.window()->cancel();
    try {
        progress.step(50, 100);
        ADD_FAILURE() << "a cancelled task goes on";
    } catch (const EKivError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("中止しました"));
    }
}

} // namespace

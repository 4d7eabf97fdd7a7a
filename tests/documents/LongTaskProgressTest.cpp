// Progress of long loads and saves: no window for quick work, a window after a moment, and the
// user's cancel raised as an error with its message; nothing else reaches the document meanwhile.
#include "LongTaskProgress.h"
#include "AppError.h"
#include "TSynEdit.h"

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <functional>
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
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("中止しました"));
    }
}

// A document window with a menu shortcut, and a long task on its text whose window is shown.
class WorkOnADocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&main);
        layout->addWidget(control);
        auto *save = new QAction(&main);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(save, &QAction::triggered, [this] { ++saves; });
        main.addAction(save);
        main.resize(400, 300);
        main.show();
        main.activateWindow();
        control->setText(QStringLiteral("line 1\nline 2\n"));
        control->SetModified(false);
        control->setFocus();
    }
    QProgressDialog *startWork()
    {
        progress = std::make_unique<LongTaskProgress>(control, QStringLiteral("a.txt"),
                                                      QStringLiteral("中止しました"));
        QThread::msleep(LongTaskProgress::kShowAfterMs + 50);
        progress->step(1, 10);
        return progress->window();
    }
    bool cancelled()
    {
        try {
            progress->step(2, 10);
            return false;
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("中止しました"));
            return true;
        }
    }
    QWidget main;
    TSynEdit *control = new TSynEdit(&main);
    int saves = 0;
    std::unique_ptr<LongTaskProgress> progress;
};

// Keys, clicks and menu shortcuts meant for the document while it loads are refused: its text,
// caret and modified state stay as they were, and once the work is done it takes input again.
TEST_F(WorkOnADocument, InputNeverReachesTheDocumentWhileTheWorkGoesOn)
{
    ASSERT_NE(startWork(), nullptr);
    const BufferCoord caret = control->caretXY();
    QTest::keyClick(control, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(control, QStringLiteral("typed"));
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, QPoint(60, 25));
    EXPECT_FALSE(cancelled());
    EXPECT_EQ(control->text(), QStringLiteral("line 1\nline 2\n"));
    EXPECT_EQ(control->caretXY().Line, caret.Line);
    EXPECT_EQ(control->caretXY().Char, caret.Char);
    EXPECT_FALSE(control->Modified());
    EXPECT_EQ(saves, 0);

    progress.reset();
    QTest::keyClicks(control, QStringLiteral("x"));
    EXPECT_TRUE(control->Modified());
}

// The progress window shows over the document's window and wholly on its screen.
TEST_F(WorkOnADocument, TheProgressWindowShowsOverItsWindow)
{
    const QRect screen = main.screen()->availableGeometry();
    for (const QPoint at : {QPoint(100, 80), QPoint(screen.right() - 150, screen.bottom() - 100)}) {
        main.move(at);
        QProgressDialog *window = startWork();
        ASSERT_NE(window, nullptr);
        if (screen.contains(main.frameGeometry().center())) {
            EXPECT_LE(
                (window->geometry().center() - main.frameGeometry().center()).manhattanLength(),
                40);
        }
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << at.x() << "," << at.y();
        progress.reset();
    }
}

// Enter, Return and Space in the progress window do nothing; Esc (wherever the focus is) and a
// click on "中止" cancel.
TEST_F(WorkOnADocument, OnlyEscOrTheButtonCancels)
{
    struct Case
    {
        const char *name;
        std::function<void(QProgressDialog *)> input;
        bool cancels;
    };
    const Case cases[] = {
        {"Return", [](QProgressDialog *w) { QTest::keyClick(w, Qt::Key_Return); }, false},
        {"Enter", [](QProgressDialog *w) { QTest::keyClick(w, Qt::Key_Enter); }, false},
        {"Space", [](QProgressDialog *w) { QTest::keyClick(w, Qt::Key_Space); }, false},
        {"Esc", [](QProgressDialog *w) { QTest::keyClick(w, Qt::Key_Escape); }, true},
        {"Esc in the document",
         [this](QProgressDialog *) { QTest::keyClick(control, Qt::Key_Escape); }, true},
        {"中止",
         [](QProgressDialog *w) {
             QPushButton *button = w->findChild<QPushButton *>();
             ASSERT_NE(button, nullptr);
             EXPECT_EQ(button->text(), QStringLiteral("中止"));
             QTest::mouseClick(button, Qt::LeftButton);
         },
         true},
    };
    for (const Case &c : cases) {
        QProgressDialog *window = startWork();
        ASSERT_NE(window, nullptr) << c.name;
        c.input(window);
        EXPECT_EQ(cancelled(), c.cancels) << c.name;
        progress.reset();
    }
}

} // namespace

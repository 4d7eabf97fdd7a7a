// Test entry: an application object on the offscreen platform, then GoogleTest.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The files the tests open go into a list of recently used files of their own, never the
    // user's (the editors the tests start inherit it).
    // A test program started by another (a child that is killed on purpose among them) uses
    // its parent's, which the parent removes.
    std::optional<QTemporaryDir> dataHome;
    if (qEnvironmentVariableIsEmpty("MIVO_TESTS_DATA_HOME")) {
        dataHome.emplace();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
        qputenv("MIVO_TESTS_DATA_HOME", "1");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

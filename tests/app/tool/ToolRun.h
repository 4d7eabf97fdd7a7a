// Runs the built mivo-tool and collects its exit status and both outputs.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

struct ToolRun
{
    int status; // -1 when the tool did not end normally
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(MIVO_BIN_DIR "/mivo-tool"), arguments);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

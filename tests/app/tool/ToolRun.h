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

// The settings folder is settingsDir when given, else whatever the environment says.
inline ToolRun runTool(const QStringList &arguments, const QString &settingsDir = QString())
{
    QProcess p;
    if (!settingsDir.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIVO_SETTINGS_DIR"), settingsDir);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(MIVO_BIN_DIR "/mivo-tool"), arguments);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

#include "platform/wallpaper/SettingsTool.h"

#include <QProcess>

QString SettingsTool::Output::errorText() const {
    QString said = errors.trimmed();
    if (!said.isEmpty())
        return said;
    if (timedOut)
        return QStringLiteral("verktyget svarade inte i tid");
    return exitCode < 0 ? QStringLiteral("verktyget svarade inte")
                        : QStringLiteral("slutkod %1").arg(exitCode);
}

SettingsTool::Output SettingsTool::run(const QStringList& arguments) {
    Output output;
    if (deadline_.hasExpired()) {
        output.started = true;
        output.timedOut = true;
        return output;
    }
    QProcess process;
    process.start(program_, arguments);
    if (!process.waitForStarted(int(deadline_.remainingTime()))) {
        // A program that is there but did not start in time is not missing.
        output.timedOut = output.started = process.error() == QProcess::Timedout;
        return output;
    }
    output.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(int(deadline_.remainingTime()))) {
        process.kill();
        process.waitForFinished();
        output.timedOut = true;
        return output;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        output.exitCode = process.exitCode();
    output.text = QString::fromUtf8(process.readAllStandardOutput());
    output.errors = QString::fromUtf8(process.readAllStandardError());
    return output;
}

#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

// A desktop's command-line settings tool, run to its end on the spot. A
// command runs the tool several times on the UI thread, so all its runs share
// one short budget: a settings service that hangs freezes the window for a
// moment, then the command gives up and says so.
class SettingsTool {
public:
    static constexpr int kBudgetMs = 4000;

    struct Output {
        bool started = false;
        // The budget ran out before the tool ended; it was stopped.
        bool timedOut = false;
        int exitCode = -1;
        QString text;
        QString errors;
        // What went wrong in the tool's own words, or how it ended.
        QString errorText() const;
    };

    explicit SettingsTool(QString program) : program_(std::move(program)), deadline_(kBudgetMs) {}

    // Runs the tool with what is left of the budget; once it has run out,
    // nothing more is started.
    Output run(const QStringList& arguments);

private:
    QString program_;
    QDeadlineTimer deadline_;
};

#pragma once

#include "platform/Dialogs.h"

// The benchmarks' dialogs: the save question gets `answer`, every other
// dialog is cancelled, nothing is shown.
class BenchDialogs : public Dialogs {
public:
    explicit BenchDialogs(Answer answer) : answer_(answer) {}
    Answer question(const QString&, const QString&) override { return answer_; }
    Answer yesOrNo(const QString&, const QString&) override { return Answer::Cancel; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    void warning(const QString&, const QString&) override {}
    bool choosePrinter(QPrinter&) override { return false; }

private:
    Answer answer_;
};

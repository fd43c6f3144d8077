#pragma once

#include "platform/Dialogs.h"

#include <QString>

#include <functional>

// The file dialog component the window keeps: the commands set its title,
// filter and flags before each showing, and it remembers the last file name
// put into it or chosen in it, so Open starts from the picture last saved.
class CommonDialog {
public:
    // Flags, as the commands set them.
    static constexpr qint32 cdlOFNOverwritePrompt = 0x2;
    static constexpr qint32 cdlOFNFileMustExist = 0x1000;

    explicit CommonDialog(Dialogs& dialogs) : dialogs_(dialogs) {}

    QString DialogTitle;
    QString Filter;
    QString FileName;
    qint32 Flags = 0;
    // What is wrong with a name typed in the save dialog, in words for the
    // child; empty when nothing is. The dialog shows it while the name is typed.
    std::function<QString(const QString& path)> nameProblem;

    // Each returns false when the user cancelled; FileName then stays as it was.
    bool ShowOpen() { return show(Dialogs::FileMode::Open); }
    bool ShowSave() { return show(Dialogs::FileMode::Save); }

private:
    bool show(Dialogs::FileMode mode) {
        Dialogs::FileRequest request;
        request.mode = mode;
        request.title = DialogTitle;
        request.filter = Filter;
        request.fileName = FileName;
        request.confirmReplace = (Flags & cdlOFNOverwritePrompt) != 0;
        request.fileMustExist = (Flags & cdlOFNFileMustExist) != 0;
        if (mode == Dialogs::FileMode::Save)
            request.nameProblem = nameProblem;
        const std::optional<QString> chosen = dialogs_.chooseFile(request);
        if (!chosen)
            return false;
        FileName = *chosen;
        return true;
    }

    Dialogs& dialogs_;
};

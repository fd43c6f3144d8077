#pragma once

#include <QString>
#include <QVariantMap>

class QFileDialog;

// Makes `dialog` the file dialog users of this system know. On Linux it is
// Qt's own, whose every text is in our translation and whose sizes and dates
// follow the program's locale, not the desktop's. On Windows it is the
// system's common dialog, in the language Windows speaks.
void chooseFileDialogKind(QFileDialog& dialog);

// What Qt keeps of every file dialog for the next one, held as it was before
// a dialog while the object lives; made before the dialog, it outlives it.
// On Windows that is the user's registry, where the last folder visited would
// name the child's folder after an uninstall: the system's own dialog needs
// none of it. Qt's own dialog on Linux keeps it, the view the child chose.
class FileDialogMemory {
public:
    FileDialogMemory();
    ~FileDialogMemory();
    FileDialogMemory(const FileDialogMemory&) = delete;
    FileDialogMemory& operator=(const FileDialogMemory&) = delete;

private:
    // Kept only where the system has such a memory (Windows).
    [[maybe_unused]] bool existed_ = false;
    QVariantMap values_;
};

#pragma once

class QFileDialog;

// Makes `dialog` the file dialog users of this system know. On Linux it is
// Qt's own, whose every text is in our translation and whose sizes and dates
// follow the program's locale, not the desktop's. On Windows it is the
// system's common dialog, in the language Windows speaks.
void chooseFileDialogKind(QFileDialog& dialog);

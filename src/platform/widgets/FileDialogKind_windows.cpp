#include "platform/widgets/FileDialogKind.h"

#include <QFileDialog>

// Qt shows the common dialog by default on Windows.
void chooseFileDialogKind(QFileDialog&) {}

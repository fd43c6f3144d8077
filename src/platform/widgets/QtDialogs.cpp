#include "platform/widgets/QtDialogs.h"

#include "platform/printing/Printing.h"
#include "platform/widgets/FileDialogKind.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// Yes, No and Cancel with a question icon; Cancel, seen or not, takes Escape
// and the close button.
Dialogs::Answer ask(QWidget* parent, const QString& title, const QString& text,
                    QMessageBox::StandardButton defaultButton, bool cancelSeen) {
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // A file may be called "<b>fet.bmp": the name is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(QMessageBox::Cancel);
    if (!cancelSeen)
        box.button(QMessageBox::Cancel)->hide();
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Dialogs::Answer::Yes;
    case QMessageBox::No:
        return Dialogs::Answer::No;
    default:
        return Dialogs::Answer::Cancel;
    }
}

// Qt's dialog greys out its Spara button for a name longer than the file
// system takes, and says nothing: the reason is shown under the name while it
// is typed, in the dialog's own bottom row.
void explainNames(QFileDialog& dialog, const std::function<QString(const QString&)>& nameProblem) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!edit || !grid)
        return;
    auto* note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("nameProblem"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    note->hide();
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    const auto explain = [&dialog, edit, note, nameProblem] {
        const QString typed = edit->text();
        const QString reason = typed.isEmpty()
                                   ? QString()
                                   : nameProblem(QDir(dialog.directory()).absoluteFilePath(typed));
        note->setText(reason);
        note->setVisible(!reason.isEmpty());
    };
    QObject::connect(edit, &QLineEdit::textChanged, note, explain);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note, explain);
    explain();
}

} // namespace

Dialogs::Answer QtDialogs::question(const QString& title, const QString& text) {
    return ask(parent_, title, text, QMessageBox::No, true);
}

// Qt would make No the escape button of a box of Yes and No. A hidden Cancel
// takes Escape and the close button instead, so that neither answers for
// the child.
Dialogs::Answer QtDialogs::yesOrNo(const QString& title, const QString& text) {
    return ask(parent_, title, text, QMessageBox::Yes, false);
}

std::optional<QString> QtDialogs::chooseFile(const FileRequest& request) {
    const FileDialogMemory memory;
    QFileDialog dialog(parent_, request.title);
    chooseFileDialogKind(dialog);
    dialog.setAcceptMode(request.mode == FileMode::Save ? QFileDialog::AcceptSave
                                                        : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmReplace);
    dialog.setNameFilters(nameFilters(request.filter));
    // No default suffix: a name typed without ".bmp" is used as typed.
    dialog.setDefaultSuffix(QString());

    const QFileInfo proposed(request.fileName);
    if (!request.fileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    } else {
        dialog.setDirectory(startFolder());
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
    }
    if (request.nameProblem)
        explainNames(dialog, request.nameProblem);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen.first());
}

void QtDialogs::warning(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogs::choosePrinter(QPrinter& printer) {
    return Printing::showDialog(printer, parent_);
}

QStringList QtDialogs::nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + parts.at(i + 1) + QLatin1Char(')'));
    }
    return filters;
}

QString QtDialogs::startFolder() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

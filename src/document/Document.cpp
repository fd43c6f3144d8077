#include "document/Document.h"

#include "canvas/PictureBox.h"
#include "document/Caption.h"
#include "document/FileMessages.h"
#include "platform/BuiltinPictures.h"
#include "platform/CommonDialog.h"
#include "platform/files/NameLength.h"
#include "platform/files/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

const QString kProduct = QStringLiteral("Pensilo");
const QString kFilter = QStringLiteral("Bmp (*.bmp)|*.bmp");
constexpr qint16 kTrue = -1;
constexpr int kWhiteScene = 5;

// Blanks only: a name is never cut at a tab or a line break.
QString withoutBlanksAround(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Where the file's own name starts in a path.
qsizetype fileNameStart(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator())) + 1;
}

// The title drops blanks at the name's ends, so a file named with them could
// never be saved to again under the name the title shows. Windows' dialog adds
// ".bmp" after the blanks typed, and shows names without it: they end the
// name there too.
QString withoutBlanksAroundFileName(const QString& path) {
    const qsizetype start = fileNameStart(path);
    QString name = withoutBlanksAround(path.mid(start));
    const QString bmp = QStringLiteral(".bmp");
    if (name.endsWith(bmp, Qt::CaseInsensitive)) {
        const QString stem = withoutBlanksAround(name.chopped(bmp.size()));
        if (!stem.isEmpty())
            name = stem + name.right(bmp.size());
    }
    return path.left(start) + name;
}

// bild.png gives bild.bmp, a name without an extension gets one.
QString withBmpExtension(const QString& path) {
    const qsizetype start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot > start ? path.left(dot) : path) + QStringLiteral(".bmp");
}

} // namespace

Document::Document(Caption& caption, PictureBox& canvas, CommonDialog& Cmdialog, Dialogs& dialogs)
    : caption_(caption), canvas_(canvas), Cmdialog_(Cmdialog), dialogs_(dialogs) {
    Cmdialog_.nameProblem = [](const QString& path) {
        const std::optional<NameLength::Excess> excess = NameLength::excess(path);
        return excess ? nameTooLongReason(*excess) : QString();
    };
}

QString Document::nameFromTitle(const QString& title) {
    QString name = title;
    if (name.endsWith(kTitleSuffix))
        name.chop(kTitleSuffix.size());
    return withoutBlanksAround(name);
}

QString Document::nameOfFile(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString Document::name() const {
    return nameFromTitle(caption_.caption());
}

void Document::setName(const QString& name) {
    caption_.setCaption(name + kTitleSuffix);
}

DocumentState Document::state() const {
    return {name(), beyondCanvas_, otherFormat_, file_, beyondInFile_, beyondId_};
}

void Document::restore(const DocumentState& state) {
    written_.reset();
    setName(state.name);
    beyondCanvas_ = state.beyond;
    beyondInFile_ = state.beyondInFile && !state.beyond.isNull();
    beyondId_ = state.beyond.isNull() ? 0 : state.beyondId;
    otherFormat_ = state.otherFormat;
    file_ = state.file;
}

void Document::setBeyond(const QImage& beyond, bool inFile) {
    static qint64 made = 0;
    beyondCanvas_ = beyond;
    beyondInFile_ = inFile && !beyond.isNull();
    beyondId_ = beyond.isNull() ? 0 : ++made;
}

bool Document::saveAsksFirst() const {
    return otherFormat_ || file_.replacedAt(name());
}

void Document::forgetFile(bool otherFormat, const FileIdentity& file) {
    otherFormat_ = otherFormat;
    file_ = file;
    written_.reset();
}

void Document::rememberWritten() {
    written_ = Written{name(), canvas_.Image().cacheKey(), beyondCanvas_.cacheKey()};
}

bool Document::matchesItsFile() const {
    return written_ && written_->name == name() && written_->canvas == canvas_.Image().cacheKey() &&
           written_->beyond == beyondCanvas_.cacheKey();
}

// Asked every time, whether or not anything was drawn: nothing keeps track.
Dialogs::Answer Document::askToSave() {
    return dialogs_.question(kProduct, QStringLiteral("Vill du spara ändringarna i ") + name() +
                                           QStringLiteral(" ?"));
}

// The chosen path once the picture is written to it; nothing when the user
// cancelled or the file could not be written (the user has been told).
std::optional<QString> Document::runSaveDialog() {
    Cmdialog_.DialogTitle = QStringLiteral("Spara");
    // A PNG is never proposed for BMP bytes: the file opened stays as it was
    // unless the user names it and confirms the replacement.
    Cmdialog_.FileName = saveAsksFirst() ? withBmpExtension(name()) : name();
    Cmdialog_.Flags = CommonDialog::cdlOFNOverwritePrompt;
    Cmdialog_.Filter = kFilter;
    QString chosen;
    for (;;) {
        if (!Cmdialog_.ShowSave())
            return std::nullopt;
        chosen = withoutBlanksAroundFileName(Cmdialog_.FileName);
        // The dialog asked about replacing the name as typed, not this one:
        // shown again with it, so no file is replaced without being asked.
        if (chosen == Cmdialog_.FileName || !QFileInfo::exists(chosen))
            break;
        Cmdialog_.FileName = chosen;
    }
    Cmdialog_.FileName = chosen;
    if (chosen.isEmpty())
        setName(chosen);
    else if (!write(chosen))
        return std::nullopt;
    return chosen;
}

bool Document::write(const QString& path) {
    // Said before anything is tried: the system's own answer would be a bare error.
    if (const std::optional<NameLength::Excess> excess = NameLength::excess(path)) {
        dialogs_.warning(kProduct, nameTooLongMessage(path, *excess));
        return false;
    }
    const std::optional<QImage> picture = wholePicture();
    if (!picture) {
        dialogs_.warning(kProduct, saveFailedMessage(path, PictureFile::Problem::TooLarge));
        return false;
    }
    const PictureFile::SaveResult saved = PictureFile::saveBmp(*picture, path);
    if (!saved.ok()) {
        dialogs_.warning(kProduct, saveFailedMessage(path, saved.problem));
        return false;
    }
    // It holds a BMP now, like any file we write, and is the picture's file,
    // the part beyond the canvas too.
    setName(path);
    forgetFile(false, FileIdentity::of(path));
    beyondInFile_ = !beyondCanvas_.isNull();
    rememberWritten();
    if (pictureSafe)
        pictureSafe();
    return true;
}

std::optional<QImage> Document::wholePicture() const {
    const QImage& shown = canvas_.Image();
    if (beyondCanvas_.isNull())
        return shown;
    const QSize size = shown.size().expandedTo(beyondCanvas_.size());
    if (PictureFile::tooLargeToHold(size))
        return std::nullopt;
    QImage whole(size, QImage::Format_RGB32);
    if (whole.isNull())
        return std::nullopt;
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Converted a band at a time, as Open converted the part the canvas
    // shows, so no second copy of a large picture is made.
    constexpr int kBandRows = 256;
    for (int top = 0; top < beyondCanvas_.height(); top += kBandRows) {
        const QRect band(0, top, beyondCanvas_.width(),
                         std::min(kBandRows, beyondCanvas_.height() - top));
        const QImage rows = beyondCanvas_.copy(band).convertToFormat(QImage::Format_RGB32);
        if (rows.isNull())
            return std::nullopt;
        painter.drawImage(band.topLeft(), rows);
    }
    painter.drawImage(QPoint(0, 0), shown);
    painter.end();
    return whole;
}

QImage Document::pictureAsSaved() const {
    return wholePicture().value_or(canvas_.Image());
}

void Document::adoptPicture(const QImage& picture, const DocumentState& state) {
    canvas_.setPicture(picture);
    const bool larger =
        picture.width() > PictureBox::kWidth || picture.height() > PictureBox::kHeight;
    const bool inFile = state.beyondInFile;
    restore(state);
    setBeyond(larger ? picture : QImage(), inFile);
}

void Document::sceneChosen(int scene) {
    if (canvasReplacing)
        canvasReplacing();
    // The scene is shared, never drawn on: drawing goes to the persistent image.
    canvas_.Cls();
    canvas_.setPicture(BuiltinPictures::scene(scene));
    setBeyond(QImage(), false);
    if (canvasReplaced)
        canvasReplaced();
}

void Document::Nytt() {
    switch (askToSave()) {
    case Dialogs::Answer::Yes:
        // The drawing stays on the canvas, now named after the file just written.
        runSaveDialog();
        break;
    case Dialogs::Answer::No:
        if (canvasReplacing)
            canvasReplacing();
        setName(kUntitled);
        setBeyond(QImage(), false);
        forgetFile();
        canvas_.Cls();
        canvas_.setPicture(BuiltinPictures::scene(kWhiteScene));
        if (canvasReplaced)
            canvasReplaced();
        break;
    case Dialogs::Answer::Cancel:
        break;
    }
}

// No question: whatever is on the canvas is replaced.
void Document::öppna() {
    Cmdialog_.DialogTitle = QStringLiteral("Öppna");
    Cmdialog_.Flags = CommonDialog::cdlOFNFileMustExist;
    Cmdialog_.Filter = kFilter;
    if (!Cmdialog_.ShowOpen())
        return;
    const QString chosen = Cmdialog_.FileName;
    if (chosen.isEmpty())
        setName(chosen);
    else
        openPicture(chosen);
}

bool Document::openFile(const QString& path) {
    const QString full = nameOfFile(path);
    Cmdialog_.FileName = full;
    return openPicture(full);
}

bool Document::openPicture(const QString& path) {
    const PictureFile::LoadResult loaded =
        PictureFile::load(path, QSize(PictureBox::kWidth, PictureBox::kHeight));
    if (!loaded.ok()) {
        dialogs_.warning(kProduct, openFailedMessage(path, loaded.problem));
        return false;
    }
    if (canvasReplacing)
        canvasReplacing();
    canvas_.setPicture(loaded.image);
    setBeyond(loaded.whole, true);
    setName(path);
    // By what was read, not by the name: a BMP called .png is still a BMP.
    forgetFile(loaded.format != "bmp", FileIdentity::of(path));
    rememberWritten();
    if (canvasReplaced)
        canvasReplaced();
    return true;
}

// We write BMP only: a file of another format goes through the dialog
// rather than being turned into a BMP under its old name.
void Document::spara() {
    if (isUntitled() || saveAsksFirst()) {
        SparaSom();
        return;
    }
    write(name());
}

// The file is written before the title changes, so a failed write keeps the old name.
void Document::SparaSom() {
    runSaveDialog();
}

// Yes always shows the save dialog, even for a named picture: the roads that
// end the program never write silently over the current file. A Yes whose
// save was cancelled or failed keeps the program running, for Exit and for
// closing the window alike: the child asked for the picture to be kept.
bool Document::endProgram() {
    switch (askToSave()) {
    case Dialogs::Answer::Yes:
        if (!runSaveDialog())
            return false;
        break;
    case Dialogs::Answer::No:
        if (pictureSafe)
            pictureSafe();
        break;
    case Dialogs::Answer::Cancel:
        return false;
    }
    if (stopProgram)
        stopProgram();
    return true;
}

void Document::avsluta() {
    endProgram();
}

void Document::queryUnload(qint16& Cancel) {
    if (!endProgram())
        Cancel = kTrue;
}

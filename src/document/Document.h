#pragma once

#include "document/DocumentState.h"
#include "platform/Dialogs.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class Caption;
class CommonDialog;
class PictureBox;

// The one picture the window holds, its name and its file: New, Open, Save
// and Save As, a scene, and the two roads that end the program. The name
// lives only in the caption (the window's title); every command reads it back
// from there.
class Document {
public:
    static inline const QString kUntitled = QStringLiteral("[Namnlös]");
    static inline const QString kTitleSuffix = QStringLiteral(" - Pensilo");

    Document(Caption& caption, PictureBox& canvas, CommonDialog& Cmdialog, Dialogs& dialogs);

    // The canvas's picture is about to be replaced (New, Open, a scene), and
    // was replaced, its name shown: show all of it.
    std::function<void()> canvasReplacing;
    std::function<void()> canvasReplaced;
    // End the whole program at once.
    std::function<void()> stopProgram;
    // The picture is written to its file, or the child chose to let it go.
    std::function<void()> pictureSafe;

    // The title without its suffix, blanks trimmed from both ends.
    static QString nameFromTitle(const QString& title);
    // The name a picture opened from `path` gets: its full native path.
    static QString nameOfFile(const QString& path);
    QString name() const;
    bool isUntitled() const { return name() == kUntitled; }
    // Shows `name` in the title; undo puts an earlier name back this way.
    void setName(const QString& name);

    // The picture a save writes: the canvas, and beyond it what the opened
    // file's picture has that the canvas cannot show, white where neither
    // reaches. Nothing when that would be too large to hold.
    std::optional<QImage> wholePicture() const;
    // The whole picture, or the canvas alone where the whole is too large.
    QImage pictureAsSaved() const;
    // A background scene replaces the canvas's picture, and what an opened
    // file had beyond the canvas; the name and the file stay.
    void sceneChosen(int scene);

    // Makes `picture`, of any size, the document's picture with `state`, as
    // a recovered copy comes back: the canvas shows its top-left part and a
    // save writes all of it.
    void adoptPicture(const QImage& picture, const DocumentState& state);

    // Nothing changed since the picture was read from its file or written to
    // it: the file itself holds it.
    bool matchesItsFile() const;

    // Everything but the canvas's pixels, and putting it back.
    DocumentState state() const;
    void restore(const DocumentState& state);
    // The opened file's picture beyond the canvas; null when there is none.
    const QImage& beyondCanvas() const { return beyondCanvas_; }

    void Nytt();
    void öppna();
    void spara();
    void SparaSom();
    void avsluta();
    // Opens a picture named on the command line as Open does, without the
    // dialog; false, with the user told why, when it cannot be read.
    bool openFile(const QString& path);
    // The close query: `Cancel` set to true keeps the window open.
    void queryUnload(qint16& Cancel);

private:
    Dialogs::Answer askToSave();
    // Asks, saves if wanted and stops the program; false when it goes on.
    bool endProgram();
    std::optional<QString> runSaveDialog();
    // Writes the picture to `path`, which becomes its name.
    bool write(const QString& path);
    // Reads a picture onto the canvas and names the document after it;
    // false, with the user told why, when it cannot.
    bool openPicture(const QString& path);
    // Spara goes through the dialog: the named file was read as another
    // format than BMP, which is all we write, or it changed on disk since
    // the picture was read from it or written to it, so it may hold newer work.
    bool saveAsksFirst() const;
    // A new picture from `file`, or none: what the document knew of the old one goes.
    void forgetFile(bool otherFormat = false, const FileIdentity& file = {});

    Caption& caption_;
    PictureBox& canvas_;
    CommonDialog& Cmdialog_;
    Dialogs& dialogs_;
    // The opened file's picture as it was read, while it is larger than the
    // canvas; null otherwise.
    QImage beyondCanvas_;
    bool beyondInFile_ = false;
    qint64 beyondId_ = 0;
    // A new part beyond the canvas, or none.
    void setBeyond(const QImage& beyond, bool inFile);
    bool otherFormat_ = false;
    FileIdentity file_;
    // The canvas and the part beyond it as last read from the file or written
    // to it; an image's key changes with every change to its pixels.
    struct Written {
        QString name;
        qint64 canvas = 0;
        qint64 beyond = 0;
    };
    std::optional<Written> written_;
    void rememberWritten();
};

#pragma once

#include <QImage>
#include <QString>

// What tells a file on disk from an earlier version of itself: its size and
// its modification time, as last read or written. Unknown for a picture
// that has no file.
struct FileIdentity {
    qint64 size = -1;
    qint64 modifiedMs = -1; // since the epoch, UTC

    static FileIdentity of(const QString& path);
    bool known() const { return size >= 0 && modifiedMs >= 0; }
    // The file at `path` is there and no longer the one this identity names:
    // something else wrote it since. A file that is gone holds no newer work.
    bool replacedAt(const QString& path) const;
    bool operator==(const FileIdentity& other) const {
        return size == other.size && modifiedMs == other.modifiedMs;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The document beside the canvas's pixels, as one value: undo steps that
// replace the picture and the recovery copy carry it whole, so putting it
// back makes Save behave exactly as it did then.
struct DocumentState {
    QString name;
    // The opened file's picture as it was read, while it is larger than the
    // canvas; null otherwise.
    QImage beyond;
    // The named file was read as another format than BMP, which is all we write.
    bool otherFormat = false;
    FileIdentity file;
    // The file `name`, while it is still `file`, holds the part of the
    // picture beyond the canvas: it was read from there or written there.
    bool beyondInFile = false;
    // Names the part beyond the canvas for as long as it is the same
    // picture, wherever its pixels are held; 0 for none.
    qint64 beyondId = 0;
};

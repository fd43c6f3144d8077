#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QIODevice;

// The bytes of a recovery copy, in two parts so that a gesture's end costs
// what the canvas costs, whatever the picture: the canvas with the
// document's small state, rewritten at every change, and what an opened
// picture has beyond the canvas, written only when that changes. The
// canvas part names its beyond part by a tag that both carry, so a copy
// never reads back as a mix of two pictures. Each part is a short header
// and one LZ4 frame with checksums, so a part damaged on disk reads as
// nothing rather than as a wrong picture or a wrong name.
namespace RecoveryCopy {

// What the copy keeps of the document besides its pixels.
struct State {
    QString name;
    // The file was read as another format than BMP, which is all we write.
    bool otherFormat = false;
    // The file as last read or written: its size, and its modification time
    // in ms since the epoch; -1 when unknown or untitled.
    qint64 fileSize = -1;
    qint64 fileModified = -1;
    // That file, while it is unchanged, holds the part beyond the canvas:
    // read from there when its own part was not written yet.
    bool beyondInFile = false;
};

// The beyond part a canvas part belongs with; tag 0 when it has none.
struct BeyondRef {
    quint64 tag = 0;
    QSize size;
};

struct Canvas {
    QImage canvas; // Format_RGB32
    State state;
    BeyondRef beyond;
};

// A copy read back whole: `beyond` is null when the picture was no larger
// than the canvas.
struct Picture {
    QImage canvas;
    QImage beyond;
    State state;
};

// Whether a canvas of this size encodes: decode() refuses larger ones.
bool encodes(QSize canvas);
// Empty for a canvas that decode() would refuse: none, or larger than a canvas.
QByteArray encode(const QImage& canvas, const State& state, const BeyondRef& beyond = {});
// Nothing unless `bytes` are a whole canvas part this version wrote.
std::optional<Canvas> decode(const QByteArray& bytes);

// The canvas part's header, enough to tell a copy from anything else
// before reading it all.
constexpr qsizetype kHeaderBytes = 12;
bool looksLikeCanvasPart(const QByteArray& header);
// The largest canvas part there can be: anything larger is not one.
constexpr qint64 kMaxCanvasPartBytes = qint64(4) * 1024 * 1024;

// Writes `beyond` to `device` a band at a time, so that no second copy of a
// large picture is held; false when the device refused.
bool writeBeyond(QIODevice& device, const QImage& beyond, quint64 tag);
// True when `device` begins as the beyond part `ref` names; it is left
// after the header.
bool beginsBeyondPart(QIODevice& device, const BeyondRef& ref);
// The beyond part `ref` names, read a chunk at a time straight into the
// picture; null unless the device holds exactly that part, whole.
QImage readBeyond(QIODevice& device, const BeyondRef& ref);
// The largest beyond part there can be.
qint64 maxBeyondPartBytes(QSize size);

} // namespace RecoveryCopy

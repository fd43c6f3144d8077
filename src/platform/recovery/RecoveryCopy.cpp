#include "platform/recovery/RecoveryCopy.h"

#include <QIODevice>
#include <QtEndian>

#include <lz4frame.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char kCanvasMagic[] = "PNSLCOPY";
constexpr char kBeyondMagic[] = "PNSLBYND";
constexpr qsizetype kMagicBytes = 8;
constexpr quint32 kVersion = 2;
// Inside the canvas part's frame: width, height, the name's length, flags,
// the file's size and time, the beyond part's tag, width and height; then
// the name in UTF-8, then the pixels row after row as the canvas holds them.
// The copy is read back only on the machine that wrote it, so their byte
// order is its own.
constexpr qsizetype kContentHeaderBytes = 4 * 4 + 8 * 3 + 4 * 2;
// The beyond part's header, outside its frame: magic, version, tag, width
// and height. Its frame holds the pixels alone.
constexpr qsizetype kBeyondHeaderBytes = kMagicBytes + 4 + 8 + 4 + 4;
// The canvas part holds a canvas, never a photo.
constexpr quint64 kMaxCanvasPixelBytes = quint64(2) * 1024 * 1024;
// As much as Open lets a picture take, and a name far longer than any path.
constexpr quint64 kMaxPixelBytes = quint64(256) * 1024 * 1024;
constexpr quint64 kMaxNameBytes = quint64(64) * 1024;
// LZ4 never packs more than 255 to one, so a frame that claims more content
// than that is damaged, whatever its header's small checksum says.
constexpr quint64 kMaxPackRatio = 255;
constexpr quint32 kOtherFormat = 1;
constexpr quint32 kBeyondInFile = 2;
// Rows packed or unpacked at a time in the beyond part: about 2 MB of 8192
// pixel rows, so a large picture is never held twice.
constexpr int kBandRows = 64;
constexpr qint64 kReadChunk = qint64(1) << 20;

void putU32(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void putU64(QByteArray& out, quint64 value) {
    const quint64 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

quint32 u32At(const char* bytes) {
    return qFromLittleEndian<quint32>(bytes);
}

quint64 u64At(const char* bytes) {
    return qFromLittleEndian<quint64>(bytes);
}

LZ4F_preferences_t preferences(quint64 contentBytes) {
    LZ4F_preferences_t preferences = LZ4F_INIT_PREFERENCES;
    // Each packed block's own checksum vouches for the bytes on disk, which
    // unpack to exactly what was packed; summing the packed bytes rather
    // than the unpacked pixels costs a thirtieth.
    preferences.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    preferences.frameInfo.contentSize = contentBytes;
    return preferences;
}

using Compression = std::unique_ptr<LZ4F_cctx, decltype(&LZ4F_freeCompressionContext)>;
using Decompression = std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)>;

Decompression decompression() {
    LZ4F_dctx* context = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION)))
        context = nullptr;
    return Decompression(context, &LZ4F_freeDecompressionContext);
}

// Unpacks `frame` into `target` from `out` on; the frame's end sets `ended`.
bool unpack(LZ4F_dctx* context, const char* frame, size_t frameBytes, char* target,
            size_t targetBytes, size_t& out, bool& ended) {
    size_t in = 0;
    while (in < frameBytes) {
        if (ended)
            return false; // bytes after the frame
        size_t source = frameBytes - in;
        size_t room = targetBytes - out;
        const size_t expected =
            LZ4F_decompress(context, target + out, &room, frame + in, &source, nullptr);
        if (LZ4F_isError(expected) || (source == 0 && room == 0))
            return false;
        in += source;
        out += room;
        ended = expected == 0;
    }
    return true;
}

// The frame's content size, checked against what the caller expects and
// what so many packed bytes can hold.
std::optional<quint64> contentSize(LZ4F_dctx* context, const char* frame, size_t& frameBytes) {
    LZ4F_frameInfo_t info = LZ4F_INIT_FRAMEINFO;
    size_t in = frameBytes;
    if (LZ4F_isError(LZ4F_getFrameInfo(context, &info, frame, &in)))
        return std::nullopt;
    frameBytes = in;
    return info.contentSize;
}

// The frame's whole content, or nothing when the frame is cut short, damaged
// or followed by anything.
std::optional<QByteArray> unpackFrame(const char* frame, size_t frameBytes) {
    const Decompression context = decompression();
    if (!context)
        return std::nullopt;
    size_t headerBytes = frameBytes;
    const std::optional<quint64> contentBytes = contentSize(context.get(), frame, headerBytes);
    if (!contentBytes || *contentBytes < quint64(kContentHeaderBytes) ||
        *contentBytes > kMaxCanvasPixelBytes + kMaxNameBytes + kContentHeaderBytes ||
        *contentBytes > quint64(frameBytes) * kMaxPackRatio)
        return std::nullopt;
    QByteArray content(qsizetype(*contentBytes), Qt::Uninitialized);
    size_t out = 0;
    bool ended = false;
    if (!unpack(context.get(), frame + headerBytes, frameBytes - headerBytes, content.data(),
                size_t(content.size()), out, ended) ||
        !ended || out != *contentBytes)
        return std::nullopt;
    return content;
}

} // namespace

namespace RecoveryCopy {

bool encodes(QSize canvas) {
    return !canvas.isEmpty() &&
           quint64(canvas.width()) * quint64(canvas.height()) * 4 <= kMaxCanvasPixelBytes;
}

QByteArray encode(const QImage& source, const State& state, const BeyondRef& beyond) {
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    // A canvas that would never read back is not written at all.
    if (image.isNull() || !encodes(image.size()))
        return {};
    const QByteArray nameBytes = state.name.toUtf8();
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    QByteArray content;
    content.reserve(kContentHeaderBytes + nameBytes.size() + rowBytes * image.height());
    putU32(content, quint32(image.width()));
    putU32(content, quint32(image.height()));
    putU32(content, quint32(nameBytes.size()));
    putU32(content,
           (state.otherFormat ? kOtherFormat : 0) | (state.beyondInFile ? kBeyondInFile : 0));
    putU64(content, quint64(state.fileSize));
    putU64(content, quint64(state.fileModified));
    putU64(content, beyond.tag);
    const QSize beyondSize = beyond.tag != 0 ? beyond.size : QSize(0, 0);
    putU32(content, quint32(beyondSize.width()));
    putU32(content, quint32(beyondSize.height()));
    content.append(nameBytes);
    for (int y = 0; y < image.height(); ++y)
        content.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);

    const LZ4F_preferences_t settings = preferences(quint64(content.size()));
    const size_t bound = LZ4F_compressFrameBound(size_t(content.size()), &settings);
    QByteArray bytes(kHeaderBytes + qsizetype(bound), Qt::Uninitialized);
    std::memcpy(bytes.data(), kCanvasMagic, kMagicBytes);
    qToLittleEndian(kVersion, bytes.data() + kMagicBytes);
    const size_t packed = LZ4F_compressFrame(
        bytes.data() + kHeaderBytes, bound, content.constData(), size_t(content.size()), &settings);
    if (LZ4F_isError(packed))
        return {};
    bytes.truncate(kHeaderBytes + qsizetype(packed));
    return bytes;
}

bool looksLikeCanvasPart(const QByteArray& header) {
    return header.size() >= kHeaderBytes &&
           std::memcmp(header.constData(), kCanvasMagic, kMagicBytes) == 0 &&
           u32At(header.constData() + kMagicBytes) == kVersion;
}

std::optional<Canvas> decode(const QByteArray& bytes) {
    if (!looksLikeCanvasPart(bytes))
        return std::nullopt;
    const std::optional<QByteArray> content =
        unpackFrame(bytes.constData() + kHeaderBytes, size_t(bytes.size() - kHeaderBytes));
    if (!content)
        return std::nullopt;
    const char* at = content->constData();
    const quint64 width = u32At(at);
    const quint64 height = u32At(at + 4);
    const quint64 nameBytes = u32At(at + 8);
    const quint32 flags = u32At(at + 12);
    Canvas copy;
    copy.state.otherFormat = flags & kOtherFormat;
    copy.state.beyondInFile = flags & kBeyondInFile;
    copy.state.fileSize = qint64(u64At(at + 16));
    copy.state.fileModified = qint64(u64At(at + 24));
    copy.beyond.tag = u64At(at + 32);
    const quint64 beyondWidth = u32At(at + 40);
    const quint64 beyondHeight = u32At(at + 44);
    // Two 32-bit sizes multiply within 64 bits, but not four times over:
    // each product is held to its bound in pixels, before it counts bytes.
    // A part with no beyond part has no size for one either.
    if (width == 0 || height == 0 || width * height > kMaxCanvasPixelBytes / 4 ||
        nameBytes > kMaxNameBytes || (flags & ~(kOtherFormat | kBeyondInFile)) != 0 ||
        beyondWidth * beyondHeight > kMaxPixelBytes / 4 ||
        (copy.beyond.tag == 0 ? beyondWidth != 0 || beyondHeight != 0
                              : beyondWidth == 0 || beyondHeight == 0) ||
        quint64(kContentHeaderBytes) + nameBytes + width * height * 4 != quint64(content->size()))
        return std::nullopt;
    copy.beyond.size = QSize(int(beyondWidth), int(beyondHeight));
    copy.state.name = QString::fromUtf8(at + kContentHeaderBytes, qsizetype(nameBytes));
    copy.canvas = QImage(int(width), int(height), QImage::Format_RGB32);
    if (copy.canvas.isNull())
        return std::nullopt;
    const char* rows = at + kContentHeaderBytes + nameBytes;
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < int(height); ++y)
        std::memcpy(copy.canvas.scanLine(y), rows + size_t(y) * rowBytes, rowBytes);
    return copy;
}

qint64 maxBeyondPartBytes(QSize size) {
    const quint64 pixels = quint64(size.width()) * quint64(size.height()) * 4;
    const LZ4F_preferences_t settings = preferences(pixels);
    return kBeyondHeaderBytes + qint64(LZ4F_compressFrameBound(size_t(pixels), &settings));
}

bool writeBeyond(QIODevice& device, const QImage& beyond, quint64 tag) {
    const qsizetype rowBytes = qsizetype(beyond.width()) * 4;
    const LZ4F_preferences_t settings = preferences(quint64(rowBytes) * quint64(beyond.height()));
    LZ4F_cctx* made = nullptr;
    if (beyond.isNull() || LZ4F_isError(LZ4F_createCompressionContext(&made, LZ4F_VERSION)))
        return false;
    const Compression context(made, &LZ4F_freeCompressionContext);
    QByteArray header;
    header.append(kBeyondMagic, kMagicBytes);
    putU32(header, kVersion);
    putU64(header, tag);
    putU32(header, quint32(beyond.width()));
    putU32(header, quint32(beyond.height()));
    QByteArray packed(qsizetype(LZ4F_compressBound(size_t(rowBytes) * kBandRows, &settings) +
                                LZ4F_HEADER_SIZE_MAX),
                      Qt::Uninitialized);
    auto* target = packed.data();
    const size_t room = size_t(packed.size());
    size_t written = LZ4F_compressBegin(context.get(), target, room, &settings);
    if (LZ4F_isError(written) || device.write(header) != header.size() ||
        device.write(target, qint64(written)) != qint64(written))
        return false;
    for (int top = 0; top < beyond.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, beyond.height() - top);
        QImage band = beyond.copy(0, top, beyond.width(), rows);
        if (band.format() != QImage::Format_RGB32)
            band = band.convertToFormat(QImage::Format_RGB32);
        if (band.isNull())
            return false;
        written = LZ4F_compressUpdate(context.get(), target, room, band.constBits(),
                                      size_t(rowBytes) * size_t(rows), nullptr);
        if (LZ4F_isError(written) || device.write(target, qint64(written)) != qint64(written))
            return false;
    }
    written = LZ4F_compressEnd(context.get(), target, room, nullptr);
    return !LZ4F_isError(written) && device.write(target, qint64(written)) == qint64(written);
}

bool beginsBeyondPart(QIODevice& device, const BeyondRef& ref) {
    const QByteArray header = device.read(kBeyondHeaderBytes);
    return header.size() == kBeyondHeaderBytes &&
           std::memcmp(header.constData(), kBeyondMagic, kMagicBytes) == 0 &&
           u32At(header.constData() + kMagicBytes) == kVersion && ref.tag != 0 &&
           u64At(header.constData() + 12) == ref.tag &&
           int(u32At(header.constData() + 20)) == ref.size.width() &&
           int(u32At(header.constData() + 24)) == ref.size.height();
}

QImage readBeyond(QIODevice& device, const BeyondRef& ref) {
    const Decompression context = decompression();
    if (ref.size.isEmpty() || !context || !beginsBeyondPart(device, ref))
        return {};
    // The frame must claim the whole picture before a picture is made: a
    // damaged part costs no allocation of the size its header names.
    const size_t total = size_t(ref.size.width()) * size_t(ref.size.height()) * 4;
    QByteArray chunk = device.read(kReadChunk);
    size_t frameHeader = size_t(chunk.size());
    const std::optional<quint64> claimed =
        contentSize(context.get(), chunk.constData(), frameHeader);
    if (!claimed || *claimed != total)
        return {};
    QImage image(ref.size, QImage::Format_RGB32);
    // Rows of 32-bit pixels follow each other with no gap.
    if (image.isNull() || size_t(image.sizeInBytes()) != total)
        return {};
    size_t out = 0;
    bool ended = false;
    auto* target = reinterpret_cast<char*>(image.bits());
    size_t skip = frameHeader;
    while (!chunk.isEmpty()) {
        if (!unpack(context.get(), chunk.constData() + skip, size_t(chunk.size()) - skip, target,
                    total, out, ended))
            return {};
        skip = 0;
        chunk = device.read(kReadChunk);
    }
    return ended && out == total ? image : QImage();
}

} // namespace RecoveryCopy

#include "canvas/PackedPixels.h"

#include <lz4.h>

#include <cstring>
#include <vector>

namespace {

// The scratch a thread keeps for packing: enough for any canvas.
constexpr int kKeptScratchBytes = 4 * 1024 * 1024;

qsizetype rowBytesOf(QImage::Format format, int width) {
    return (qsizetype(QImage::toPixelFormat(format).bitsPerPixel()) * width + 7) / 8;
}

} // namespace

PackedPixels::PackedPixels(const QImage& image) : PackedPixels(image, image.rect()) {}

PackedPixels::PackedPixels(const QImage& image, const QRect& rect) {
    const QRect part = rect & image.rect();
    if (part.isEmpty())
        return;
    const qsizetype rowBytes = rowBytesOf(image.format(), part.width());
    const qsizetype rawBytes = rowBytes * part.height();
    // LZ4 takes at most about 2 GB at once; a picture we hold is far below.
    // Pixels smaller than a byte are kept only in whole rows.
    if (rawBytes > LZ4_MAX_INPUT_SIZE || (image.depth() < 8 && part.left() != 0))
        return;
    // Whole rows of an image without padding lie in one run and pack from
    // where they are; other rectangles are copied out first.
    const char* rows = reinterpret_cast<const char*>(image.constScanLine(part.top()));
    QByteArray copied;
    if (part.width() != image.width() || image.bytesPerLine() != rowBytes) {
        copied = QByteArray(rawBytes, Qt::Uninitialized);
        const qsizetype leftBytes = rowBytesOf(image.format(), part.left());
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(copied.data() + y * rowBytes,
                        image.constScanLine(part.top() + y) + leftBytes,
                        static_cast<size_t>(rowBytes));
        rows = copied.constData();
    }
    // Packed into memory the thread keeps, since fresh memory costs the
    // system a page fault a page: a canvas step then takes none but what
    // it keeps. A larger rectangle has a buffer of its own.
    const int bound = LZ4_compressBound(int(rawBytes));
    thread_local std::vector<char> kept;
    std::vector<char> own;
    std::vector<char>& out = bound <= kKeptScratchBytes ? kept : own;
    if (out.size() < size_t(bound))
        out.resize(size_t(bound));
    const int size = LZ4_compress_default(rows, out.data(), int(rawBytes), bound);
    const bool packs = size > 0 && size < rawBytes;
    // A photo's noise may not pack at all: then the rows are kept as they are.
    const qsizetype keptBytes = packs ? size : rawBytes;
    packed_ = QByteArray(1 + keptBytes, Qt::Uninitialized);
    packed_[0] = packs ? '\1' : '\0';
    std::memcpy(packed_.data() + 1, packs ? out.data() : rows, static_cast<size_t>(keptBytes));
    size_ = part.size();
    format_ = image.format();
    colours_ = image.colorTable();
}

qsizetype PackedPixels::bytes() const {
    return packed_.capacity() + colours_.capacity() * qsizetype(sizeof(QRgb));
}

std::optional<QImage> PackedPixels::unpack() const {
    if (isNull())
        return std::nullopt;
    QImage image(size_, format_);
    if (image.isNull())
        return std::nullopt;
    image.setColorTable(colours_);
    const qsizetype rowBytes = rowBytesOf(format_, size_.width());
    const qsizetype rawBytes = rowBytes * size_.height();
    // Rows without padding take the pixels straight; others go through one copy.
    const bool straight = image.bytesPerLine() == rowBytes;
    QByteArray raw;
    if (!straight)
        raw = QByteArray(rawBytes, Qt::Uninitialized);
    char* target = straight ? reinterpret_cast<char*>(image.bits()) : raw.data();
    if (packed_.at(0) == '\1') {
        if (LZ4_decompress_safe(packed_.constData() + 1, target, int(packed_.size() - 1),
                                int(rawBytes)) != rawBytes)
            return std::nullopt;
    } else if (packed_.size() - 1 == rawBytes) {
        std::memcpy(target, packed_.constData() + 1, static_cast<size_t>(rawBytes));
    } else {
        return std::nullopt;
    }
    if (!straight)
        for (int y = 0; y < size_.height(); ++y)
            std::memcpy(image.scanLine(y), raw.constData() + y * rowBytes,
                        static_cast<size_t>(rowBytes));
    return image;
}

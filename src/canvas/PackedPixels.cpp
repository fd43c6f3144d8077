#include "canvas/PackedPixels.h"

#include <lz4.h>

#include <cstring>

namespace {

qsizetype rowBytesOf(QImage::Format format, int width) {
    return (qsizetype(QImage::toPixelFormat(format).bitsPerPixel()) * width + 7) / 8;
}

} // namespace

PackedPixels::PackedPixels(const QImage& image) : PackedPixels(image, image.rect()) {}

// A photo's noise may not pack at all: then the rows are kept as they are.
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
    QByteArray raw(rawBytes, Qt::Uninitialized);
    const qsizetype leftBytes = rowBytesOf(image.format(), part.left());
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(raw.data() + y * rowBytes, image.constScanLine(part.top() + y) + leftBytes,
                    static_cast<size_t>(rowBytes));
    const int bound = LZ4_compressBound(int(rawBytes));
    QByteArray packed(1 + qsizetype(bound), Qt::Uninitialized);
    const int size = LZ4_compress_default(raw.constData(), packed.data() + 1, int(rawBytes), bound);
    if (size > 0 && size < rawBytes) {
        packed[0] = '\1';
        // The worst case's capacity would stay held otherwise.
        packed_ = QByteArray(packed.constData(), 1 + qsizetype(size));
    } else {
        raw.prepend('\0');
        raw.squeeze();
        packed_ = std::move(raw);
    }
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
    QByteArray raw;
    const char* rows = packed_.constData() + 1;
    if (packed_.at(0) == '\1') {
        raw = QByteArray(rawBytes, Qt::Uninitialized);
        const int unpacked = LZ4_decompress_safe(packed_.constData() + 1, raw.data(),
                                                 int(packed_.size() - 1), int(rawBytes));
        if (unpacked != rawBytes)
            return std::nullopt;
        rows = raw.constData();
    } else if (packed_.size() - 1 != rawBytes) {
        return std::nullopt;
    }
    for (int y = 0; y < size_.height(); ++y)
        std::memcpy(image.scanLine(y), rows + y * rowBytes, static_cast<size_t>(rowBytes));
    return image;
}

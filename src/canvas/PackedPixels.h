#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <optional>

// A rectangle of an image's pixels kept packed with LZ4, in the image's own
// format, so a drawing of flat colours costs a twentieth of its pixels. The
// buffer holds exactly what it keeps: bytes() is what the process holds.
class PackedPixels {
public:
    PackedPixels() = default;
    // The whole image, or the rectangle `rect` of it.
    explicit PackedPixels(const QImage& image);
    PackedPixels(const QImage& image, const QRect& rect);

    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    qsizetype bytes() const;

    // The pixels again; nothing when the packed bytes do not unpack to
    // exactly the rectangle's pixels, so damage never shows as garbage.
    std::optional<QImage> unpack() const;

private:
    QSize size_;
    QImage::Format format_ = QImage::Format_Invalid;
    QList<QRgb> colours_;
    QByteArray packed_; // first byte: 1 packed, 0 stored as it is
};

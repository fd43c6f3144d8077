// recovery_corpus <folder>
// Writes recovery copies into <folder>, creating it, as the seed corpus of
// fuzz_recoverycopy: canvas parts and beyond parts as a running program
// writes them, and as a kill or a power cut leaves them, cut short at each
// field or with bytes after the end. The same files every time.
#include "platform/recovery/RecoveryCopy.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <cstdio>

namespace {

// A child's drawing: a few strokes on white, which packs as drawings do.
QImage drawing(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 5));
    painter.drawLine(10, 10, size.width() - 10, size.height() / 2);
    painter.setBrush(Qt::blue);
    painter.drawEllipse(QRect(size.width() / 3, size.height() / 3, 40, 30));
    return image;
}

// Noise that LZ4 cannot pack, the same every time.
QImage noise(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = (state = state * 1103515245 + 12345) | 0xff000000;
    }
    return image;
}

QByteArray beyondPart(const QImage& beyond, quint64 tag) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    RecoveryCopy::writeBeyond(buffer, beyond, tag);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const quint64 tag = 0x5eed5eed5eed5eedull;
    const QList<std::pair<QString, QByteArray>> whole = {
        {"canvas-untitled", RecoveryCopy::encode(drawing({471, 429}), {})},
        {"canvas-tiny", RecoveryCopy::encode(drawing({1, 1}), {"a", false, 0, 0})},
        {"canvas-named",
         RecoveryCopy::encode(drawing({120, 90}), {"/home/barn/Bilder/hus på ängen.bmp", false,
                                                   1440054, 1765000000000})},
        {"canvas-from-jpeg",
         RecoveryCopy::encode(noise({16, 12}), {"/tmp/foto.jpg", true, 512000, -1})},
        {"canvas-with-beyond", RecoveryCopy::encode(drawing({64, 48}), {"stor.bmp", false, 1, 2},
                                                    {tag, QSize(300, 200)})},
        {"beyond-drawing", beyondPart(drawing({300, 200}), tag)},
        {"beyond-noise", beyondPart(noise({40, 30}), tag)},
        {"beyond-one-pixel", beyondPart(noise({1, 1}), 1)},
    };
    int written = 0;
    bool failed = false;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + '/' + name);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            ++written;
        else
            failed = true;
    };
    for (const auto& [name, bytes] : whole) {
        write(name, bytes);
        // Cut in the header, in the frame's header, in the first block and
        // before the end mark; and followed by what a longer file left.
        for (const qsizetype cut : {qsizetype(4), qsizetype(12), qsizetype(20), qsizetype(40),
                                    bytes.size() / 2, bytes.size() - 4})
            if (cut > 0 && cut < bytes.size())
                write(QString("%1-cut-%2").arg(name).arg(cut), bytes.left(cut));
        write(name + "-trailing", bytes + QByteArray(16, '\0'));
    }
    std::printf("%d files in %s\n", written, argv[1]);
    return failed ? 1 : 0;
}

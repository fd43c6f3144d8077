// libFuzzer target for the reader of the recovery copy, which reads what a
// killed program left on disk: any bytes, as a canvas part or as a beyond
// part, must give a whole copy or nothing, never a crash, a hang or an
// allocation past the beyond part's limit; a canvas part that reads back
// must write and read back as the same copy. Built only with clang; the seed
// corpus comes from recovery_corpus (see docs/developing.md, Fuzzing):
//   build-fuzz/tests/recovery_corpus /tmp/recovery-seeds
//   build-fuzz/tests/fuzz_recoverycopy -timeout=10 -malloc_limit_mb=257 -max_len=65536
//       /tmp/recovery-corpus /tmp/recovery-seeds
#include "platform/recovery/RecoveryCopy.h"

#include <QBuffer>
#include <QtEndian>

#include <lz4frame.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

constexpr qsizetype kHeaderBytes = RecoveryCopy::kHeaderBytes;
// The beyond part's: magic, version, tag, width and height.
constexpr qsizetype kBeyondHeaderBytes = 28;

// The store reads a beyond part a chunk at a time from a regular file,
// where only a large part has more than one chunk; here the chunk is short,
// its length picked by the input, so the frame is cut anywhere.
class Chunked : public QBuffer {
public:
    Chunked(QByteArray* bytes, qint64 chunk) : QBuffer(bytes), chunk_(chunk) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        return QBuffer::readData(data, std::min(maxSize, chunk_));
    }

private:
    qint64 chunk_;
};

// The beyond part as its own header names it, within the limits a canvas
// part that names it is held to.
RecoveryCopy::BeyondRef namedBy(const QByteArray& bytes) {
    if (bytes.size() < kBeyondHeaderBytes || !bytes.startsWith("PNSLBYND"))
        return {};
    const quint64 width = qFromLittleEndian<quint32>(bytes.constData() + 20);
    const quint64 height = qFromLittleEndian<quint32>(bytes.constData() + 24);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff ||
        width * height * 4 > quint64(256) * 1024 * 1024)
        return {};
    return {qFromLittleEndian<quint64>(bytes.constData() + 12), QSize(int(width), int(height))};
}

bool same(const RecoveryCopy::Canvas& a, const RecoveryCopy::Canvas& b) {
    return a.canvas == b.canvas && a.state.name == b.state.name &&
           a.state.otherFormat == b.state.otherFormat && a.state.fileSize == b.state.fileSize &&
           a.state.fileModified == b.state.fileModified && a.beyond.tag == b.beyond.tag &&
           a.beyond.size == b.beyond.size;
}

// Where the canvas part's frame keeps its sizes, flags, times and tag.
struct Field {
    int offset;
    int bytes;
};
constexpr Field kContentFields[] = {{0, 4},  {4, 4},  {8, 4},  {12, 4}, {16, 8},
                                    {24, 8}, {32, 8}, {40, 4}, {44, 4}};
constexpr quint64 kInteresting[] = {
    0,
    1,
    2,
    3,
    4,
    255,
    256,
    471,
    429,
    0x7fff,
    0x8000,
    0xffff,
    0x10000,
    8192,
    8193,
    0x7fffffff,
    0x80000000,
    0xfffffffe,
    0xffffffff,
    0x40000000,
    0x20000000,
    0x100000000ull,
    0xffffffffffffffffull,
};
constexpr size_t kMaxContent = size_t(4) * 1024 * 1024;

// The canvas part's frame unpacked, checksums and all, or nothing.
std::optional<QByteArray> unpacked(const uint8_t* frame, size_t size) {
    LZ4F_dctx* context = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION)))
        return std::nullopt;
    QByteArray content(kMaxContent, Qt::Uninitialized);
    size_t out = 0;
    size_t in = 0;
    size_t left = 1;
    while (in < size && left != 0 && !LZ4F_isError(left)) {
        size_t source = size - in;
        size_t room = kMaxContent - out;
        left = LZ4F_decompress(context, content.data() + out, &room, frame + in, &source, nullptr);
        if (source == 0 && room == 0)
            break;
        in += source;
        out += room;
    }
    LZ4F_freeDecompressionContext(context);
    if (left != 0)
        return std::nullopt;
    content.truncate(qsizetype(out));
    return content;
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(quiet);
    return 0;
}

// A part's frame has checksums that no plain mutation keeps, and the canvas
// part's fields lie inside it; half the time the frame is unpacked, its
// content mutated (a canvas part's field often set to a value that bounds
// are made of) and packed again with right checksums, so the checks behind
// them are reached as well.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    const QByteArray start = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(std::min<size_t>(size, 8)));
    const bool canvas = start == "PNSLCOPY";
    const size_t header = canvas ? size_t(kHeaderBytes) : size_t(kBeyondHeaderBytes);
    if (size <= header || random() % 2 == 0 || !(canvas || start == "PNSLBYND"))
        return LLVMFuzzerMutate(data, size, maxSize);
    std::optional<QByteArray> content = unpacked(data + header, size - header);
    if (!content)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (canvas && random() % 2 == 0 && content->size() >= 48) {
        const Field field = kContentFields[random() % std::size(kContentFields)];
        quint64 value = kInteresting[random() % std::size(kInteresting)];
        if (random() % 4 == 0)
            value = quint64(content->size()) + random() % 3 - 1;
        for (int i = 0; i < field.bytes; ++i)
            (*content)[field.offset + i] = char(value >> (8 * i));
    } else {
        const qsizetype was = content->size();
        content->resize(was + 64);
        content->resize(qsizetype(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(content->data()),
                                                   size_t(was), size_t(was) + 64)));
    }
    LZ4F_preferences_t settings = LZ4F_INIT_PREFERENCES;
    settings.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    settings.frameInfo.contentSize = quint64(content->size());
    const size_t bound = LZ4F_compressFrameBound(size_t(content->size()), &settings);
    if (header + bound > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t packed = LZ4F_compressFrame(data + header, bound, content->constData(),
                                             size_t(content->size()), &settings);
    if (LZ4F_isError(packed))
        return LLVMFuzzerMutate(data, size, maxSize);
    return header + packed;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // As a canvas part, read whole as the store reads it.
    if (const std::optional<RecoveryCopy::Canvas> copy = RecoveryCopy::decode(bytes)) {
        if (copy->canvas.isNull() || copy->canvas.format() != QImage::Format_RGB32 ||
            (copy->beyond.tag == 0) != copy->beyond.size.isEmpty() ||
            copy->beyond.size.width() < 0 || copy->beyond.size.height() < 0)
            std::abort();
        const std::optional<RecoveryCopy::Canvas> again =
            RecoveryCopy::decode(RecoveryCopy::encode(copy->canvas, copy->state, copy->beyond));
        if (!again || !same(*copy, *again))
            std::abort();
    }

    // As a beyond part, read a chunk at a time into the picture it names.
    const RecoveryCopy::BeyondRef ref = namedBy(bytes);
    if (ref.tag != 0) {
        Chunked device(&bytes, 1 + qint64(data[12]) * 16); // the tag's lowest byte
        if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            std::abort();
        const QImage beyond = RecoveryCopy::readBeyond(device, ref);
        if (!beyond.isNull() && beyond.size() != ref.size)
            std::abort();
    }
    return 0;
}

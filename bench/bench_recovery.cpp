// What the recovery copy costs a gesture: the release of a stroke in the
// real window (the undo step and the copy written), with a drawing of the
// canvas's size and with an 8192 x 8192 picture open; the copy's write and
// its packing alone; against a plain copy of the canvas's bytes in the same
// run. The state folder is a temporary one on the same disk as the user's
// home. Run with `make bench`.
#include "BenchRig.h"
#include "app/Form1.h"
#include "canvas/PictureBox.h"
#include "platform/files/OrderedWriter.h"
#include "platform/recovery/RecoveryCopy.h"
#include "platform/recovery/RecoveryStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

struct Window {
    QTemporaryDir home{QDir::homePath() + QStringLiteral("/pensilo-bench-XXXXXX")};
    // Every dialog cancelled: the benchmark only draws.
    BenchDialogs dialogs{Dialogs::Answer::Cancel};
    std::unique_ptr<Form1> form;
    QWidget* canvas = nullptr;

    Window() {
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path()));
        form = std::make_unique<Form1>(&dialogs);
        form->showCentred();
        form->startWith({});
        canvas = form->findChild<QWidget*>(QStringLiteral("Picture1"));
    }
    QString stateFolder() const { return home.path() + QStringLiteral("/pensilo"); }

    void click(const QString& control) { clickControl(form.get(), control); }
    void pressAndMove(QPoint from, QPoint to) {
        sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 8; ++step)
            sendMouse(canvas, QEvent::MouseMove, from + (to - from) * step / 8, Qt::LeftButton);
    }
    void release(QPoint at) { sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::NoButton); }

    // A child's drawing: a scene, strokes of the pens and the brush, and
    // stamps. No shapes: their press writes temp.bmp beside the program.
    void drawAPicture() {
        click(QStringLiteral("Image2(1)"));
        const char* tools[] = {"Picture3(183)", "Picture3(186)", "Picture3(194)",
                               "Picture3(44)",  "Picture3(120)", "Picture3(188)"};
        for (int i = 0; i < 24; ++i) {
            click(QString::fromLatin1(tools[i % 6]));
            const QPoint from(20 + i * 67 % 420, 20 + i * 43 % 380);
            pressAndMove(from, from + QPoint(i * 13 % 60, i * 7 % 50));
            release(from + QPoint(i * 13 % 60, i * 7 % 50));
        }
        click(QStringLiteral("Picture3(186)"));
    }
};
Window* window = nullptr;

// A window that opened a picture of the largest size Open takes (`whole`),
// or its top-left part of the canvas's size: the same canvas either way.
// Made once each, at its benchmark's first run.
Window* openedWindow(bool whole) {
    static std::unique_ptr<Window> opened[2];
    std::unique_ptr<Window>& shown = opened[whole ? 1 : 0];
    if (shown)
        return shown.get();
    shown = std::make_unique<Window>();
    QImage picture(8192, 8192, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x * 7 % 256, y * 3 % 256, (x ^ y) % 256);
    }
    if (!whole)
        picture = picture.copy(0, 0, PictureBox::kWidth, PictureBox::kHeight);
    const QString file = shown->home.filePath(QStringLiteral("bild.png"));
    picture.save(file, "PNG", 100);
    shown->form->openFile(file);
    QApplication::processEvents();
    return shown.get();
}

void BM_CopyWholeImage(benchmark::State& state) {
    const size_t bytes = size_t(PictureBox::kWidth) * PictureBox::kHeight * 4;
    std::vector<uchar> source(bytes, 0x7f), target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWholeImage);

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The release that ends a stroke: the step closed and packed, the copy
// handed to the writer; with a drawing of the canvas's size (0), with an
// 8192 x 8192 picture open (1), and with its canvas-sized part open (2),
// whose releases write the same as (1) when the copy's cost is bounded by
// the canvas. Only the release on the window's thread is timed; the writer
// then packs and writes the copy, untimed. The slowest is kept twice: as
// the clock saw it, which on a busy machine includes time the system gave
// to other programs, and as this thread's own processor time. What a
// release writes, the writer's share included, is counted by the system.
void BM_StrokeReleaseWithCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Window* shown = state.range(0) == 0 ? window : openedWindow(state.range(0) == 1);
    double slowest = 0;
    double slowestOwn = 0;
    double written = 0;
    int n = 0;
    for (auto _ : state) {
        const QPoint from(100 + n % 50, 100 + n % 70);
        const QPoint to(220 + n % 60, 260 - n % 40);
        shown->pressAndMove(from, to);
        const double writtenBefore = bytesWritten();
        const auto start = Clock::now();
        const double startOwn = threadSeconds();
        shown->release(to);
        slowestOwn = std::max(slowestOwn, threadSeconds() - startOwn);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        OrderedWriter::shared().waitUntilDone();
        written += bytesWritten() - writtenBefore;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        ++n;
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["slowest_own_ms"] = slowestOwn * 1000;
    state.counters["KiB_written"] = written / n / 1024;
}
BENCHMARK(BM_StrokeReleaseWithCopy)->DenseRange(0, 2)->UseManualTime()->Iterations(2000);

QImage drawnCanvas() {
    return window->form->findChild<QWidget*>(QStringLiteral("Picture1"))->grab().toImage();
}

void BM_CopyPacked(benchmark::State& state) {
    const QImage picture = drawnCanvas().convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    for (auto _ : state) {
        bytes = RecoveryCopy::encode(picture, {QStringLiteral("/home/barn/Bilder/hus.bmp")});
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["KiB"] = double(bytes.size()) / 1024;
    state.counters["packed_to_1"] = double(picture.sizeInBytes()) / double(bytes.size());
}
BENCHMARK(BM_CopyPacked);

void BM_CopyWritten(benchmark::State& state) {
    const QImage picture = drawnCanvas().convertToFormat(QImage::Format_RGB32);
    QTemporaryDir folder(QDir::homePath() + QStringLiteral("/pensilo-bench-XXXXXX"));
    RecoveryStore store(folder.path());
    store.claimOwnLock();
    // Packed and written by the writer: each copy is waited for.
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            store.keep(picture, {QStringLiteral("/home/barn/Bilder/hus.bmp")}));
        store.waitUntilWritten();
    }
    store.discard();
}
BENCHMARK(BM_CopyWritten);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Window shown;
    shown.drawAPicture();
    QApplication::processEvents();
    window = &shown;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

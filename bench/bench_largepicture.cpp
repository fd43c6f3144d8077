// What each kind of event costs the window's thread with a noisy 8192 x 8192
// picture open, beside the same events with a picture of the canvas's size
// in the same run: a stroke, a shape, a stamp, a scene, Ctrl+Z, Ctrl+Y and
// New answered Nej. Each event is timed from its delivery to its return to
// the event loop (median, 99th percentile, worst); the one ordered writer
// then finishes what the event gave it, untimed, and what the process wrote
// for the event is counted by the system, the writer's share included. What
// the process holds is read after the picture opens and after the rounds.
// A plain timing program; `make bench` passes it flags it does not need.
#include "BenchRig.h"
#include "app/Form1.h"
#include "platform/files/OrderedWriter.h"
#include "platform/files/PictureFile.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * 4096 / (1024 * 1024);
}

// This thread's own processor time: on a busy machine the clock also counts
// time the system gave to other programs.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures {
    std::vector<double> ms;
    std::vector<double> ownMs;
    double written = 0;
};

class Window {
public:
    explicit Window(int side) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path()));
        form = std::make_unique<Form1>(&dialogs);
        form->showCentred();
        form->startWith({});
        canvas = form->findChild<QWidget*>(QStringLiteral("Picture1"));
        // Noise: what a photo's grain is to LZ4, a picture it cannot pack.
        QImage picture(side, side, QImage::Format_RGB32);
        std::mt19937 random(8192);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = 0xff000000u | (random() & 0xffffffu);
        }
        const QString file = home.filePath(QStringLiteral("brus.bmp"));
        PictureFile::saveBmp(picture, file);
        picture = QImage();
        const double before = bytesWritten();
        form->openFile(file);
        settle();
        openWritten = bytesWritten() - before;
    }

    // Times one event on the window's thread, then lets the writer finish.
    void time(const std::string& kind, const std::function<void()>& event) {
        const double before = bytesWritten();
        const auto start = std::chrono::steady_clock::now();
        const double startOwn = threadMs();
        event();
        const double own = threadMs() - startOwn;
        const auto end = std::chrono::steady_clock::now();
        settle();
        Figures& figures = events[kind];
        figures.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        figures.ownMs.push_back(own);
        figures.written += bytesWritten() - before;
    }

    void round(int n) {
        const QPoint at(40 + n * 37 % 300, 40 + n * 53 % 300);
        click(QStringLiteral("Picture3(183)"));
        gesture("stroke", at, at + QPoint(80, 30));
        click(QStringLiteral("Picture3(189)"));
        gesture("shape", at + QPoint(10, 10), at + QPoint(70, 60));
        click(QStringLiteral("Picture3(%1)").arg(n * 17 % 183));
        gesture("stamp", at + QPoint(30, 30), at + QPoint(30, 30));
        time("scene", [&] { click(QStringLiteral("Image2(%1)").arg(n % 6)); });
        time("Ctrl+Z", [&] { key(Qt::Key_Z); });
        time("Ctrl+Y", [&] { key(Qt::Key_Y); });
        time("Ctrl+Z", [&] { key(Qt::Key_Z); });
        time("Nytt, Nej", [&] { key(Qt::Key_N); });
        time("Ctrl+Z", [&] { key(Qt::Key_Z); });
    }

    QTemporaryDir home{QDir::homePath() + QStringLiteral("/pensilo-bench-XXXXXX")};
    // New is answered Nej; nothing else is asked of a fresh state folder.
    BenchDialogs dialogs{Dialogs::Answer::No};
    std::unique_ptr<Form1> form;
    QWidget* canvas = nullptr;
    std::map<std::string, Figures> events;
    double openWritten = 0;

private:
    static void settle() {
        QApplication::processEvents();
        OrderedWriter::shared().waitUntilDone();
    }
    void click(const QString& control) { clickControl(form.get(), control); }
    // Press, moves and release each timed as the gesture's events.
    void gesture(const std::string& kind, QPoint from, QPoint to) {
        time(kind, [&] { sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton); });
        for (int step = 1; step <= 6; ++step)
            time(kind, [&] {
                sendMouse(canvas, QEvent::MouseMove, from + (to - from) * step / 6, Qt::LeftButton);
            });
        time(kind, [&] { sendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton); });
    }
    // As the keyboard delivers a shortcut: its override first, then the key.
    void key(Qt::Key key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QKeyEvent override(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &override);
        if (override.isAccepted())
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &release);
    }
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kRounds = 40;
    std::printf("%-11s %-10s %9s %9s %9s %9s %9s %6s %10s\n", "picture", "event", "median_ms",
                "p99_ms", "worst_ms", "own_med", "own_worst", "count", "KiB/event");
    double largeOpened = 0;
    double largeAfter = 0;
    for (const int side : {471, 8192}) {
        Window window(side);
        const double opened = residentMiB();
        for (int n = 0; n < kRounds; ++n)
            window.round(n);
        const std::string name = side == 471 ? "canvas" : "8192x8192";
        for (const auto& [kind, figures] : window.events)
            std::printf("%-11s %-10s %9.3f %9.3f %9.3f %9.3f %9.3f %6zu %10.1f\n", name.c_str(),
                        kind.c_str(), percentile(figures.ms, 0.5), percentile(figures.ms, 0.99),
                        percentile(figures.ms, 1.0), percentile(figures.ownMs, 0.5),
                        percentile(figures.ownMs, 1.0), figures.ms.size(),
                        figures.written / double(figures.ms.size()) / 1024);
        std::printf("%-11s %-10s %63.1f\n", name.c_str(), "Öppna", window.openWritten / 1024);
        if (side == 8192) {
            largeOpened = opened;
            largeAfter = residentMiB();
        }
    }
    std::printf("resident with the 8192x8192 picture: %.0f MiB opened, %.0f MiB after %d rounds "
                "(the picture itself is 256 MiB)\n",
                largeOpened, largeAfter, kRounds);
    return 0;
}

// Undo and redo through the keys of the real window: every kind of step, the
// title that travels with a picture, and a property over random sessions.
#include "FormRig.h"
#include "canvas/UndoHistory.h"
#include "pickers/ScenePanel.h"
#include "platform/files/OrderedWriter.h"
#include "platform/files/PictureFile.h"
#include "platform/widgets/ImageControl.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <random>

using Answer = Dialogs::Answer;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the process holds in memory, as the system counts it.
qint64 residentBytes() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLongLong() * 4096 : -1;
}

enum class Action { Stroke, Shape, Stamp, Scene, Open, New, OpenSame };

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private:
    FormRig rig;
    std::unique_ptr<QTemporaryDir> dir;
    QString picture; // a BMP to open, unlike anything drawn here

    void undo() { rig.key(Qt::Key_Z, Qt::ControlModifier); }
    void redo(bool y = true) {
        rig.key(y ? Qt::Key_Y : Qt::Key_Z,
                y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    }
    static QString where(int x, int y) { return QString("(%1, %2)").arg(x).arg(y); }

    // One action a child takes; `n` varies where and with what.
    void act(Action action, int n) {
        const QPoint at(20 + n * 37 % 400, 20 + n * 53 % 380);
        switch (action) {
        case Action::Stroke:
            FormRig::press(rig.button(ToolId::kFirstPen + n % 6));
            rig.drag({at, at + QPoint(40, 10), at + QPoint(15, 50)});
            break;
        case Action::Shape:
            FormRig::press(rig.button(ToolId::kBox + n % 5));
            rig.drag({at, at + QPoint(30, 20), at + QPoint(60, 45)});
            break;
        case Action::Stamp:
            FormRig::press(rig.button(n % 183));
            rig.drag({at});
            break;
        case Action::Scene:
            FormRig::press(rig.scenes().thumbnail(n % 6), Qt::LeftButton, QPoint(20, 20));
            break;
        case Action::Open:
            rig.dialogs.files.push_back(picture);
            rig.key(Qt::Key_O, Qt::ControlModifier);
            break;
        case Action::New:
            rig.dialogs.answers.push_back(Answer::No);
            rig.key(Qt::Key_N, Qt::ControlModifier);
            break;
        case Action::OpenSame: // a file holding the very picture on the canvas
            QVERIFY(PictureFile::saveBmp(rig.canvas(), dir->filePath("samma.bmp")).ok());
            rig.dialogs.files.push_back(dir->filePath("samma.bmp"));
            rig.key(Qt::Key_O, Qt::ControlModifier);
            break;
        }
    }

private slots:
    void initTestCase() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        picture = dir->filePath("moln.bmp");
        QImage clouds(300, 200, QImage::Format_RGB32);
        clouds.fill(qRgb(120, 170, 250));
        QVERIFY(clouds.save(picture, "BMP"));
    }
    void init() {
        QVERIFY(rig.show());
        rig.setSnapshotFolder(dir->path() + "/");
    }
    void cleanup() { rig.form.reset(); }

    // Each kind of step goes back and comes again, pixels and title, with the
    // keyboard focus anywhere in the window.
    void everyKindOfStep_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("focus"); // 0 canvas, 1 tab strip, 2 a palette cell
        QTest::newRow("stroke, canvas") << int(Action::Stroke) << 0;
        QTest::newRow("shape, tab strip") << int(Action::Shape) << 1;
        QTest::newRow("stamp, palette") << int(Action::Stamp) << 2;
        QTest::newRow("scene, canvas") << int(Action::Scene) << 0;
        QTest::newRow("open, tab strip") << int(Action::Open) << 1;
        QTest::newRow("new, palette") << int(Action::New) << 2;
        // Not a pixel changes, but the name does.
        QTest::newRow("open of the picture shown, canvas") << int(Action::OpenSame) << 0;
    }
    void everyKindOfStep() {
        QFETCH(int, action);
        QFETCH(int, focus);
        rig.drawSomething(); // so New and a scene have something to take away
        const QImage before = rig.canvas();
        const QString titleBefore = rig.title();
        act(Action(action), 3);
        const QImage after = rig.canvas();
        const QString titleAfter = rig.title();
        QVERIFY(after != before || titleAfter != titleBefore);
        QWidget* focused = focus == 0   ? static_cast<QWidget*>(rig.canvasWidget())
                           : focus == 1 ? static_cast<QWidget*>(rig.tabStrip())
                                        : rig.palette().cell(7);
        focused->setFocus();
        undo();
        QCOMPARE(rig.canvas(), before);
        QCOMPARE(rig.title(), titleBefore);
        redo(action % 2 == 0);
        QCOMPARE(rig.canvas(), after);
        QCOMPARE(rig.title(), titleAfter);
        undo();
        undo(); // the drawing's own stroke
        QCOMPARE(rig.canvas().pixel(100, 30), qRgb(255, 255, 255));
        undo(); // nothing left: nothing happens
        QCOMPARE(rig.canvas().pixel(100, 30), qRgb(255, 255, 255));
    }

    // Ctrl+S after undoing an Open saves as the picture then was: an
    // untitled drawing and a picture read from a JPEG both ask for a name,
    // never writing over the file that was opened.
    void saveAfterUndoingOpenAsksFirst_data() {
        QTest::addColumn<bool>("fromJpeg");
        QTest::newRow("untitled drawing") << false;
        QTest::newRow("opened from a JPEG") << true;
    }
    void saveAfterUndoingOpenAsksFirst() {
        QFETCH(bool, fromJpeg);
        const QString photo = dir->filePath("foto.jpg");
        QImage sky(500, 450, QImage::Format_RGB32);
        sky.fill(qRgb(40, 90, 200));
        QVERIFY(sky.save(photo, "JPEG"));
        const QByteArray photoBytes = fileBytes(photo);
        if (fromJpeg)
            rig.openNamed(photo);
        rig.drawSomething();
        const QString titleBefore = rig.title();
        act(Action::Open, 0);
        undo();
        QCOMPARE(rig.title(), titleBefore);
        const QString copy = dir->filePath("kopia.bmp");
        rig.dialogs.files.push_back(copy);
        rig.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(rig.dialogs.requests.back().mode, Dialogs::FileMode::Save);
        QCOMPARE(readBack(copy).copy(rig.canvas().rect()), rig.canvas());
        QCOMPARE(readBack(picture).pixel(0, 0), qRgb(120, 170, 250));
        QCOMPARE(fileBytes(photo), photoBytes);
    }

    // A scene pressed by mistake over a picture larger than the canvas, then
    // taken back, at once or after a stroke: the save writes the whole
    // picture again, not the corner, however large the picture and however
    // little it packs (a photo's noise does not pack at all).
    void undoingASceneBringsBackThePictureBeyondTheCanvas_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("noise");
        QTest::addColumn<int>("strokesAfter");
        QTest::newRow("800x600") << QSize(800, 600) << false << 0;
        QTest::newRow("4000x3000 photo") << QSize(4000, 3000) << false << 0;
        // Noise packs not at all: the newest step alone is three times the budget.
        QTest::newRow("noisy 4000x3000 photo") << QSize(4000, 3000) << true << 0;
        QTest::newRow("noisy 4000x3000 photo, a stroke after") << QSize(4000, 3000) << true << 1;
    }
    void undoingASceneBringsBackThePictureBeyondTheCanvas() {
        QFETCH(QSize, size);
        QFETCH(bool, noise);
        QFETCH(int, strokesAfter);
        rig.drawSomething();
        const QString large = dir->filePath("stor.bmp");
        QImage wide(size, QImage::Format_RGB32);
        std::mt19937 random(31);
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < wide.width(); ++x)
                wide.setPixel(x, y,
                              noise ? 0xff000000u | (random() & 0xffffffu)
                                    : qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        QVERIFY(wide.save(large, "BMP"));
        rig.dialogs.files.push_back(large);
        rig.key(Qt::Key_O, Qt::ControlModifier);
        act(Action::Scene, 4);
        for (int stroke = 0; stroke < strokesAfter; ++stroke)
            act(Action::Stroke, stroke);
        for (int step = 0; step <= strokesAfter; ++step)
            undo();
        rig.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBack(large), wide);
    }

    // Over a large photo that does not pack, no whole-picture event waits on
    // the picture's size: what is proportional to it happens on the writer's
    // thread. The bound is loose; bench_largepicture holds the real target.
    void noEventWaitsOnThePicturesSize() {
        const QString large = dir->filePath("brus.bmp");
        QImage photo(4000, 3000, QImage::Format_RGB32);
        std::mt19937 random(5);
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                row[x] = 0xff000000u | (random() & 0xffffffu);
        }
        QVERIFY(photo.save(large, "BMP"));
        rig.openNamed(large);
        act(Action::Stroke, 1);
        const std::pair<const char*, std::function<void()>> events[] = {
            {"scene", [&] { act(Action::Scene, 2); }},
            {"Ctrl+Z", [&] { undo(); }},
            {"Ctrl+Y", [&] { redo(); }},
            {"Ctrl+Z again", [&] { undo(); }},
            {"New, Nej", [&] { act(Action::New, 0); }},
        };
        for (const auto& [name, event] : events) {
            QElapsedTimer timer;
            timer.start();
            event();
            QVERIFY2(timer.elapsed() < 60,
                     qPrintable(QString("%1 took %2 ms").arg(name).arg(timer.elapsed())));
        }
    }

    // A shape undone, then another drawn: its preview clears to the canvas as
    // undo left it, never to the figure taken back; the keys do nothing
    // mid-drag, and the new step drops what could have been redone.
    void aShapeAfterAnUndo() {
        const QImage white = rig.canvas();
        act(Action::Shape, 1);
        undo();
        QCOMPARE(rig.canvas(), white);
        FormRig::press(rig.button(ToolId::kBox));
        rig.press({300, 300});
        rig.moveHeld({320, 330});
        redo();
        rig.moveHeld({310, 310});
        rig.release({310, 310});
        redo();
        int drawn = 0;
        for (int y = 0; y < white.height(); ++y)
            for (int x = 0; x < white.width(); ++x)
                if (rig.canvas().pixel(x, y) != white.pixel(x, y)) {
                    QVERIFY2(QRect(300, 300, 11, 11).contains(x, y), qPrintable(where(x, y)));
                    ++drawn;
                }
        QCOMPARE(drawn, 40); // the outline of an 11 x 11 box
        undo();
        QCOMPARE(rig.canvas(), white);
    }

    // Whatever a session of actions, undos and redos, the window ends as a
    // replay of only the actions still in force.
    void aRandomSessionEqualsItsReplay() {
        std::mt19937 random(20261211);
        for (int session = 0; session < 4; ++session) {
            QVERIFY(rig.show());
            rig.setSnapshotFolder(dir->path() + "/");
            std::vector<std::pair<Action, int>> done, undone;
            for (int event = 0; event < 40; ++event) {
                const int roll = int(random() % 10);
                // The keys are pressed whether or not there is something to
                // take back: with nothing, they must do nothing.
                if (roll < 2) {
                    undo();
                    if (!done.empty()) {
                        undone.push_back(done.back());
                        done.pop_back();
                    }
                } else if (roll < 4) {
                    redo(roll % 2 == 0);
                    if (!undone.empty()) {
                        done.push_back(undone.back());
                        undone.pop_back();
                    }
                } else {
                    const auto action = std::make_pair(Action(random() % 6), int(random() % 97));
                    const QImage before = rig.canvas();
                    const QString title = rig.title();
                    act(action.first, action.second);
                    // A step is recorded only when something changed.
                    if (rig.canvas() != before || rig.title() != title) {
                        done.push_back(action);
                        undone.clear();
                    }
                }
            }
            const QImage seen = rig.canvas();
            const QString seenTitle = rig.title();
            QVERIFY(rig.show());
            rig.setSnapshotFolder(dir->path() + "/");
            for (const auto& [action, n] : done)
                act(action, n);
            QCOMPARE(rig.canvas(), seen);
            QCOMPARE(rig.title(), seenTitle);
        }
    }

    // Whole-picture steps by the hundred, some taken back and put back: what
    // the process holds stays within the history's 16 MiB and a margin.
    void manyScenesStayWithinTheBudget() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's own bookkeeping is counted in what the process holds");
#endif
        if (residentBytes() < 0)
            QSKIP("the system does not say what the process holds");
        act(Action::Scene, 0);
        const qint64 start = residentBytes();
        for (int press = 1; press < 700; ++press) {
            act(Action::Scene, press);
            if (press % 7 == 0) {
                undo();
                undo();
                redo();
            }
        }
        const qint64 grown = residentBytes() - start;
        QVERIFY2(grown < 24 * 1024 * 1024, qPrintable(QString("grew %1 KiB").arg(grown / 1024)));
    }

    // What a whole-picture step keeps beyond the canvas counts against the
    // budget like its pixels: a photo opened again and again under scenes
    // grows the process by no more than the budget and a margin.
    void thePictureBeyondTheCanvasCountsAgainstTheBudget() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's own bookkeeping is counted in what the process holds");
#endif
        if (residentBytes() < 0)
            QSKIP("the system does not say what the process holds");
        const QString photo = dir->filePath("brus.bmp");
        QImage noise(2000, 1500, QImage::Format_RGB32);
        std::mt19937 random(11);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
        QVERIFY(PictureFile::saveBmp(noise, photo).ok());
        noise = QImage();
        const auto openThenScene = [&](int n) {
            rig.dialogs.files.push_back(photo);
            rig.key(Qt::Key_O, Qt::ControlModifier);
            act(Action::Scene, n);
        };
        openThenScene(0);
        // What the steps hold beyond the canvas moves to the disk on the writer's thread.
        OrderedWriter::shared().waitUntilDone();
        const qint64 start = residentBytes();
        for (int n = 1; n < 12; ++n)
            openThenScene(n);
        OrderedWriter::shared().waitUntilDone();
        const qint64 grown = residentBytes() - start;
        // The budget and what the allocator keeps back: uncounted, it grows by 160 MiB and more.
        QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QString("grew %1 KiB").arg(grown / 1024)));
    }

    // Past 500 steps or 16 MiB the oldest go first; noise packs not at all.
    void theHistoryKeepsItsBounds() {
        PictureBox canvas;
        UndoHistory history(canvas);
        std::mt19937 random(7);
        QImage noise(PictureBox::kWidth, PictureBox::kHeight, QImage::Format_RGB32);
        for (int step = 0; step < 500; ++step) {
            for (int y = 0; y < noise.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
                for (int x = 0; x < noise.width(); ++x)
                    row[x] = 0xff000000u | (random() & 0xffffffu);
            }
            history.beginWhole();
            canvas.setPicture(noise.copy());
            history.end();
            QVERIFY(history.bytes() <= UndoHistory::kMaxBytes);
        }
        QVERIFY(history.undoCount() >= 16);
        QVERIFY(history.undoCount() < 25);
        const QImage last = canvas.Image().copy();
        while (history.undo()) {
        }
        while (history.redo()) {
        }
        QCOMPARE(canvas.Image(), last);
        history.setLimits(3, UndoHistory::kMaxBytes);
        QCOMPARE(history.undoCount(), 3);
    }

    // The last ten steps stay whatever they hold; a begin() inside an open
    // step is closed by its own end(), never the outer step's.
    void theLastTenStepsStayAndNestedStepsAreOne() {
        struct Heavy : UndoHistory::Attachment {
            qsizetype bytes() const override { return UndoHistory::kMaxBytes; }
        };
        PictureBox canvas;
        UndoHistory history(canvas);
        history.attachmentNow = [] { return std::make_shared<const Heavy>(); };
        history.isCurrent = [](const UndoHistory::Attachment&) { return false; };
        history.restoreAttachment = [](const UndoHistory::Attachment&) {};
        for (int step = 0; step < 30; ++step) {
            history.beginWhole();
            history.end();
        }
        QCOMPARE(history.undoCount(), UndoHistory::kMinSteps);
        const QImage white = canvas.Image().copy();
        history.begin();
        canvas.Line(0, 0, 1500, 1500);
        history.begin();
        canvas.Line(1500, 0, 0, 1500);
        history.end();
        canvas.Line(3000, 0, 3000, 1500);
        history.end();
        QVERIFY(history.undo());
        QCOMPARE(canvas.Image(), white);
    }

    // Pixels a killed program left on the disk go when the next window
    // starts; those of a program still running stay.
    void undoPixelsOfAProgramGoneAreRemoved() {
        const QString gone = rig.stateFolder() + "/undo-999999999-1.pixels";
        const QString running =
            rig.stateFolder() +
            QString("/undo-%1-999.pixels").arg(QCoreApplication::applicationPid());
        QVERIFY(QDir().mkpath(rig.stateFolder()));
        for (const QString& path : {gone, running}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("pixels") == 6);
        }
        QVERIFY(rig.show());
        OrderedWriter::shared().waitUntilDone();
        QVERIFY(!QFileInfo::exists(gone));
        QVERIFY(QFile::remove(running));
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"

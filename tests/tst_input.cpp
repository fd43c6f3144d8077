#include "FormRig.h"

#include <QMenuBar>
#include <QMimeData>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <private/qeventpoint_p.h>

#include <memory>

namespace {

// What a child can see of the window after a gesture.
struct Seen {
    QImage canvas;
    qint16 tool = 0;
    QRgb line = 0;
    QRgb fill = 0;
    QString tab;
    QString title;
    bool menuOpen = false;

    explicit Seen(const FormRig& rig)
        : canvas(rig.canvas()), tool(rig.currentTool()), line(rig.palette().Picture8->backColor()),
          fill(rig.palette().Picture9->backColor()), tab(rig.tabStrip()->selectedCaption()),
          title(rig.title()), menuOpen(rig.commandBar().menu()->isVisible()) {}

    // Empty when both saw the same.
    QString differences(const Seen& other) const {
        QStringList found;
        if (canvas != other.canvas) {
            int differing = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    differing += canvas.pixel(x, y) != other.canvas.pixel(x, y);
            found << QString("%1 pixels of the canvas").arg(differing);
        }
        if (tool != other.tool)
            found << QString("tool %1, not %2").arg(tool).arg(other.tool);
        if (line != other.line || fill != other.fill)
            found << "the swatches";
        if (tab != other.tab)
            found << QString("tab %1, not %2").arg(tab, other.tab);
        if (title != other.title)
            found << QString("title %1, not %2").arg(title, other.title);
        if (menuOpen != other.menuOpen)
            found << (menuOpen ? "the menu open" : "the menu closed");
        return found.join(", ");
    }
};

// A 32-bit BMP with an alpha mask in a version 4 header, as paint programs
// write a picture with transparent parts; Qt itself writes no alpha in a BMP.
QByteArray bmpWithAlpha(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    const auto put = [&out](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(value >> (8 * i)));
    };
    const quint32 pixels = quint32(image.width() * image.height() * 4);
    out.append("BM");
    put(14 + 108 + pixels, 4);
    put(0, 4);
    put(14 + 108, 4);
    put(108, 4);
    put(quint32(image.width()), 4);
    put(quint32(image.height()), 4);
    put(1, 2);
    put(32, 2);
    put(3, 4); // bit fields
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (quint32 mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        put(mask, 4);
    put(0x73524742, 4); // sRGB
    out.append(QByteArray(48, '\0'));
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            put(image.pixel(x, y), 4);
    return out;
}

// The size of a contact, which Qt's test sequences leave unset.
struct ContactSize : QTest::QTouchEventSequence {
    static void set(QTest::QTouchEventSequence& sequence, int id, QSizeF diameters) {
        QMutableEventPoint::setEllipseDiameters((sequence.*(&ContactSize::points))[id], diameters);
    }
};

constexpr int kRedCell = 16;
constexpr int kBlueCell = 36;

// A canvas pixel from "30,40", or from "@cell16" or "@scene2", a palette
// cell or a scene's thumbnail, near its corner.
QPoint canvasPoint(const FormRig& rig, const QString& text) {
    QWidget* control = nullptr;
    if (text.startsWith("@cell"))
        control = rig.palette().cell(text.mid(5).toInt());
    else if (text.startsWith("@scene"))
        control = rig.scenes().thumbnail(text.mid(6).toInt());
    if (control)
        return rig.canvasWidget()->mapFrom(rig.form.get(),
                                           control->mapTo(rig.form.get(), QPoint(8, 8)));
    const QStringList xy = text.split(',');
    return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
}

} // namespace

// Fingers, a pen and dropped files through the real window.
class TestInput : public QObject {
    Q_OBJECT

private:
    FormRig rig;
    QTemporaryDir dir;
    QImage picture{300, 200, QImage::Format_RGB32};
    QPointingDevice* touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);

    // Red as the line colour, blue as the fill colour, and `tool` in use, so
    // the left and the right button draw differently.
    void prepare(int tool) {
        FormRig::press(rig.palette().cell(kRedCell), Qt::LeftButton, QPoint(8, 8));
        FormRig::press(rig.palette().cell(kBlueCell), Qt::RightButton, QPoint(8, 8));
        FormRig::press(rig.button(tool));
    }

    // Fingers on the canvas, one touch event a word: "d0:30,40" finger 0 down
    // there, "m0:…" moved, "u0:…" up, "+" joins changes of one event, and "c"
    // is the system cancelling the touch. Fingers down and not named rest;
    // "P5:…" is a palm coming down, 10 cm across; "E5:…" the edge of a hand,
    // 10 cm long, its width not given.
    // "s:…" is the click Qt makes of a finger for a control that takes no
    // touch, as it does on X.
    void touch(const QString& script) {
        QSet<int> down;
        for (const QString& word : script.split(' ', Qt::SkipEmptyParts)) {
            if (word == "c") {
                QTouchEvent cancel(QEvent::TouchCancel, touchScreen);
                QApplication::sendEvent(rig.form->windowHandle(), &cancel);
                down.clear();
                continue;
            }
            if (word.startsWith("s:")) {
                const QPoint at =
                    rig.canvasWidget()->mapTo(rig.form.get(), canvasPoint(rig, word.mid(2)));
                QWidget* control = rig.form->childAt(at);
                for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent click(type, control->mapFrom(rig.form.get(), QPointF(at)),
                                      rig.form->mapToGlobal(QPointF(at)), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                       : Qt::NoButton,
                                      Qt::NoModifier, touchScreen);
                    QApplication::sendEvent(control, &click);
                }
                continue;
            }
            auto sequence = QTest::touchEvent(rig.form.get(), touchScreen);
            QSet<int> named;
            for (const QString& change : word.split('+')) {
                const int id = change.mid(1, change.indexOf(':') - 1).toInt();
                const QPoint at = canvasPoint(rig, change.section(':', 1));
                named.insert(id);
                if (change.startsWith('d') || change.startsWith('P') || change.startsWith('E')) {
                    sequence.press(id, at, rig.canvasWidget());
                    if (change.startsWith('P'))
                        ContactSize::set(sequence, id, QSizeF(400, 300));
                    if (change.startsWith('E'))
                        ContactSize::set(sequence, id, QSizeF(400, 0));
                    down.insert(id);
                } else if (change.startsWith('m')) {
                    sequence.move(id, at, rig.canvasWidget());
                } else {
                    sequence.release(id, at, rig.canvasWidget());
                    down.remove(id);
                }
            }
            for (int id : down)
                if (!named.contains(id))
                    sequence.stationary(id);
        }
    }

    // The left button on the canvas: "p:30,40" press, "m:…" move held, "r:…" release.
    void mouse(const QString& script) {
        for (const QString& word : script.split(' ', Qt::SkipEmptyParts)) {
            const QPoint at = canvasPoint(rig, word.section(':', 1));
            if (word.startsWith('p'))
                rig.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            else if (word.startsWith('m'))
                rig.send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            else
                rig.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
    }

    // A pen event sent to the window at a canvas pixel, as the window system
    // sends it; true when the window took it, so that Qt makes no mouse event of it.
    bool pen(const QPointingDevice& device, QEvent::Type type, QPoint at, Qt::MouseButton button,
             Qt::MouseButtons buttons) {
        const QPointF global = rig.canvasWidget()->mapToGlobal(QPointF(at));
        QTabletEvent event(type, &device, rig.form->mapFromGlobal(global), global,
                           buttons == Qt::NoButton ? 0 : 0.7, 12, -20, 0, 0, 0, Qt::NoModifier,
                           button, buttons);
        QApplication::sendEvent(rig.form->windowHandle(), &event);
        return event.isAccepted();
    }

    // What a drag of `data` over the canvas, and its drop, came to, sent to
    // the window as the window system sends them. Shift is held, so the file
    // manager proposes to move the file.
    struct Dragged {
        bool entered, moved, dropped;
        Qt::DropAction action;
        qsizetype warnedInTheDrop;
    };
    Dragged dragAndDrop(const QMimeData& data) {
        QWindow* window = rig.form->windowHandle();
        const QPoint at = rig.canvasWidget()->mapTo(rig.form.get(), QPoint(100, 100));
        const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at + QPoint(20, 5), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(window, &move);
        QDropEvent drop(at + QPoint(20, 5), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(window, &drop);
        const qsizetype warned = rig.dialogs.warnings.size();
        QCoreApplication::processEvents();
        return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(), drop.dropAction(),
                warned};
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        picture.fill(qRgb(30, 90, 200));
        QVERIFY(picture.save(dir.filePath("bild.bmp"), "BMP"));
        QVERIFY(picture.save(dir.filePath("annan.bmp"), "BMP"));
        QFile text(dir.filePath("trasig.bmp"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("ingen bild") > 0);
    }
    void cleanup() { rig.form.reset(); }

    // The first finger on the canvas is the left button, whatever the other
    // fingers do: the same gesture with the mouse leaves the same window.
    void fingerOnCanvas_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("fingers");
        QTest::addColumn<QString>("mouse");
        const QString stroke = "d0:30,40 m0:90,60 m0:160,140 m0:150,300 u0:150,300";
        const QString mouseStroke = "p:30,40 m:90,60 m:160,140 m:150,300 r:150,300";
        QTest::newRow("5-pixel pen") << 186 << stroke << mouseStroke;
        QTest::newRow("broad brush") << 194 << stroke << mouseStroke;
        QTest::newRow("filled ellipse, previewed on every move") << 193 << stroke << mouseStroke;
        QTest::newRow("straight line") << 191 << stroke << mouseStroke;
        QTest::newRow("stamp") << 5 << "d0:100,100 u0:100,100"
                               << "p:100,100 r:100,100";
        QTest::newRow("second finger on the canvas and the palette mid-stroke")
            << 186
            << "d0:30,40 m0:90,60 d1:200,150 m1:220,170+m0:120,80 d2:@cell36 s:@cell36 "
               "u2:@cell36 u1:220,170 m0:160,140 u0:160,140"
            << "p:30,40 m:90,60 m:120,80 m:160,140 r:160,140";
        QTest::newRow("second finger on a scene mid-stroke")
            << 186
            << "d0:30,40 m0:90,60 d1:@scene2 s:@scene2 m0:120,80 u1:@scene2 m0:160,140 u0:160,140"
            << "p:30,40 m:90,60 m:120,80 m:160,140 r:160,140";
        QTest::newRow("first finger up first: the second one never takes over")
            << 190 << "d0:30,40 m0:90,60 d1:200,150 u0:90,60 m1:250,200 u1:250,200"
            << "p:30,40 m:90,60 r:90,60";
        QTest::newRow("a palm landing before the finger")
            << 186 << "P5:40,50 d0:90,60 m0:160,140+m5:45,55 u0:160,140 u5:45,55"
            << "p:90,60 m:160,140 r:160,140";
        QTest::newRow("the edge of a hand landing before the finger")
            << 186 << "E5:40,50 d0:90,60 m0:160,140+m5:45,55 u0:160,140 u5:45,55"
            << "p:90,60 m:160,140 r:160,140";
        QTest::newRow("two fingers landing together")
            << 189 << "d0:30,40+d1:300,300 m0:90,60+m1:320,330 u0:90,60+u1:320,330"
            << "p:30,40 m:90,60 r:90,60";
        QTest::newRow("cancelled by the system, then a new stroke")
            << 192 << "d0:30,40 m0:90,60 c d0:150,150 m0:200,220 u0:200,220"
            << "p:30,40 m:90,60 r:90,60 p:150,150 m:200,220 r:200,220";
    }
    void fingerOnCanvas() {
        QFETCH(int, tool);
        QFETCH(QString, fingers);
        QFETCH(QString, mouse);
        QVERIFY(rig.show());
        prepare(tool);
        const Seen before(rig);
        touch(fingers);
        const Seen byFinger(rig);
        QVERIFY(byFinger.canvas != before.canvas);
        // The gesture has ended as the mouse's does: its steps are taken back alike.
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        const Seen undoneByFinger(rig);
        QVERIFY(rig.show());
        prepare(tool);
        this->mouse(mouse);
        const Seen byMouse(rig);
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        const Seen undoneByMouse(rig);
        QVERIFY2(byFinger.differences(byMouse).isEmpty(),
                 qPrintable(byFinger.differences(byMouse)));
        QVERIFY2(undoneByFinger.differences(undoneByMouse).isEmpty(),
                 qPrintable("after Ctrl+Z: " + undoneByFinger.differences(undoneByMouse)));
    }

    // A tap elsewhere in the window is the left button's click there.
    void tapOnControls_data() {
        QTest::addColumn<QString>("control");
        for (const char* control : {"palette cell", "tool button", "stamp tab", "scene", "menu"})
            QTest::newRow(control) << QString(control);
    }
    void tapOnControls() {
        QFETCH(QString, control);
        const auto where = [&]() -> QPoint {
            QWidget* form = rig.form.get();
            if (control == "palette cell")
                return rig.palette().cell(kRedCell)->mapTo(form, QPoint(8, 8));
            if (control == "tool button")
                return rig.button(193)->mapTo(form, rig.button(193)->rect().center());
            if (control == "stamp tab")
                return rig.tabStrip()->mapTo(form, rig.tabStrip()->tabRect(12).center());
            if (control == "scene")
                return rig.scenes().thumbnail(2)->mapTo(form, QPoint(10, 10));
            QMenuBar* bar = rig.form->menuBar();
            return bar->mapTo(form,
                              bar->actionGeometry(rig.commandBar().menu()->menuAction()).center());
        };
        QVERIFY(rig.show());
        const Seen before(rig);
        const QPoint tapped = where();
        QTest::touchEvent(rig.form.get(), touchScreen).press(0, tapped);
        QTest::touchEvent(rig.form.get(), touchScreen).release(0, tapped);
        const Seen byFinger(rig);
        QVERIFY(rig.show());
        QWidget* target = rig.form->childAt(tapped);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(rig.form.get(), tapped));
        const Seen byMouse(rig);
        QVERIFY2(!byFinger.differences(before).isEmpty(), "the tap did nothing");
        QVERIFY2(byFinger.differences(byMouse).isEmpty(),
                 qPrintable(byFinger.differences(byMouse)));
    }

    // A real dialog, or the menu, opened by its key mid-stroke takes the
    // release away from the canvas. The stroke ends there, as one step, the
    // command runs after it, and the pointer moving afterwards draws nothing.
    void strokeEndsWhenSomethingTakesThePointer_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifier");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("undos");
        QTest::newRow("Nytt, the message box answered Nej")
            << int(Qt::Key_N) << int(Qt::ControlModifier) << int(Qt::Key_Return) << 2;
        QTest::newRow("Öppna, the file dialog cancelled")
            << int(Qt::Key_O) << int(Qt::ControlModifier) << int(Qt::Key_Escape) << 1;
        QTest::newRow("the menu, opened with Alt+M and closed")
            << int(Qt::Key_M) << int(Qt::AltModifier) << int(Qt::Key_Escape) << 1;
    }
    void strokeEndsWhenSomethingTakesThePointer() {
        QFETCH(int, key);
        QFETCH(int, modifier);
        QFETCH(int, answer);
        QFETCH(int, undos);
        QVERIFY(rig.show(true));
        const QImage start = rig.canvas();
        rig.press(QPoint(30, 40));
        rig.moveHeld(QPoint(120, 90));
        const QImage stroke = rig.canvas();
        QMenu* menu = rig.commandBar().menu();
        bool answered = false;
        std::function<void()> whenUp = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal && !menu->isVisible()) {
                QTimer::singleShot(10, whenUp);
                return;
            }
            QWidget* taker = modal ? modal : menu;
            if (modal)
                QTest::mouseRelease(modal, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::keyClick(taker->focusWidget() ? taker->focusWidget() : taker, Qt::Key(answer));
            answered = true;
        };
        QTimer::singleShot(10, whenUp);
        rig.key(key, Qt::KeyboardModifiers(modifier));
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!menu->isVisible() && !QApplication::activeModalWidget());
        const QImage taken = rig.canvas();
        rig.send(QEvent::MouseMove, QPoint(200, 180), Qt::NoButton, Qt::NoButton);
        rig.send(QEvent::MouseMove, QPoint(250, 60), Qt::NoButton, Qt::NoButton);
        QCOMPARE(rig.canvas(), taken);
        for (int undo = 1; undo <= undos; ++undo) {
            rig.key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(rig.canvas(), undo < undos ? stroke : start);
        }
    }

    // A modal window that leaves this one active still blocks it, and Qt
    // says only that: the stroke ends there all the same, as one step.
    void strokeEndsWhenTheWindowIsBlockedWhileActive() {
        QVERIFY(rig.show());
        const QImage start = rig.canvas();
        rig.press(QPoint(30, 40));
        rig.moveHeld(QPoint(120, 90));
        const QImage stroke = rig.canvas();
        QEvent blocked(QEvent::WindowBlocked);
        QApplication::sendEvent(rig.form.get(), &blocked);
        QEvent unblocked(QEvent::WindowUnblocked);
        QApplication::sendEvent(rig.form.get(), &unblocked);
        rig.moveHeld(QPoint(200, 180));
        rig.release(QPoint(200, 180));
        QCOMPARE(rig.canvas(), stroke);
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.canvas(), start);
    }

    // One local file dropped on the window opens as Open does; anything else
    // is refused while it is dragged, and its drop changes nothing.
    void dropOnWindow_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("midStroke");
        const auto file = [this](const char* name) {
            return QUrl::fromLocalFile(dir.filePath(name));
        };
        QTest::newRow("a picture") << QList<QUrl>{file("bild.bmp")} << QString() << true << false;
        QTest::newRow("a file that is no picture")
            << QList<QUrl>{file("trasig.bmp")} << QString() << true << false;
        QTest::newRow("two pictures")
            << QList<QUrl>{file("bild.bmp"), file("annan.bmp")} << QString() << false << false;
        QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(dir.path())} << QString()
                                  << false << false;
        QTest::newRow("a remote picture")
            << QList<QUrl>{QUrl("https://example.org/bild.bmp")} << QString() << false << false;
        QTest::newRow("a picture while a button is held on the canvas")
            << QList<QUrl>{file("bild.bmp")} << QString() << false << true;
        // file://HOST/path, as the drag-and-drop convention writes it.
        const auto onHost = [this](const QString& host) {
            QUrl url = QUrl::fromLocalFile(dir.filePath("bild.bmp"));
            url.setHost(host);
            return QList<QUrl>{url};
        };
        QTest::newRow("file://localhost/...") << onHost("localhost") << QString() << true << false;
        QTest::newRow("file://<this machine>/...")
            << onHost(QSysInfo::machineHostName()) << QString() << true << false;
        QTest::newRow("file://<another machine>/...")
            << onHost("fjarrdator") << QString() << false << false;
#ifdef Q_OS_UNIX
        // Read as a path here, //tmp/... would be /tmp/...: still another machine.
        QTest::newRow("file://<first folder as host>/...")
            << QList<QUrl>{QUrl("file:/" + dir.filePath("bild.bmp"))} << QString() << false
            << false;
#endif
        QTest::newRow("a path as plain text")
            << QList<QUrl>{} << dir.filePath("bild.bmp") << false << false;
    }
    void dropOnWindow() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(bool, midStroke);
        QVERIFY(rig.show());
        rig.drawSomething();
        if (midStroke)
            rig.press(QPoint(50, 50));
        const Seen before(rig);
        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);

        const Dragged dragged = dragAndDrop(data);
        // The file opens once the drop has returned: no message about it
        // keeps the file manager waiting for the child.
        QCOMPARE(dragged.warnedInTheDrop, 0);
        QCOMPARE(dragged.entered, taken);
        QCOMPARE(dragged.moved, taken);
        QCOMPARE(dragged.dropped, taken);
        QVERIFY(rig.dialogs.questions.isEmpty());
        QCOMPARE(rig.dialogs.unscripted, 0);
        const Seen after(rig);
        if (midStroke)
            rig.release(QPoint(50, 50));
        QUrl url = urls.value(0);
        url.setHost(QString());
        const QString path = url.toLocalFile();
        if (!taken) {
            QVERIFY2(after.differences(before).isEmpty(), qPrintable(after.differences(before)));
            QVERIFY(rig.dialogs.warnings.isEmpty());
        } else if (path.endsWith("bild.bmp")) {
            // Copied, so that the file manager keeps its file.
            QCOMPARE(dragged.action, Qt::CopyAction);
            QVERIFY(QFileInfo::exists(path));
            QCOMPARE(rig.title(), QDir::toNativeSeparators(path) + " - Pensilo");
            QCOMPARE(rig.canvas().copy(0, 0, 300, 200), picture);
            QVERIFY(rig.dialogs.warnings.isEmpty());
            rig.key(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(Seen(rig).differences(before).isEmpty(),
                     qPrintable("after Ctrl+Z: " + Seen(rig).differences(before)));
        } else {
            // The very message Open gives for the same file.
            QVERIFY2(after.differences(before).isEmpty(), qPrintable(after.differences(before)));
            QCOMPARE(rig.dialogs.warnings.size(), 1);
            rig.dialogs.files.push_back(path);
            rig.key(Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(rig.dialogs.warnings.size(), 2);
            QCOMPARE(rig.dialogs.warnings.at(0), rig.dialogs.warnings.at(1));
        }
    }

    // A picture with transparent parts shows them as paper would, white,
    // whether it was opened or dropped, and a save writes the same, also
    // beyond the canvas. An opaque one is unchanged.
    void transparencyOverWhite_data() {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QRgb>("shown");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("dropped");
        const struct {
            const char* name;
            QRgb colour, shown;
        } kinds[] = {{"transparent", qRgba(0, 0, 0, 0), qRgb(255, 255, 255)},
                     {"half-transparent blue", qRgba(0, 0, 255, 128), qRgb(127, 127, 255)},
                     {"opaque", qRgb(30, 91, 203), qRgb(30, 91, 203)}};
        for (const auto& kind : kinds)
            for (const char* format : {"PNG", "BMP"})
                for (bool dropped : {false, true})
                    QTest::addRow("%s %s, %s", kind.name, format, dropped ? "dropped" : "opened")
                        << kind.colour << kind.shown << QByteArray(format) << dropped;
    }
    void transparencyOverWhite() {
        QFETCH(QRgb, colour);
        QFETCH(QRgb, shown);
        QFETCH(QByteArray, format);
        QFETCH(bool, dropped);
        // Larger than the canvas; its right part an opaque red.
        QImage source(600, 500, QImage::Format_ARGB32);
        source.fill(colour);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 300; x < source.width(); ++x)
                source.setPixel(x, y, qRgb(200, 10, 10));
        const QString path = dir.filePath("genomskinlig." + format.toLower());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (format == "BMP")
            QVERIFY(file.write(bmpWithAlpha(source)) > 0);
        else
            QVERIFY(source.save(&file, format));
        file.close();

        QVERIFY(rig.show());
        if (dropped) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QVERIFY(dragAndDrop(data).dropped);
        } else {
            rig.dialogs.files.push_back(path);
            rig.key(Qt::Key_O, Qt::ControlModifier);
        }
        QCOMPARE(rig.title(), QDir::toNativeSeparators(path) + " - Pensilo");
        // A PNG gets the "Spara" dialog, a BMP is written over: the title names the file.
        rig.dialogs.files.push_back(dir.filePath("sparad.bmp"));
        rig.key(Qt::Key_S, Qt::ControlModifier);
        const QString saved = rig.title().chopped(QString(" - Pensilo").size());
        const QImage written(saved);
        QCOMPARE(written.size(), source.size());
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 &&
                   qAbs(qBlue(a) - qBlue(b)) <= 1;
        };
        const auto exact = [&](QRgb a, QRgb b) {
            return qAlpha(colour) == 255 ? a == b : near(a, b);
        };
        const QRgb seen = rig.canvas().pixel(100, 100);
        QVERIFY2(exact(seen, shown), qPrintable(QString::number(seen, 16)));
        QVERIFY(exact(written.pixel(100, 480), shown)); // beyond the canvas
        QCOMPARE(rig.canvas().pixel(400, 100), qRgb(200, 10, 10));
        QCOMPARE(written.pixel(550, 100), qRgb(200, 10, 10));
        QVERIFY(rig.dialogs.warnings.isEmpty());
        QVERIFY(QFile::remove(saved));
    }

    // A pen is the left button with its tip, the right one with its eraser
    // end or a side button held; hovering, it moves with no button, even
    // with a side button held as the tip lifted.
    void penOnCanvas_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("eraser");
        QTest::addColumn<bool>("sideButton");
        QTest::addColumn<int>("mouseButton");
        QTest::newRow("tip, 5-pixel pen") << 186 << false << false << int(Qt::LeftButton);
        QTest::newRow("tip, filled rectangle") << 190 << false << false << int(Qt::LeftButton);
        QTest::newRow("eraser end, filled rectangle")
            << 190 << true << false << int(Qt::RightButton);
        QTest::newRow("side button held through the lift, 5-pixel pen")
            << 186 << false << true << int(Qt::RightButton);
    }
    void penOnCanvas() {
        QFETCH(int, tool);
        QFETCH(bool, eraser);
        QFETCH(bool, sideButton);
        QFETCH(int, mouseButton);
        const QPointingDevice device(
            "pen", 1, QInputDevice::DeviceType::Stylus,
            eraser ? QPointingDevice::PointerType::Eraser : QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        const Qt::MouseButtons held =
            sideButton ? Qt::LeftButton | Qt::MiddleButton : Qt::MouseButtons(Qt::LeftButton);
        const QList<QPoint> hover = {{20, 30}, {30, 40}}, drag = {{90, 60}, {160, 140}};
        const QPoint end(160, 140), away(200, 200);

        QVERIFY(rig.show());
        prepare(tool);
        int refused = 0;
        for (QPoint at : hover)
            refused += !pen(device, QEvent::TabletMove, at, Qt::NoButton, Qt::NoButton);
        refused += !pen(device, QEvent::TabletPress, hover.last(), Qt::LeftButton, held);
        for (QPoint at : drag)
            refused += !pen(device, QEvent::TabletMove, at, Qt::NoButton, held);
        // A side button is still held as the tip lifts, and while the pen hovers.
        const Qt::MouseButtons lifted = held & ~Qt::MouseButtons(Qt::LeftButton);
        refused += !pen(device, QEvent::TabletRelease, end, Qt::LeftButton, lifted);
        refused += !pen(device, QEvent::TabletMove, away, Qt::NoButton, lifted);
        QCOMPARE(refused, 0);
        const Seen byPen(rig);

        QVERIFY(rig.show());
        prepare(tool);
        const auto button = Qt::MouseButton(mouseButton);
        for (QPoint at : hover)
            rig.send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        rig.send(QEvent::MouseButtonPress, hover.last(), button, button);
        for (QPoint at : drag)
            rig.send(QEvent::MouseMove, at, Qt::NoButton, button);
        rig.send(QEvent::MouseButtonRelease, end, button, Qt::NoButton);
        rig.send(QEvent::MouseMove, away, Qt::NoButton, Qt::NoButton);
        const Seen byMouse(rig);
        QVERIFY2(byPen.differences(byMouse).isEmpty(), qPrintable(byPen.differences(byMouse)));
    }

    // Once the program has stopped, no finger, pen or drop reaches a handler.
    void nothingAfterTheStop() {
        QVERIFY(rig.show());
        prepare(186);
        rig.form->stopProgram();
        const Seen before(rig);
        const auto unchanged = [&](const char* after) {
            const QString differences = Seen(rig).differences(before);
            return differences.isEmpty() ? QString() : QString(after) + ": " + differences;
        };
        touch("d0:30,40 m0:90,60 u0:90,60");
        QVERIFY2(unchanged("a finger").isEmpty(), qPrintable(unchanged("a finger")));
        const QPointingDevice device("pen", 1, QInputDevice::DeviceType::Stylus,
                                     QPointingDevice::PointerType::Pen,
                                     QInputDevice::Capability::Position, 1, 3);
        pen(device, QEvent::TabletPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
        pen(device, QEvent::TabletMove, QPoint(90, 60), Qt::NoButton, Qt::LeftButton);
        pen(device, QEvent::TabletRelease, QPoint(90, 60), Qt::LeftButton, Qt::NoButton);
        QVERIFY2(unchanged("a pen").isEmpty(), qPrintable(unchanged("a pen")));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dir.filePath("bild.bmp"))});
        dragAndDrop(data);
        QVERIFY2(unchanged("a drop").isEmpty(), qPrintable(unchanged("a drop")));
    }
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"

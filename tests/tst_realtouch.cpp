#include "FormRig.h"

#include <QDeadlineTimer>
#include <QScreen>

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A touchscreen and a pen as X delivers them, with no hardware: an X server
// of the test's own on the dummy video driver, whose input devices are
// inputtest devices the test drives through their sockets. Skipped where
// that server cannot start (no Xorg or drivers, not root).
namespace {

// The inputtest driver's wire format (xf86-input-inputtest-protocol.h), the
// parts used here.
enum : quint32 { kClientVersion, kWaitForSync, kMotion, kProximity, kButton, kKey, kTouch };
enum : quint32 { kTouchBegin = 18, kTouchUpdate = 19, kTouchEnd = 20 }; // XI2's event types
constexpr int kMaxValuators = 64;
constexpr double kAxisMax = 0xffff;

struct Header {
    quint32 length;
    quint32 type;
};
struct Valuators {
    quint32 hasUnaccelerated = 0;
    quint8 mask[kMaxValuators / 8] = {};
    double values[kMaxValuators] = {};
    double unaccelerated[kMaxValuators] = {};
};
struct Version {
    Header header;
    quint16 major, minor;
};
struct Motion {
    Header header;
    quint32 isAbsolute;
    Valuators valuators;
};
struct Button {
    Header header;
    qint32 isAbsolute, button;
    quint32 isPress;
    Valuators valuators;
};
struct Touch {
    Header header;
    quint32 id, touchType;
    Valuators valuators;
};

// Whether `condition` came true within 20 seconds, asked every 10 ms; for
// the X server and its devices, before there is an application.
template <typename Condition> bool waitUntil(Condition condition) {
    const QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        usleep(10000);
    }
    return true;
}

// One inputtest device's socket.
class Device {
public:
    // Tried for a while: the server turns its devices on after it listens.
    bool connectTo(const QByteArray& path) {
        return waitUntil([&] { return tryConnect(path); });
    }
    ~Device() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool tryConnect(const QByteArray& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        if (fd_ >= 0)
            close(fd_);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        Version version{{sizeof(Version), kClientVersion}, 1, 1};
        char reply[12];
        return write(fd_, &version, sizeof version) == sizeof version &&
               read(fd_, reply, sizeof reply) == sizeof reply;
    }

    // At a pixel of the screen, with pressure on axis 4 where the device has it.
    void touch(quint32 id, quint32 type, QPointF at) {
        Touch event{{sizeof(Touch), kTouch}, id, type, position(at)};
        send(event);
    }
    void move(QPointF at, double pressure) {
        Motion event{{sizeof(Motion), kMotion}, 1, position(at, pressure)};
        send(event);
    }
    void proximity(bool in, QPointF at) {
        Motion event{{sizeof(Motion), kProximity}, in, position(at)};
        send(event);
    }
    void button(int number, bool press, QPointF at, double pressure) {
        Button event{{sizeof(Button), kButton}, 1, number, press, position(at, pressure)};
        send(event);
    }

private:
    static Valuators position(QPointF at, double pressure = 0) {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        Valuators valuators;
        valuators.mask[0] = 0b10011;
        valuators.values[0] = at.x() * kAxisMax / (screen.width() - 1);
        valuators.values[1] = at.y() * kAxisMax / (screen.height() - 1);
        valuators.values[4] = pressure;
        return valuators;
    }
    // Sent, then waited for until the server has handed it on, and until Qt
    // has delivered what came of it: the server's events reach a client in
    // order, so once Qt's round trip to the server returns, they are in, and
    // sync() delivers them.
    template <typename Event> void send(const Event& event) {
        const Header sync{sizeof(Header), kWaitForSync};
        Header done{};
        if (write(fd_, &event, sizeof event) != sizeof event ||
            write(fd_, &sync, sizeof sync) != sizeof sync || read(fd_, &done, sizeof done) <= 0)
            QFAIL("the input device's socket failed");
        QGuiApplication::sync();
    }

    int fd_ = -1;
};

// The X server, started before the application connects to it.
struct Server {
    QTemporaryDir dir;
    pid_t pid = -1;
    QByteArray display;

    bool start() {
        const char* xorg = "/usr/lib/xorg/Xorg";
        if (!dir.isValid() || access(xorg, X_OK) != 0 ||
            access("/usr/lib/xorg/modules/input/inputtest_drv.so", R_OK) != 0 ||
            access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0)
            return false;
        const QByteArray conf = QFile::encodeName(dir.filePath("xorg.conf"));
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(config());
        file.close();
        // A display no other server holds.
        int number = 60 + getpid() % 200;
        while (QFile::exists(QString("/tmp/.X%1-lock").arg(number)))
            ++number;
        display = ':' + QByteArray::number(number);
        const QString listening = QString("/tmp/.X11-unix/X%1").arg(number);
        const QByteArray log = QFile::encodeName(dir.filePath("xorg.log"));
        pid = fork();
        if (pid == 0) {
            // Gone with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(xorg, xorg, display.constData(), "-config", conf.constData(), "-noreset",
                  "-nolisten", "tcp", "-logfile", log.constData(), nullptr);
            _exit(127);
        }
        bool gone = false;
        const bool listens = waitUntil([&] {
            gone = waitpid(pid, nullptr, WNOHANG) == pid;
            return gone || QFile::exists(listening);
        });
        if (gone)
            pid = -1;
        return listens && !gone;
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    QByteArray socket(const char* name) const { return QFile::encodeName(dir.filePath(name)); }
    // The driver serves one connection a device for the server's life.
    Device fingers;
    Device pen;

private:
    QByteArray config() const {
        return "Section \"ServerFlags\"\n Option \"AutoAddDevices\" \"false\"\n"
               " Option \"AllowEmptyInput\" \"true\"\nEndSection\n"
               "Section \"Device\"\n Identifier \"card\"\n Driver \"dummy\"\nEndSection\n"
               "Section \"Screen\"\n Identifier \"screen\"\n Device \"card\"\n"
               " DefaultDepth 24\nEndSection\n"
               "Section \"InputDevice\"\n Identifier \"touchscreen\"\n Driver \"inputtest\"\n"
               " Option \"DeviceType\" \"Touch\"\n Option \"SocketPath\" \"" +
               socket("touch") +
               "\"\nEndSection\n"
               // Qt takes a device named so, with pressure, for a pen.
               "Section \"InputDevice\"\n Identifier \"pen stylus\"\n Driver \"inputtest\"\n"
               " Option \"DeviceType\" \"PointerAbsoluteProximity\"\n"
               " Option \"PointerHasPressure\" \"true\"\n Option \"SocketPath\" \"" +
               socket("pen") +
               "\"\nEndSection\n"
               "Section \"ServerLayout\"\n Identifier \"layout\"\n Screen \"screen\"\n"
               " InputDevice \"touchscreen\"\n InputDevice \"pen stylus\"\nEndSection\n";
    }
};

Server* server = nullptr;

} // namespace

class TestRealTouch : public QObject {
    Q_OBJECT

private:
    FormRig rig;

    QPointF onScreen(QPoint canvasPixel) const {
        return rig.canvasWidget()->mapToGlobal(QPointF(canvasPixel) + QPointF(0.5, 0.5));
    }
    QPointF onScreen(QWidget* control) const {
        return control->mapToGlobal(QPointF(control->rect().center()));
    }

private slots:
    void init() {
        QVERIFY(rig.show());
        QApplication::setActiveWindow(rig.form.get());
        rig.chooseTool(186);
    }
    void cleanup() { rig.form.reset(); }

    // While the first finger draws, a second one on a scene or a palette
    // cell changes nothing, and the stroke goes on from where it was.
    void aSecondFingerReachesNoOtherControl_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("a scene") << "scene";
        QTest::newRow("a palette cell") << "cell";
    }
    void aSecondFingerReachesNoOtherControl() {
        QFETCH(QString, control);
        Device& fingers = server->fingers;
        QWidget* other = control == "scene" ? static_cast<QWidget*>(rig.scenes().thumbnail(2))
                                            : rig.palette().cell(36);
        const QImage start = rig.canvas();
        const QString title = rig.title();
        fingers.touch(0, kTouchBegin, onScreen(QPoint(30, 40)));
        fingers.touch(0, kTouchUpdate, onScreen(QPoint(120, 90)));
        fingers.touch(1, kTouchBegin, onScreen(other));
        fingers.touch(0, kTouchUpdate, onScreen(QPoint(140, 115)));
        fingers.touch(1, kTouchUpdate, onScreen(other) + QPointF(1, 1));
        fingers.touch(1, kTouchEnd, onScreen(other) + QPointF(1, 1));
        fingers.touch(0, kTouchUpdate, onScreen(QPoint(160, 140)));
        fingers.touch(0, kTouchEnd, onScreen(QPoint(160, 140)));

        QCOMPARE(rig.title(), title);
        QCOMPARE(rig.palette().Picture8->backColor(), qRgb(0, 0, 0));
        QCOMPARE(rig.canvas().pixel(75, 65), qRgb(0, 0, 0));
        QCOMPARE(rig.canvas().pixel(140, 115), qRgb(0, 0, 0));
        // No line from the corner, where a scene would have put the pen.
        QCOMPARE(rig.canvas().pixel(60, 45), qRgb(255, 255, 255));
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.canvas(), start);
    }

    // The tip lifted while a side button is still held ends the stroke:
    // the pen hovering afterwards draws nothing.
    void aPenLiftedWithItsSideButtonHeld() {
        Device& pen = server->pen;
        pen.proximity(true, onScreen(QPoint(30, 40)));
        pen.move(onScreen(QPoint(30, 40)), 0);
        pen.button(1, true, onScreen(QPoint(30, 40)), 600);
        pen.button(2, true, onScreen(QPoint(30, 40)), 600);
        pen.move(onScreen(QPoint(120, 90)), 600);
        pen.button(1, false, onScreen(QPoint(120, 90)), 0);
        QCOMPARE(rig.canvas().pixel(75, 65), qRgb(0, 0, 0));
        const QImage lifted = rig.canvas();
        pen.move(onScreen(QPoint(250, 100)), 0);
        pen.move(onScreen(QPoint(300, 300)), 0);
        pen.button(2, false, onScreen(QPoint(300, 300)), 0);
        QCOMPARE(rig.canvas(), lifted);
    }
};

int main(int argc, char** argv) {
    Server xorg;
    if (!xorg.start()) {
        std::puts("skipped: no X server with the dummy video and inputtest drivers could start");
        return 77;
    }
    if (!xorg.fingers.connectTo(xorg.socket("touch")) || !xorg.pen.connectTo(xorg.socket("pen"))) {
        std::puts("the X server's inputtest devices did not answer");
        return 1;
    }
    server = &xorg;
    qputenv("DISPLAY", xorg.display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestRealTouch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realtouch.moc"

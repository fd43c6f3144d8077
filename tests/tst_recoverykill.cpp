// The program as it is built, killed with SIGKILL and started again: its
// picture comes back, only its own, and as a user sees it under a real X
// server (Xvfb, driven with xdotool; skipped when either is missing).
#include "FormRig.h"
#include "RecoveryFiles.h"
#include "document/Document.h"
#include "platform/files/PictureFile.h"
#include "platform/recovery/RecoveryCopy.h"

#include <QProcess>
#include <QStandardPaths>

using Answer = Dialogs::Answer;
Q_DECLARE_METATYPE(Answer)

namespace {

constexpr int kPatience = 20000; // ms, for a program under a loaded machine or ASan

// The copy in `folder` named `name` and unlike `unlike`, once there is one.
std::optional<LeftCopy> awaitCopy(const QString& folder, const QString& name,
                                  const QImage& unlike = {}) {
    std::optional<LeftCopy> found;
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const LeftCopy& copy : copiesIn(folder))
                if (copy.name == name && copy.image != unlike)
                    found = copy;
            return found.has_value();
        },
        kPatience);
    return arrived ? found : std::nullopt;
}

// A program the test started, killed however the test ends.
class Child {
public:
    explicit Child(const QProcessEnvironment& environment) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Child() { killNow(); }
    // Each program here runs until it is killed. One that ends at once could
    // not reach the display, which a loaded machine's Xvfb has now and then
    // refused with the server alive: such a start is tried again, twice at most.
    bool start(const QString& program, const QStringList& arguments) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            process.start(program, arguments);
            if (!process.waitForStarted(kPatience))
                return false;
            if (!process.waitForFinished(500))
                return true;
        }
        return false;
    }
    void killNow() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill(); // SIGKILL: no handler of the program runs
        process.waitForFinished(kPatience);
    }
    QProcess process;
};

} // namespace

class TestRecoveryKill : public QObject {
    Q_OBJECT

private:
    FormRig rig;
    std::unique_ptr<QTemporaryDir> dir;
    // A real X server, where the programs are drawn in as a user would; a
    // program that only opens its file has nothing a copy must keep.
    QProcess server;
    QString display;
    QString xdotool;

    QProcessEnvironment x11() const {
        QProcessEnvironment x11 = environment("xcb");
        x11.insert("DISPLAY", display);
        return x11;
    }
    QString xdo(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(x11());
        tool.start(xdotool, arguments);
        tool.waitForFinished(kPatience);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    // The visible window named exactly `name`, once there is one. An open
    // menu is a window named as the program ("pensilo"), which xdotool's
    // search by name does not find, and which differs from a message box's
    // "Pensilo" only in case, which that search ignores.
    QString awaitWindow(const QString& name) const {
        QString found;
        const bool arrived = QTest::qWaitFor(
            [&] {
                const QString ids = xdo({"search", "--onlyvisible", "--name", ".*"});
                for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
                    if (xdo({"getwindowname", id}) == name)
                        found = id;
                return !found.isEmpty();
            },
            kPatience);
        return arrived ? found : QString();
    }
    // A stroke across the canvas of the window whose title holds `title`,
    // once it is shown.
    bool drawIn(const QString& title) const {
        QString window;
        const bool shown = QTest::qWaitFor(
            [&] {
                return !(window = xdo({"search", "--onlyvisible", "--name", title})).isEmpty();
            },
            kPatience);
        if (!shown)
            return false;
        xdo(QString("mousemove --sync --window %1 120 160 mousedown 1 "
                    "mousemove --sync --window %1 300 220 "
                    "mousemove --sync --window %1 200 380 mouseup 1")
                .arg(window.section('\n', 0, 0))
                .split(' '));
        return true;
    }

    QString folder() const { return rig.stateFolder(); }
    QProcessEnvironment environment(const QString& platform) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.insert("XDG_STATE_HOME", QFileInfo(folder()).path());
        return environment;
    }
    QString pictureFile(const QString& name, QRgb colour, QSize size = {180, 140}) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir->filePath(name);
        return PictureFile::saveBmp(image, path).ok() ? path : QString();
    }
    // The canvas a window shows once it has opened `file`.
    QImage opened(const QString& file) {
        if (!rig.show())
            return {};
        rig.form->openFile(file);
        const QImage canvas = rig.canvas();
        rig.form.reset();
        QDir(folder()).removeRecursively();
        return canvas;
    }
    void restart(std::initializer_list<Answer> answers) {
        QVERIFY(rig.show());
        rig.dialogs.answers.assign(answers);
        rig.form->startWith({});
    }

    // An Xvfb of the test's own, on a display clear of every lock and
    // socket there is, not merely the first free one: a server of another
    // process namespace on this machine looks stale from here, and its
    // display would be taken from under it, or ours from under us.
    void startServer() {
        display.clear();
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty() || xdotool.isEmpty())
            return;
        int number = 100 + int(QCoreApplication::applicationPid() % 400);
        while (QFile::exists(QString("/tmp/.X%1-lock").arg(number)) ||
               QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
            ++number;
        // Its log is not read: a full pipe would stop the server.
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(xvfb, {':' + QString::number(number), "-displayfd", "1", "-screen", "0",
                            "1024x768x24", "-nolisten", "tcp"});
        if (server.waitForStarted(kPatience) &&
            QTest::qWaitFor([&] { return server.canReadLine(); }, kPatience))
            display = ':' + QString::fromLatin1(server.readLine()).trimmed();
    }

private slots:
    void initTestCase() {
        xdotool = QStandardPaths::findExecutable("xdotool");
        startServer();
    }
    void cleanupTestCase() {
        server.terminate();
        server.waitForFinished(kPatience);
    }
    void init() {
        // A server that ended under an earlier row is started anew.
        if (!display.isEmpty() && server.state() != QProcess::Running)
            startServer();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QDir(folder()).removeRecursively();
    }
    void cleanup() { rig.form.reset(); }

    // `pensilo FILE` opens FILE: a change the copy follows. Killed, its
    // picture is offered at the next start, also when its process number
    // has since gone to another program.
    void aKilledProgramsPictureIsOfferedAgain_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("numberReused");
        QTest::newRow("Ja") << Answer::Yes << false;
        QTest::newRow("Nej") << Answer::No << false;
        QTest::newRow("Ja, its process number reused") << Answer::Yes << true;
    }
    void aKilledProgramsPictureIsOfferedAgain() {
        QFETCH(Answer, answer);
        QFETCH(bool, numberReused);
        const QString file = pictureFile("blå.bmp", qRgb(20, 60, 220));
        if (display.isEmpty())
            QSKIP("Xvfb and xdotool are needed to draw in the program");
        const QImage unchanged = opened(file);
        Child program(x11());
        QVERIFY(program.start(PENSILO_PROGRAM, {file}));
        QVERIFY(drawIn("blå"));
        const std::optional<LeftCopy> drawn =
            awaitCopy(folder(), Document::nameOfFile(file), unchanged);
        QVERIFY(drawn);
        const QImage shown = drawn->image;
        program.killNow();

        Child stranger(environment("offscreen"));
        if (numberReused) {
            // The lock names the killed program's number; now a living
            // program of another kind has it.
            QVERIFY(stranger.start("sleep", {"60"}));
            const QStringList locks = entries(folder(), "*.lock");
            QCOMPARE(locks.size(), 1);
            QFile lock(folder() + '/' + locks.first());
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QByteArray lines = lock.readAll();
            lines =
                QByteArray::number(stranger.process.processId()) + lines.mid(lines.indexOf('\n'));
            QVERIFY(lock.resize(0) && lock.write(lines) == lines.size());
        }

        restart({answer});
        QCOMPARE(
            rig.dialogs.questions,
            QStringList{"Pensilo stängdes innan bilden sparades. Vill du fortsätta med bilden?"});
        QCOMPARE(rig.dialogs.questionTitles, QStringList{"Pensilo"});
        if (answer == Answer::Yes) {
            QCOMPARE(rig.canvas(), shown);
            QCOMPARE(rig.title(), Document::nameOfFile(file) + " - Pensilo");
        } else {
            QCOMPARE(rig.canvas(), whiteCanvas());
            QCOMPARE(rig.title(), QStringLiteral("[Namnlös] - Pensilo"));
            // Nothing but, once taken, this window's own lock.
            QCOMPARE(entries(folder(), "*.copy"), QStringList());
            QCOMPARE(entries(folder(), "*.lock"), entries(folder()));
            QVERIFY(entries(folder()).size() <= 1);
        }
    }

    // A program killed before it had a copy leaves only its lock: nothing is
    // offered, and the next window sweeps the lock once it holds its own.
    // So does a program killed right after it opened its file: the file
    // holds that picture, however large, and there is nothing to offer.
    void aLockLeftWithoutACopyIsSwept_data() {
        QTest::addColumn<QSize>("fileSize"); // empty for none
        QTest::newRow("started without a file") << QSize();
        QTest::newRow("killed right after opening its file") << QSize(180, 140);
        QTest::newRow("killed right after opening a large picture") << QSize(2000, 1500);
    }
    void aLockLeftWithoutACopyIsSwept() {
        QFETCH(QSize, fileSize);
        Child program(environment("offscreen"));
        QStringList arguments;
        if (!fileSize.isEmpty())
            arguments << pictureFile("öppnad.bmp", qRgb(90, 20, 160), fileSize);
        QVERIFY(program.start(PENSILO_PROGRAM, arguments));
        QTRY_COMPARE_WITH_TIMEOUT(entries(folder(), "*.lock").size(), 1, kPatience);
        const QStringList left = entries(folder());
        QCOMPARE(left.size(), 1);
        program.killNow();
        restart({});
        QCOMPARE(rig.dialogs.questions, QStringList());
        rig.drawSomething();
        const QStringList now = entries(folder());
        QCOMPARE(now.size(), 2); // this window's copy and lock
        QVERIFY2(!now.contains(left.first()), qPrintable(now.join(' ')));
    }

    // Killing one of two programs offers its picture only; the living one's
    // copy and lock stay exactly as they were.
    void ofTwoProgramsOnlyTheKilledOnesPictureIsOffered() {
        const QString first = pictureFile("första.bmp", qRgb(220, 30, 30));
        const QString second = pictureFile("andra.bmp", qRgb(30, 160, 30));
        if (display.isEmpty())
            QSKIP("Xvfb and xdotool are needed to draw in the programs");
        const QImage firstOpened = opened(first);
        const QImage secondOpened = opened(second);
        Child killed(x11());
        Child living(x11());
        QVERIFY(killed.start(PENSILO_PROGRAM, {first}));
        QVERIFY(drawIn("första"));
        const std::optional<LeftCopy> firstDrawn =
            awaitCopy(folder(), Document::nameOfFile(first), firstOpened);
        QVERIFY(firstDrawn);
        const QImage firstShown = firstDrawn->image;
        QVERIFY(living.start(PENSILO_PROGRAM, {second}));
        QVERIFY(drawIn("andra"));
        QVERIFY(awaitCopy(folder(), Document::nameOfFile(second), secondOpened));
        QStringList livingFiles;
        for (const QString& entry : entries(folder(), "*.copy"))
            if (RecoveryCopy::decode(contents(folder() + '/' + entry))->state.name ==
                Document::nameOfFile(second))
                livingFiles << entry << QFileInfo(entry).completeBaseName() + ".lock";
        QCOMPARE(livingFiles.size(), 2);
        const QByteArray copyBefore = contents(folder() + '/' + livingFiles[0]);
        const QByteArray lockBefore = contents(folder() + '/' + livingFiles[1]);
        QVERIFY(!lockBefore.isEmpty());
        killed.killNow();

        restart({Answer::Yes, Answer::Yes});
        QCOMPARE(rig.dialogs.questions.size(), 1);
        QCOMPARE(rig.canvas(), firstShown);
        QCOMPARE(rig.title(), Document::nameOfFile(first) + " - Pensilo");
        QCOMPARE(living.process.state(), QProcess::Running);
        QCOMPARE(contents(folder() + '/' + livingFiles[0]), copyBefore);
        QCOMPARE(contents(folder() + '/' + livingFiles[1]), lockBefore);
    }

    // As a new user would: draw, kill, start again, Enter at the question;
    // then Ctrl+S writes the drawing, and Exit with Enter leaves nothing.
    void asAUserWouldUnderXvfb() {
        if (display.isEmpty())
            QSKIP("Xvfb and xdotool are needed to drive the program as a user does");
        const auto run = [this](const QStringList& arguments) { return xdo(arguments); };

        const QString file = pictureFile("hus.bmp", qRgb(250, 200, 20));
        const QString title = Document::nameOfFile(file) + " - Pensilo";
        const QImage shown = opened(file);
        const QByteArray onDisk = contents(file);
        std::optional<LeftCopy> drawn;
        {
            Child program(x11());
            QVERIFY(program.start(PENSILO_PROGRAM, {file}));
            QVERIFY(drawIn("hus"));
            drawn = awaitCopy(folder(), Document::nameOfFile(file), shown);
            QVERIFY(drawn);
            program.killNow();
        }

        Child again(x11());
        QVERIFY(again.start(PENSILO_PROGRAM, {}));
        const QString box = awaitWindow("Pensilo");
        QVERIFY(!box.isEmpty());
        const QString window = run({"search", "--onlyvisible", "--name", " - Pensilo$"});
        // The picture is on the canvas, under its title, while the question asks.
        QCOMPARE(run({"getwindowname", window}), title);
        run({"windowfocus", "--sync", box, "key", "Return"});
        QVERIFY(QTest::qWaitFor(
            [&] {
                return run({"search", "--onlyvisible", "--name", "^Pensilo$"}).isEmpty();
            },
            kPatience));
        QCOMPARE(run({"getwindowname", window}), title);
        QCOMPARE(contents(file), onDisk);

        run({"windowfocus", "--sync", window, "key", "ctrl+s"});
        QVERIFY(QTest::qWaitFor([&] { return readBack(file) == drawn->image; }, kPatience));
        // Removed by the program's writer a moment after the save.
        QTRY_COMPARE_WITH_TIMEOUT(entries(folder(), "*.copy"), QStringList(), kPatience);

        run({"windowfocus", "--sync", window, "key", "alt+m"});
        QVERIFY(!awaitWindow("pensilo").isEmpty());
        run({"key", "a"});
        const QString question = awaitWindow("Pensilo");
        QVERIFY(!question.isEmpty());
        run({"windowfocus", "--sync", question, "key", "Return"});
        QVERIFY(again.process.waitForFinished(kPatience));
        QCOMPARE(again.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(again.process.exitCode(), 0);
        QCOMPARE(entries(folder()), QStringList());
    }
};

QTEST_MAIN(TestRecoveryKill)
#include "tst_recoverykill.moc"

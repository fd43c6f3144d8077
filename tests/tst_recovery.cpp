// The recovery copy inside one test program: when the copy follows the
// picture and when it goes, what the next window offers of several, and the
// state folders and files that must never cost a drawing or a start.
#include "FormRig.h"
#include "RealFaults.h"
#include "RecoveryFiles.h"
#include "document/Document.h"
#include "pickers/ScenePanel.h"
#include "platform/files/OrderedWriter.h"
#include "platform/files/PictureFile.h"
#include "platform/recovery/RecoveryCopy.h"
#include "platform/recovery/RecoveryStore.h"
#include "platform/widgets/ImageControl.h"

#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using Answer = Dialogs::Answer;
using Answers = QList<Answer>;
Q_DECLARE_METATYPE(Answer)

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

#ifdef Q_OS_UNIX
int rightsOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}
#endif

// Every file of `from` but the lock, which names this living process, as a
// kill would have left them.
void copyAsLeft(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : entries(from))
        if (!name.endsWith(".lock"))
            QFile::copy(from + '/' + name, to + '/' + name);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private:
    FormRig rig;
    std::unique_ptr<QTemporaryDir> dir;
    QString picture; // a BMP to open, unlike anything drawn here
    int strokes = 0;

    QString folder() const { return rig.stateFolder(); }
    void draw() {
        const int y = 20 + 37 * strokes++ % 380;
        rig.drag({{20, y}, {300, y + 20}, {120, y + 40}});
    }
    // A new window on the same state folder, as after the program was
    // killed, that offers what it finds with `answers`.
    void restart(const Answers& answers, const QString& file = {}) {
        QVERIFY(rig.show());
        rig.dialogs.answers.assign(answers.begin(), answers.end());
        rig.form->startWith(file);
    }
    void verifyTheCopyIsThePicture() {
        const QList<LeftCopy> copies = copiesIn(folder());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().image, rig.canvas());
        QCOMPARE(copies.first().name, Document::nameFromTitle(rig.title()));
    }

    // One thing a child does, by name.
    void act(const QString& action) {
        const QString saved = dir->filePath("sparad.bmp");
        auto ask = [this](Answer answer) { rig.dialogs.answers.push_back(answer); };
        auto choose = [this](std::optional<QString> file) { rig.dialogs.files.push_back(file); };
        if (action == "draw") {
            draw();
        } else if (action == "scene") {
            FormRig::press(rig.scenes().thumbnail(2), Qt::LeftButton, QPoint(20, 20));
        } else if (action == "open") {
            rig.dialogs.files.push_back(picture);
            rig.key(Qt::Key_O, Qt::ControlModifier);
        } else if (action == "save") {
            rig.key(Qt::Key_S, Qt::ControlModifier);
        } else if (action == "save as") {
            rig.saveAs(saved);
        } else if (action == "save as, fails") {
            rig.saveAs(dir->filePath("saknas/bild.bmp"));
        } else if (action == "undo") {
            rig.key(Qt::Key_Z, Qt::ControlModifier);
        } else if (action == "redo") {
            rig.key(Qt::Key_Y, Qt::ControlModifier);
        } else if (action == "New, Nej") {
            ask(Answer::No);
            rig.key(Qt::Key_N, Qt::ControlModifier);
        } else if (action == "New, Ja, saved") {
            ask(Answer::Yes);
            choose(saved);
            rig.key(Qt::Key_N, Qt::ControlModifier);
        } else if (action == "New, Ja, cancelled") {
            ask(Answer::Yes);
            choose(std::nullopt);
            rig.key(Qt::Key_N, Qt::ControlModifier);
        } else if (action == "Exit, Nej") {
            ask(Answer::No);
            rig.menu('A');
        } else if (action == "Exit, Ja, saved") {
            ask(Answer::Yes);
            choose(saved);
            rig.menu('A');
        } else if (action == "close, Nej") {
            ask(Answer::No);
            rig.form->close();
        } else if (action == "close, Ja, cancelled") {
            ask(Answer::Yes);
            choose(std::nullopt);
            rig.form->close();
        } else {
            QFAIL(qPrintable("no such action: " + action));
        }
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        picture = dir->filePath("bild.bmp");
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(qRgb(30, 140, 90));
        QVERIFY(PictureFile::saveBmp(image, picture).ok());
        QVERIFY(rig.show());
        QDir(folder()).removeRecursively();
    }
    void cleanup() {
        rig.form.reset();
        QDir(folder()).removeRecursively();
    }

    // The copy follows every change until the picture is safe: written to
    // its file, or let go by the child's own answer.
    void theCopyFollowsThePictureUntilItIsSafe_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a stroke") << QStringList{"draw"} << true;
        QTest::newRow("a scene") << QStringList{"scene"} << true;
        QTest::newRow("Open: the file holds it") << QStringList{"open"} << false;
        QTest::newRow("drawn after an Open") << QStringList{"open", "draw"} << true;
        QTest::newRow("Save As") << QStringList{"draw", "save as"} << false;
        QTest::newRow("Save of an opened picture") << QStringList{"open", "draw", "save"} << false;
        QTest::newRow("drawn after a save") << QStringList{"draw", "save as", "draw"} << true;
        QTest::newRow("a save that failed") << QStringList{"draw", "save as, fails"} << true;
        QTest::newRow("undone in part") << QStringList{"draw", "draw", "undo"} << true;
        QTest::newRow("undone to the white start") << QStringList{"draw", "undo"} << false;
        QTest::newRow("redone") << QStringList{"draw", "undo", "redo"} << true;
        QTest::newRow("New, Nej") << QStringList{"draw", "New, Nej"} << false;
        QTest::newRow("New, Ja, saved") << QStringList{"draw", "New, Ja, saved"} << false;
        QTest::newRow("New, Ja, cancelled") << QStringList{"draw", "New, Ja, cancelled"} << true;
        QTest::newRow("Exit, Nej") << QStringList{"draw", "Exit, Nej"} << false;
        QTest::newRow("Exit, Ja, saved") << QStringList{"draw", "Exit, Ja, saved"} << false;
        QTest::newRow("close, Nej") << QStringList{"open", "close, Nej"} << false;
        QTest::newRow("close, Ja, cancelled")
            << QStringList{"draw", "close, Ja, cancelled"} << true;
    }
    void theCopyFollowsThePictureUntilItIsSafe() {
        QFETCH(QStringList, actions);
        QFETCH(bool, kept);
        for (const QString& action : actions)
            act(action);
        if (kept)
            verifyTheCopyIsThePicture();
        else
            QCOMPARE(entries(folder(), "*.copy"), QStringList());
        QCOMPARE(rig.dialogs.unscripted, 0);
        // A program that ended by the child's choice leaves nothing, its lock neither.
        if (rig.form->stopped()) {
            rig.form.reset();
            QCOMPARE(entries(folder()), QStringList());
        }
    }

    // Two windows' copies: newest first, until the child keeps one; what is
    // neither kept nor let go waits for the next start. With a file named on
    // the command line only that file's copies are asked about.
    void leftCopiesAreOfferedNewestFirst_data() {
        QTest::addColumn<QString>("file"); // "" or "opened": the opened picture's file
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QString>("shown");      // "drawn", "opened", "file" or "white"
        QTest::addColumn<QStringList>("copies"); // the pictures of the copies left after
        QTest::newRow("the newest kept")
            << "" << Answers{Answer::Yes} << "drawn" << QStringList{"drawn", "opened"};
        QTest::newRow("the older kept")
            << "" << Answers{Answer::No, Answer::Yes} << "opened" << QStringList{"opened"};
        QTest::newRow("both let go")
            << "" << Answers{Answer::No, Answer::No} << "white" << QStringList{};
        QTest::newRow("put off") << "" << Answers{Answer::Cancel} << "white"
                                 << QStringList{"drawn", "opened"};
        QTest::newRow("with its file, kept")
            << "opened" << Answers{Answer::Yes} << "opened" << QStringList{"drawn", "opened"};
        QTest::newRow("with its file, let go")
            << "opened" << Answers{Answer::No} << "file" << QStringList{"drawn"};
    }
    void leftCopiesAreOfferedNewestFirst() {
        QFETCH(QString, file);
        QFETCH(Answers, answers);
        QFETCH(QString, shown);
        QFETCH(QStringList, copies);
        QMap<QString, LeftCopy> pictures;
        pictures["white"] = {whiteCanvas(), Document::kUntitled};
        act("open");
        pictures["file"] = {rig.canvas(), Document::nameFromTitle(rig.title())};
        draw();
        pictures["opened"] = {rig.canvas(), Document::nameFromTitle(rig.title())};
        // The first window's copy, from a minute before the second's.
        const QString older = folder() + '/' + entries(folder(), "*.copy").first();
        QFile(older).setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime);
        QVERIFY(rig.show());
        draw();
        pictures["drawn"] = {rig.canvas(), Document::nameFromTitle(rig.title())};
        const QByteArray fileBefore = contents(picture);

        restart(answers, file.isEmpty() ? QString() : picture);
        QCOMPARE(rig.dialogs.questions.size(), answers.size());
        for (const QString& question : rig.dialogs.questions)
            QCOMPARE(question, "Pensilo stängdes innan bilden sparades. "
                               "Vill du fortsätta med bilden?");
        QCOMPARE(rig.canvas(), pictures[shown].image);
        QCOMPARE(rig.title(), pictures[shown].name + Document::kTitleSuffix);
        QCOMPARE(contents(picture), fileBefore);
        QStringList left;
        for (const LeftCopy& copy : copiesIn(folder()))
            for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
                if (it->image == copy.image && it->name == copy.name)
                    left << it.key();
        left.sort();
        QCOMPARE(left, copies);
    }

    // A kept copy is the whole picture, with what its file is: a picture
    // larger than the canvas saves whole again, a PNG is never written over
    // with BMP bytes, and a file saved again since the copy (newer work) is
    // said to be so, and never written over without the "Spara" dialog.
    void aKeptCopyIsTheWholePicture_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("newerFile");
        QTest::newRow("a BMP larger than the canvas") << "BMP" << false;
        QTest::newRow("a PNG") << "PNG" << false;
        QTest::newRow("a BMP saved again since") << "BMP" << true;
    }
    void aKeptCopyIsTheWholePicture() {
        QFETCH(QString, format);
        QFETCH(bool, newerFile);
        const QString file = dir->filePath(format == "PNG" ? "stor.png" : "stor.bmp");
        QImage large(800, 600, QImage::Format_RGB32);
        large.fill(qRgb(10, 200, 30));
        QVERIFY(large.save(file, qPrintable(format)));
        rig.dialogs.files.push_back(file);
        rig.key(Qt::Key_O, Qt::ControlModifier);
        draw();
        const QImage drawn = rig.canvas();
        QImage newer(820, 600, QImage::Format_RGB32);
        newer.fill(qRgb(0, 120, 250));
        if (newerFile)
            QVERIFY(PictureFile::saveBmp(newer, file).ok());
        restart({Answer::Yes});
        QCOMPARE(rig.canvas(), drawn);
        QCOMPARE(rig.dialogs.questions.first().contains("har ändrats"), newerFile);
        const QString saved = dir->filePath("sparad.bmp");
        rig.dialogs.files.push_back(saved);
        rig.key(Qt::Key_S, Qt::ControlModifier);
        if (newerFile) {
            QCOMPARE(int(rig.dialogs.requests.size()), 1);
            QCOMPARE(readBack(file), newer);
            return;
        }
        const bool png = format == "PNG";
        QCOMPARE(int(rig.dialogs.requests.size()), png ? 1 : 0);
        const QImage written = readBack(png ? saved : file);
        QCOMPARE(written.size(), QSize(800, 600));
        QCOMPARE(written.copy(0, 0, 471, 429), drawn);
        QCOMPARE(written.pixel(700, 500), qRgb(10, 200, 30));
        if (png)
            QCOMPARE(QImageReader::imageFormat(file), QByteArray("png"));
    }

    // Whatever else lies in the folder: never offered, never removed, never
    // a reason for the start to fail.
    void damagedAndForeignFilesAreNeverOffered_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("offered");
        QImage drawn = whiteCanvas();
        drawn.fill(qRgb(200, 40, 40));
        const QByteArray whole = RecoveryCopy::encode(drawn, {"/hem/bild.bmp"});
        // LZ4 ends on literals: the byte before the end mark and the checksum
        // is the last pixel's own, which only the checksum can vouch for.
        QByteArray flipped = whole;
        flipped[flipped.size() - 9] = char(flipped[flipped.size() - 9] ^ 0x01);
        QByteArray otherVersion = whole;
        otherVersion[8] = 3;
        QBuffer bmp;
        bmp.open(QIODevice::WriteOnly);
        drawn.save(&bmp, "BMP");
        QTest::newRow("a whole copy") << whole << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("inte en kopia\n") << false;
        QTest::newRow("a BMP picture") << bmp.data() << false;
        QTest::newRow("cut short in the header") << whole.left(10) << false;
        QTest::newRow("cut short in the frame") << whole.left(whole.size() / 2) << false;
        QTest::newRow("its last byte missing") << whole.chopped(1) << false;
        QTest::newRow("one bit of the last pixel changed") << flipped << false;
        QTest::newRow("a later version") << otherVersion << false;
        QTest::newRow("bytes after the frame") << whole + "x" << false;
    }
    void damagedAndForeignFilesAreNeverOffered() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, offered);
        QVERIFY(QDir().mkpath(folder()));
        const QString path = folder() + "/4242-1.copy";
        QVERIFY(writeFile(path, bytes));
        restart({Answer::Yes});
        QCOMPARE(rig.dialogs.questions.size(), offered ? 1 : 0);
        QCOMPARE(rig.title(), (offered ? QString("/hem/bild.bmp") : Document::kUntitled) +
                                  Document::kTitleSuffix);
        QCOMPARE(contents(path), bytes);
        QVERIFY(rig.dialogs.warnings.isEmpty());
    }

    // A canvas part whose frame is sound but whose beyond part measures
    // 2^31 by 2^31, which multiplied out to bytes wraps round to nothing,
    // beside a beyond part of that size: never offered, as it cannot come back.
    void aSizeThatWrapsRoundIsNoCopy() {
        const quint64 tag = 7;
        QByteArray beyond("PNSLBYND");
        for (const quint64 field : {quint64(2), tag, quint64(0x8000000080000000)})
            beyond.append(reinterpret_cast<const char*>(&field), field == 2 ? 4 : 8);
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(writeFile(folder() + "/4242-1.copy",
                          RecoveryCopy::encode(whiteCanvas(), {"/hem/bild.bmp"},
                                               {tag, QSize(INT_MIN, INT_MIN)})));
        QVERIFY(writeFile(folder() + "/4242-1.0000000000000007.beyond", beyond));
        restart({Answer::Yes});
        QCOMPARE(rig.dialogs.questions, QStringList());
    }

    // A state folder that takes no copy leaves drawing as it was, without a
    // word; a copy already there stays whole.
    void aStateFolderThatTakesNoCopy_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a file where the folder should be") << "file as folder";
        QTest::newRow("a file as the state home") << "file as home";
        QTest::newRow("a read-only file system") << "read-only";
        QTest::newRow("a full disk") << "full";
    }
    void aStateFolderThatTakesNoCopy() {
        QFETCH(QString, fault);
#ifndef Q_OS_UNIX
        QSKIP("the state home is the Linux desktop's XDG_STATE_HOME");
#endif
        Tmpfs tmpfs;
        QString home = dir->filePath("state");
        QVERIFY(QDir().mkpath(home));
        if (fault == "file as folder") {
            QVERIFY(writeFile(home + "/pensilo", "en fil"));
        } else if (fault == "file as home") {
            QVERIFY(QDir(home).removeRecursively());
            QVERIFY(writeFile(home, "en fil"));
        } else {
            if (!isRoot())
                QSKIP("mounting a file system of the test's own needs root");
            QVERIFY(tmpfs.mount("64k"));
            home = tmpfs.path();
        }
        qputenv("XDG_STATE_HOME", QFile::encodeName(home));
        const QString state = home + "/pensilo";
        QVERIFY(rig.show());
        // What a full disk leaves: the copy from while there was room.
        QImage keptBefore;
        if (fault == "full") {
            draw();
            keptBefore = rig.canvas();
            OrderedWriter::shared().waitUntilDone(); // on disk before it fills
            QVERIFY(fillDisk(home));
        } else if (fault == "read-only") {
            QVERIFY(run("mount", {"-o", "remount,ro", home}));
        }
        for (int i = 0; i < 4; ++i) {
            const QImage before = rig.canvas();
            draw();
            QVERIFY(rig.canvas() != before);
        }
        QVERIFY(rig.dialogs.warnings.isEmpty());
        QCOMPARE(entries(state, "*.new"), QStringList());

        // With room again, the next start offers what was kept.
        QFile::remove(home + "/filler");
        restart({Answer::Yes});
        QCOMPARE(rig.dialogs.questions.size(), keptBefore.isNull() ? 0 : 1);
        QCOMPARE(rig.canvas(), keptBefore.isNull() ? whiteCanvas() : keptBefore);
        QVERIFY(rig.dialogs.warnings.isEmpty());
        rig.form.reset();
        if (fault == "file as folder")
            QCOMPARE(contents(home + "/pensilo"), QByteArray("en fil"));
        qputenv("XDG_STATE_HOME", QFile::encodeName(QFileInfo(folder()).path()));
    }

    // A program that ends unasked at any moment gives back the whole picture
    // whenever its file is unchanged or the part beyond the canvas was
    // written; a file rewritten before that leaves the canvas, and the
    // question says so. A picture just opened leaves nothing at all.
    void theWholePictureComesBackAfterAKillAtAnyMoment_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("partWritten");
        QTest::addColumn<bool>("fileReplaced");
        QTest::addColumn<QString>("comesBack"); // "", "whole", "canvas"
        QTest::newRow("right after Öppna") << QStringList{} << true << false << "";
        QTest::newRow("after a stroke, its part not written yet")
            << QStringList{"draw"} << false << false << "whole";
        QTest::newRow("after a scene") << QStringList{"scene"} << false << false << "canvas";
        QTest::newRow("after undo of a scene, its part not written yet")
            << QStringList{"scene", "undo"} << false << false << "whole";
        QTest::newRow("after a stroke, the file replaced since")
            << QStringList{"draw"} << true << true << "whole";
        QTest::newRow("the file replaced before the part was written")
            << QStringList{"draw"} << false << true << "canvas";
    }
    void theWholePictureComesBackAfterAKillAtAnyMoment() {
        QFETCH(QStringList, actions);
        QFETCH(bool, partWritten);
        QFETCH(bool, fileReplaced);
        QFETCH(QString, comesBack);
        const QString file = dir->filePath("foto.bmp");
        QImage photo(900, 700, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        QVERIFY(PictureFile::saveBmp(photo, file).ok());
        rig.openNamed(file);
        QCOMPARE(entries(folder()).filter(QRegularExpression("copy|beyond")), QStringList());
        for (const QString& action : actions)
            act(action);
        const QImage canvas = rig.canvas();
        rig.form.reset(); // what it left is what a kill leaves, its lock aside
        if (!partWritten)
            for (const QString& part : entries(folder(), "*.beyond"))
                QVERIFY(QFile::remove(folder() + '/' + part));
        if (fileReplaced)
            QVERIFY(PictureFile::saveBmp(filled({950, 700}, qRgb(1, 2, 3)), file).ok());
        restart({Answer::Yes});
        QCOMPARE(rig.dialogs.questions.size(), comesBack.isEmpty() ? 0 : 1);
        if (comesBack.isEmpty())
            return;
        QCOMPARE(rig.dialogs.questions.first().contains("bara det som syns på ritytan"),
                 fileReplaced && !partWritten);
        QCOMPARE(rig.canvas(), canvas);
        const QString saved = dir->filePath("tillbaka.bmp");
        rig.saveAs(saved);
        QImage whole = comesBack == "whole" ? photo : canvas;
        QPainter(&whole).drawImage(0, 0, canvas);
        QCOMPARE(readBack(saved), whole);
    }

    // A canvas that cannot be encoded leaves the copy before it as it was,
    // and no half-made file beside it.
    void aCanvasThatDoesNotEncodeLeavesTheCopyBefore() {
        const QString kept = dir->filePath("utan-ny");
        RecoveryStore store(kept);
        const QImage canvas = filled({471, 429}, qRgb(0, 200, 0));
        QVERIFY(store.keep(canvas, {"/hem/a.bmp"}));
        const QByteArray before = contents(kept + '/' + entries(kept, "*.copy").value(0));
        QVERIFY(!store.keep(filled({2000, 2000}, qRgb(9, 9, 9)), {"/hem/a.bmp"}));
        QCOMPARE(entries(kept, "*.new"), QStringList());
        QCOMPARE(contents(kept + '/' + entries(kept, "*.copy").value(0)), before);
    }

    // A new program may get the killed one's process number, as the first
    // program of a fresh Wine session or process namespace always does: its
    // copy is still the dead program's, offered, never taken for this one's.
    void aCopyWithThisProgramsNumberIsOffered_data() {
        QTest::addColumn<QString>("start"); // in the copy's name; none: an earlier version's name
        QTest::newRow("named by the number alone") << "";
        QTest::newRow("the number with another start") << "1-";
    }
    void aCopyWithThisProgramsNumberIsOffered() {
        QFETCH(QString, start);
        QVERIFY(QDir().mkpath(folder()));
        // The lock as this very process writes one.
        QLockFile living(folder() + "/x.lock");
        QVERIFY(living.tryLock(0));
        const QByteArray lock = contents(folder() + "/x.lock");
        living.unlock();
        const QString id = QString::number(QCoreApplication::applicationPid()) + '-' + start + '1';
        const QImage left = filled({471, 429}, qRgb(200, 40, 40));
        QVERIFY(writeFile(folder() + '/' + id + ".lock", lock));
        QVERIFY(writeFile(folder() + '/' + id + ".copy", RecoveryCopy::encode(left, {})));
        restart({Answer::Yes});
        QCOMPARE(rig.dialogs.questions.size(), 1);
        QCOMPARE(rig.canvas(), left);
    }

    // Whatever another program or a power cut left in the folder: a start
    // neither hangs on it nor removes it, and a whole copy beside a lock
    // that names no process is offered.
    void hostileEntriesNeitherHangNorGoMissing_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a pipe behind a copy's link") << "pipe behind link" << false;
        // The link, not the picture it leads to: another user could plant one.
        QTest::newRow("a whole copy behind a link") << "copy behind link" << false;
        QTest::newRow("a pipe as the lock beside a copy") << "pipe lock" << false;
        QTest::newRow("a pipe as QLockFile's removal lock") << "pipe rmlock" << false;
        QTest::newRow("a file named like a copy, 300 MB") << "huge" << false;
        QTest::newRow("another program's report.new") << "report.new" << true;
        QTest::newRow("another Qt program's stale lock") << "foreign lock" << true;
        QTest::newRow("an empty lock beside a copy") << "empty lock" << true;
        QTest::newRow("a garbage lock beside a copy") << "garbage lock" << true;
    }
    void hostileEntriesNeitherHangNorGoMissing() {
        QFETCH(QString, entry);
        QFETCH(bool, offered);
        QVERIFY(QDir().mkpath(folder()));
        const QString copy = folder() + "/4242-1.copy";
        const QString lock = folder() + "/4242-1.lock";
        QVERIFY(writeFile(
            copy, RecoveryCopy::encode(filled({471, 429}, qRgb(200, 40, 40)), {"/hem/bild.bmp"})));
        const QString pipe = folder() + (entry == "pipe behind link" ? "/rör" : "/4242-1.lock");
#ifdef Q_OS_UNIX
        if (entry.startsWith("pipe"))
            QCOMPARE(
                ::mkfifo(
                    QFile::encodeName(pipe + (entry == "pipe rmlock" ? ".rmlock" : "")).constData(),
                    0600),
                0);
#else
        if (entry.startsWith("pipe") || entry == "copy behind link")
            QSKIP("named pipes and links in the file system are Unix's");
#endif
        if (entry == "pipe behind link")
            QVERIFY(QFile::remove(copy) && QFile::link(pipe, copy));
        else if (entry == "copy behind link")
            QVERIFY(QFile::rename(copy, dir->filePath("annanstans.copy")) &&
                    QFile::link(dir->filePath("annanstans.copy"), copy));
        else if (entry == "pipe rmlock")
            QVERIFY(writeFile(lock, "999999999\npensilo\n\n"));
        else if (entry == "huge")
            QVERIFY(QFile::resize(copy, qint64(300) << 20));
        else if (entry == "report.new")
            QVERIFY(writeFile(folder() + "/report.new", "en rapport"));
        else if (entry == "foreign lock")
            QVERIFY(writeFile(folder() + "/other.lock", "999999999\nannat\n\n"));
        else if (entry == "empty lock" || entry == "garbage lock")
            QVERIFY(writeFile(lock, entry == "empty lock" ? "" : "\xff\x01skräp"));
        // As a power cut leaves it: older than any lock being written now.
        QFile lockFile(lock);
        if (QFileInfo(lock).isFile())
            QVERIFY(lockFile.open(QIODevice::ReadWrite) &&
                    lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                         QFileDevice::FileModificationTime));
        lockFile.close();
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::System);

        // A hang fails the test instead of stopping it for good.
#ifdef Q_OS_UNIX
        ::alarm(60);
#endif
        restart({Answer::Cancel});
        rig.drawSomething(); // takes this window's lock, which sweeps the folder
#ifdef Q_OS_UNIX
        ::alarm(0);
#endif
        QCOMPARE(rig.dialogs.questions.size(), offered ? 1 : 0);
        QStringList after = QDir(folder()).entryList(QDir::AllEntries | QDir::System);
        for (const QString& name : before)
            QVERIFY2(after.contains(name) || (offered && name == "4242-1.lock"), qPrintable(name));
    }

    // Under the usual umask 022 every folder made on the way and every file
    // is the owner's alone; a state folder the user made wider keeps its
    // rights, and our files in it are still the owner's alone.
    void everythingMadeIsPrivate_data() {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("the folders made here") << false;
        QTest::newRow("a folder the user made 0755") << true;
    }
    void everythingMadeIsPrivate() {
        QFETCH(bool, folderThere);
#ifndef Q_OS_UNIX
        Q_UNUSED(folderThere);
        QSKIP("rights in bits are Unix's");
#else
        const mode_t umaskBefore = ::umask(022);
        const QString home = dir->filePath("hem");
        const QStringList made = {home, home + "/.local", home + "/.local/state",
                                  home + "/.local/state/pensilo"};
        if (folderThere)
            QVERIFY(QDir().mkpath(made.last()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(made[2]));
        QVERIFY(rig.show());
        const QString large = dir->filePath("stor.bmp");
        QVERIFY(PictureFile::saveBmp(filled({700, 500}, qRgb(10, 90, 200)), large).ok());
        rig.form->openFile(large);
        draw();
        OrderedWriter::shared().waitUntilDone();
        ::umask(umaskBefore);
        qputenv("XDG_STATE_HOME", QFile::encodeName(QFileInfo(folder()).path()));
        for (const QString& folder : made)
            QCOMPARE(rightsOf(folder), folderThere ? 0755 : 0700);
        const QStringList files = entries(made.last());
        QCOMPARE(files.size(), 3); // the canvas part, the beyond part and the lock
        for (const QString& file : files)
            QVERIFY2(rightsOf(made.last() + '/' + file) == 0600, qPrintable(file));
#endif
    }

    // A copy is two parts written one after the other: whenever a kill
    // comes, what the next start gets back is one picture whole, never one
    // picture's canvas with another's part beyond it, and the canvas alone
    // when a part is missing.
    void theTwoPartsComeBackAsOnePicture_data() {
        QTest::addColumn<QString>("kill");
        QTest::newRow("no kill") << "";
        QTest::newRow("after the new beyond part") << "after beyond";
        QTest::newRow("before the old beyond part went") << "before removal";
        QTest::newRow("the beyond part lost") << "lost";
        // The link, not the part it leads to: another user could plant one.
        QTest::newRow("the beyond part behind a link") << "link";
    }
    void theTwoPartsComeBackAsOnePicture() {
        QFETCH(QString, kill);
        const QString kept = dir->filePath("kopior");
        const QString left = dir->filePath("kvar");
        const RecoveryCopy::State first{"/hem/a.png", true, 1234, 1700000000123};
        const RecoveryCopy::State second{"/hem/b.bmp", false, 99, 1700000000999};
        const QImage canvas1 = filled({471, 429}, qRgb(0, 200, 0));
        const QImage beyond1 = filled({900, 700}, qRgb(200, 0, 0));
        const QImage canvas2 = filled({471, 429}, qRgb(0, 0, 200));
        const QImage beyond2 = filled({300, 1200}, qRgb(200, 200, 0));
        {
            RecoveryStore store(kept);
            QVERIFY(store.keepBeyond(beyond1) && store.keep(canvas1, first));
            store.waitUntilWritten();
            const QString firstBeyond = entries(kept, "*.beyond").value(0);
            const QByteArray firstBeyondBytes = contents(kept + '/' + firstBeyond);
            QVERIFY(store.keepBeyond(beyond2));
            store.waitUntilWritten();
            if (kill == "after beyond")
                copyAsLeft(kept, left);
            QVERIFY(store.keep(canvas2, second));
            store.waitUntilWritten();
            QCOMPARE(entries(kept, "*.beyond").size(), 1);
            if (kill != "after beyond")
                copyAsLeft(kept, left);
            if (kill == "before removal")
                QVERIFY(writeFile(left + '/' + firstBeyond, firstBeyondBytes));
            if (kill == "lost")
                QVERIFY(QFile::remove(left + '/' + entries(left, "*.beyond").first()));
#ifdef Q_OS_UNIX
            if (kill == "link") {
                const QString part = left + '/' + entries(left, "*.beyond").first();
                const QString elsewhere = dir->filePath("annanstans.beyond");
                QVERIFY(QFile::rename(part, elsewhere) && QFile::link(elsewhere, part));
            }
#else
            if (kill == "link")
                QSKIP("links in the file system are Unix's");
#endif
        }
        RecoveryStore next(left);
        const std::vector<RecoveryStore::Left> copies = next.leftCopies();
        QCOMPARE(copies.size(), size_t(1));
        std::optional<RecoveryStore::Orphan> orphan = next.claim(copies.front());
        if (kill == "lost" || kill == "link") {
            // Nothing of the part beyond the canvas comes back: it is gone,
            // or behind a link, which is never followed.
            QVERIFY(!orphan || !next.readBeyond(*orphan));
            return;
        }
        QVERIFY(orphan);
        QVERIFY(next.readBeyond(*orphan));
        const bool older = kill == "after beyond";
        const RecoveryCopy::Picture& picture = orphan->picture;
        QCOMPARE(picture.canvas, older ? canvas1 : canvas2);
        QCOMPARE(picture.beyond, older ? beyond1 : beyond2);
        const RecoveryCopy::State& state = older ? first : second;
        QCOMPARE(picture.state.name, state.name);
        QCOMPARE(picture.state.otherFormat, state.otherFormat);
        QCOMPARE(picture.state.fileSize, state.fileSize);
        QCOMPARE(picture.state.fileModified, state.fileModified);
        // A part that no copy names is gone once the copy is claimed.
        QCOMPARE(entries(left, "*.beyond").size(), 1);
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"

// The document without a window: its state follows the file it was read
// from and written to, and undo puts all of it back at once.
#include "ScriptedDialogs.h"
#include "document/Caption.h"
#include "document/PictureEditor.h"
#include "platform/files/OrderedWriter.h"

#include <QtTest>

namespace {

struct Title : Caption {
    QString text;
    QString caption() const override { return text; }
    void setCaption(const QString& caption) override { text = caption; }
};

// The editor with everything it needs but a window.
struct Windowless {
    explicit Windowless(const QString& stateFolder) : editor(title, dialogs, {}, stateFolder) {}
    Title title;
    ScriptedDialogs dialogs;
    PictureEditor editor;
    Document& document = editor.document();
};

} // namespace

class TestDocumentState : public QObject {
    Q_OBJECT

private slots:
    // Open, Save As and undo each leave the state as Save must see it: what
    // the file was read as, and the file's size and time as last read or written.
    void theStateFollowsTheFile() {
        QTemporaryDir dir;
        const QString photo = dir.filePath("foto.jpg");
        QImage wide(900, 500, QImage::Format_RGB32);
        wide.fill(qRgb(200, 60, 20));
        QVERIFY(wide.save(photo, "JPEG"));

        Windowless windowless(dir.filePath("state"));
        auto& [title, dialogs, editor, document] = windowless;
        document.setName(Document::kUntitled);

        editor.openFile(photo);
        const DocumentState opened = document.state();
        QCOMPARE(opened.name, Document::nameOfFile(photo));
        QVERIFY(opened.otherFormat);
        QCOMPARE(opened.file, FileIdentity::of(photo));
        QCOMPARE(opened.beyond.size(), QSize(900, 500));

        const QString saved = dir.filePath("bild.bmp");
        dialogs.files.push_back(saved);
        editor.run(Command::SaveAs);
        QCOMPARE(document.name(), Document::nameOfFile(saved));
        QVERIFY(!document.state().otherFormat);
        QCOMPARE(document.state().file, FileIdentity::of(saved));

        editor.chooseScene(2);
        QVERIFY(document.state().beyond.isNull());
        editor.run(Command::Undo);
        QCOMPARE(document.state().beyond.convertToFormat(QImage::Format_RGB32),
                 opened.beyond.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(document.name(), Document::nameOfFile(saved));
        QVERIFY(!document.state().otherFormat);
    }

    // Another program rewrites the opened file within the same second at the
    // same size: Save still sees a file that is no longer the one read, and
    // asks for a name rather than write over the other's work.
    void aFileRewrittenInTheSameSecondIsChanged() {
        QTemporaryDir dir;
        const QString file = dir.filePath("hus.bmp");
        const QDateTime second = QDateTime::fromSecsSinceEpoch(1800000000);
        const auto write = [&](QRgb colour, int ms) {
            QImage picture(200, 100, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(file, "BMP"));
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadWrite));
            QVERIFY(written.setFileTime(second.addMSecs(ms), QFileDevice::FileModificationTime));
        };
        write(qRgb(255, 0, 0), 100);
        Windowless windowless(dir.filePath("state"));
        auto& [title, dialogs, editor, document] = windowless;
        editor.openFile(file);
        write(qRgb(0, 0, 255), 700);
        editor.run(Command::Save);
        QCOMPARE(dialogs.requests.size(), size_t(1));
        QCOMPARE(dialogs.requests.front().mode, Dialogs::FileMode::Save);
    }

    // A picture just opened or saved is in its file: no recovery copy is
    // kept for it until it changes, so a kill then offers nothing.
    void noCopyOfWhatTheFileHolds() {
        QTemporaryDir dir;
        const QString file = dir.filePath("hus.bmp");
        QImage red(200, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file, "BMP"));
        Windowless windowless(dir.filePath("state"));
        auto& [title, dialogs, editor, document] = windowless;
        const auto copies = [&] {
            OrderedWriter::shared().waitUntilDone();
            return QDir(dir.filePath("state")).entryList({"*.copy"}, QDir::Files).size();
        };
        editor.openFile(file);
        QCOMPARE(copies(), 0);
        editor.press(1, 0, 150, 150);
        editor.move(1, 0, 1500, 1500, 0, 0xFFFFFF);
        editor.release(1, 0, 1500, 1500);
        QCOMPARE(copies(), 1);
        dialogs.files.push_back(file);
        editor.run(Command::SaveAs);
        QCOMPARE(copies(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDocumentState)
#include "tst_documentstate.moc"

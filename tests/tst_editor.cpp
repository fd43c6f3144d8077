// The editor without a window: what one gesture leaves behind for each kind
// of tool, how a command meets a gesture in progress, and the tools it
// refuses or ticks.
#include "ScriptedDialogs.h"
#include "canvas/CanvasDispatch.h"
#include "canvas/PictureBox.h"
#include "document/Caption.h"
#include "document/PictureEditor.h"
#include "platform/files/OrderedWriter.h"

#include <QtTest>

namespace {

constexpr float px = 15; // twips in a pixel

struct Title : Caption {
    QString text = QStringLiteral("[Namnlös] - Pensilo");
    QString caption() const override { return text; }
    void setCaption(const QString& caption) override { text = caption; }
};

// An editor whose view records what it was asked to show.
struct Windowless {
    QTemporaryDir home;
    Title title;
    ScriptedDialogs dialogs;
    QRect shown;
    int refreshed = 0;
    PictureEditor editor{
        title,
        dialogs,
        {[this](const QRect& changed) { shown |= changed; }, [this] { ++refreshed; }, {}},
        home.filePath("state")};

    Windowless() {
        editor.snapshotFolder = [this] { return home.path() + "/"; };
    }
    qsizetype copies() const {
        OrderedWriter::shared().waitUntilDone();
        return QDir(home.filePath("state")).entryList({"*.copy"}, QDir::Files).size();
    }
    QImage canvas() const { return editor.canvas().Image(); }
    void pressAndMove(QPoint from, QPoint to) {
        editor.press(1, 0, from.x() * px, from.y() * px);
        editor.move(1, 0, to.x() * px, to.y() * px, 0x0000FF, 0xFF0000);
    }
    qsizetype asked() const {
        return dialogs.questions.size() + qsizetype(dialogs.requests.size()) + dialogs.printDialogs;
    }
};

// A tool that draws a dot a tick while its gesture lasts, where the pointer rests.
int ticksSeen = 0;
struct Ticking final : Tool {
    Repaint press(ToolContext&, const CanvasEvent&) override { return Repaint::None; }
    Repaint release(ToolContext&, const CanvasEvent&) override { return Repaint::None; }
    int tickInterval() const override { return 40; }
    Repaint tick(ToolContext& context, const CanvasEvent& last) override {
        ++ticksSeen;
        context.canvas.Line(last.x, last.y, last.x + px, last.y);
        return Repaint::Changed;
    }
};

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // Whatever the tool, a gesture is one step of the history, one recovery
    // copy and a repaint of what it drew.
    void aGestureIsOneStepOneCopyOneRepaint_data() {
        QTest::addColumn<int>("tool");
        QTest::newRow("thin pen") << int(ToolId::kFirstPen);
        QTest::newRow("broad brush") << int(ToolId::kBroadBrush);
        QTest::newRow("filled rectangle") << int(ToolId::kFilledBox);
        QTest::newRow("stamp") << 7;
    }
    void aGestureIsOneStepOneCopyOneRepaint() {
        QFETCH(int, tool);
        Windowless w;
        const QImage start = w.canvas();
        QVERIFY(w.editor.chooseTool(qint16(tool)));
        w.pressAndMove({40, 40}, {120, 90});
        w.editor.release(1, 0, 120 * px, 90 * px);
        const QImage drawn = w.canvas();
        QVERIFY(drawn != start);
        QVERIFY(!w.shown.isEmpty() || w.refreshed > 0);
        QCOMPARE(w.copies(), 1);
        w.editor.run(Command::Undo);
        QCOMPARE(w.canvas(), start);
        w.editor.run(Command::Redo);
        QCOMPARE(w.canvas(), drawn);
    }

    // A second button pressed and let go mid-stroke ends the stroke, but
    // the gesture lasts until the first is let go too: one step, kept then.
    void aSecondButtonLeavesTheGestureOpen() {
        Windowless w;
        const QImage start = w.canvas();
        w.pressAndMove({40, 40}, {120, 90});
        w.editor.press(2, 0, 120 * px, 90 * px);
        w.editor.release(2, 0, 120 * px, 90 * px);
        QVERIFY(w.editor.gestureInProgress());
        QCOMPARE(w.copies(), 0);
        w.editor.release(1, 0, 120 * px, 90 * px);
        QCOMPARE(w.copies(), 1);
        w.editor.run(Command::Undo);
        QCOMPARE(w.canvas(), start);
    }

    // The menu's commands end a gesture and run; the history's and the
    // printer's keys leave it going and do nothing.
    void aCommandMidGesture_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Nytt") << Command::New << true;
        QTest::newRow("Öppna") << Command::Open << true;
        QTest::newRow("Spara") << Command::Save << true;
        QTest::newRow("Spara Som") << Command::SaveAs << true;
        QTest::newRow("Avsluta") << Command::Exit << true;
        QTest::newRow("Ctrl+Z") << Command::Undo << false;
        QTest::newRow("Ctrl+Y") << Command::Redo << false;
        QTest::newRow("Ctrl+P") << Command::Print << false;
    }
    void aCommandMidGesture() {
        QFETCH(Command, command);
        QFETCH(bool, runs);
        Windowless w;
        w.pressAndMove({40, 40}, {120, 90});
        w.editor.run(command);
        QCOMPARE(w.editor.gestureInProgress(), !runs);
        QCOMPARE(w.asked() > 0, runs);
    }

    // An id that no button chooses is refused where it enters, and the tool
    // in use stays; every button's id is taken.
    void unknownToolsAreRefused() {
        Windowless w;
        for (const qint16 id : {qint16(-1), qint16(ToolId::kCount), qint16(32767)})
            QVERIFY(!w.editor.chooseTool(id));
        QCOMPARE(w.editor.currentTool(), ToolId::kFirstPen);
        for (int id = 0; id < ToolId::kCount; ++id)
            QVERIFY(w.editor.chooseTool(qint16(id)));
    }

    // A tool that asks for ticks gets them from its press until its gesture
    // ends, by a release or early.
    void aToolTicksWhileItsGestureLasts() {
        PictureBox canvas;
        DrawingState state;
        Module1 points;
        CanvasDispatch dispatch(canvas, state, points,
                                ToolList({{0, 0, &ToolList::make<Ticking>}}));
        int interval = 0;
        dispatch.startTicks = [&](int ms) { interval = ms; };
        dispatch.stopTicks = [&] { interval = -1; };
        for (const bool early : {false, true}) {
            ticksSeen = 0;
            const int x = early ? 60 : 30;
            dispatch.mouseDown(1, 0, x * px, 30 * px, QString());
            QCOMPARE(interval, 40);
            dispatch.tick();
            dispatch.tick();
            QCOMPARE(canvas.Image().pixel(x, 30), qRgb(0, 0, 255));
            if (early)
                dispatch.endGesture();
            else
                dispatch.mouseUp(1, 0, x * px, 30 * px);
            QCOMPARE(interval, -1);
            dispatch.tick();
            QCOMPARE(ticksSeen, 2);
        }
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"

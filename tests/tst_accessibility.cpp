// The window as a screen reader and a keyboard user meet it: every control's
// Swedish name, role and state through Qt's accessibility interfaces, and the
// whole window chosen and drawn on from the keyboard alone.
#include "FormRig.h"
#include "RecoveryFiles.h"

#include "canvas/ToolId.h"
#include "pickers/AccessibleNames.h"
#include "pickers/PalettePanel.h"

#include <QAccessible>

class TestAccessibility : public QObject {
    Q_OBJECT

    FormRig rig;

    QAccessibleInterface* control(const QString& name) const {
        auto* widget = rig.form->findChild<QWidget*>(name);
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    }
    QAccessibleInterface* tab(int index) const {
        return QAccessible::queryAccessibleInterface(rig.tabStrip())->child(index);
    }
    void keys(std::initializer_list<int> sequence,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int key : sequence)
            rig.key(key, modifiers);
    }
    QString focusName() const {
        QAccessibleInterface* focus =
            QAccessible::queryAccessibleInterface(rig.form->focusWidget());
        if (focus && focus->focusChild())
            focus = focus->focusChild();
        return focus ? focus->text(QAccessible::Name) : QString();
    }
    QRgb canvasPixel(QPoint pixel) const { return rig.canvas().pixel(pixel) & 0xffffff; }

private slots:
    void init() { QVERIFY(rig.show()); }

    // What a screen reader says for each kind of control at start.
    void namesRolesStates_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checked");
        auto row = [](const char* control, QAccessible::Role role, const char* name,
                      bool checked = false) {
            QTest::newRow(control)
                << QString::fromUtf8(control) << int(role) << QString::fromUtf8(name) << checked;
        };
        row("Picture3(183)", QAccessible::RadioButton, "Tunn penna", true);
        row("Picture3(190)", QAccessible::RadioButton, "Fylld rektangel");
        row("Picture3(194)", QAccessible::RadioButton, "Bred pensel");
        row("Picture3(31)", QAccessible::RadioButton, "Katt");
        row("Picture6(16)", QAccessible::Button, "röd");
        row("Picture6(0)", QAccessible::Button, "vit");
        row("Picture8", QAccessible::StaticText, "Linjefärg: svart");
        row("Picture9", QAccessible::StaticText, "Fyllnadsfärg: vit");
        row("Image2(3)", QAccessible::Button, "Bakgrund: natt");
        row("Picture1", QAccessible::Canvas, "Rityta");
        row("TabStrip1", QAccessible::PageTabList, "Sidor");
    }
    void namesRolesStates() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, checked);
        QAccessibleInterface* found = this->control(control);
        QVERIFY(found);
        QCOMPARE(int(found->role()), role);
        QCOMPARE(found->text(QAccessible::Name), name);
        QCOMPARE(bool(found->state().checked), checked);
    }

    // Every control a child clicks has a name of its own: no stamp without its
    // drawing's name, one name for one colour, every tab by its number and page.
    void everyControlNamed() {
        QStringList names;
        for (int tool = 0; tool < ToolId::kCount; ++tool)
            names << control(QStringLiteral("Picture3(%1)").arg(tool))->text(QAccessible::Name);
        for (int page = 0; page < kPageCount; ++page) {
            QCOMPARE(int(tab(page)->role()), int(QAccessible::PageTab));
            names << tab(page)->text(QAccessible::Name);
            QVERIFY(names.last().startsWith(QStringLiteral("Sida %1: ").arg(page + 1)));
        }
        for (int scene = 0; scene < 6; ++scene)
            names << control(QStringLiteral("Image2(%1)").arg(scene))->text(QAccessible::Name);
        QCOMPARE(names.removeDuplicates(), 0);
        for (const QString& name : names)
            QVERIFY2(!name.isEmpty() && !name.startsWith(QStringLiteral("Stämpel")),
                     qPrintable(name));
        QCOMPARE(tab(1)->text(QAccessible::Name),
                 QStringLiteral("Sida 2: husdjur och bondgårdens djur"));
        for (int a = 0; a < PalettePanel::kCellSlots; ++a)
            for (int b = 0; b < PalettePanel::kCellSlots; ++b) {
                if (a == 37 || b == 37)
                    continue;
                const bool same =
                    rig.palette().cell(a)->backColor() == rig.palette().cell(b)->backColor();
                QCOMPARE(
                    control(QStringLiteral("Picture6(%1)").arg(a))->text(QAccessible::Name) ==
                        control(QStringLiteral("Picture6(%1)").arg(b))->text(QAccessible::Name),
                    same);
            }
    }

    // From the keyboard alone: a tool, a page, colours, and the states and
    // names a screen reader reads follow each choice.
    void choosingFromTheKeyboard() {
        // No frame for the mouse; Tab reaches the tool in use, framed.
        QVERIFY(!rig.form->findChild<QWidget*>(QStringLiteral("FocusMark")));
        keys({Qt::Key_Tab});
        auto* mark = rig.form->findChild<QWidget*>(QStringLiteral("FocusMark"));
        QVERIFY(mark && mark->isVisible());
        QVERIFY(mark->geometry().contains(
            QRect(rig.button(ToolId::kFirstPen)->mapTo(rig.inner(), QPoint(0, 0)),
                  rig.button(ToolId::kFirstPen)->size())));
        // Down six times and Right: the filled rectangle.
        QCOMPARE(focusName(), QStringLiteral("Tunn penna"));
        keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
              Qt::Key_Right});
        QCOMPARE(focusName(), QStringLiteral("Fylld rektangel"));
        keys({Qt::Key_Space});
        QCOMPARE(rig.currentTool(), ToolId::kFilledBox);
        QVERIFY(control(QStringLiteral("Picture3(190)"))->state().checked);
        QVERIFY(!control(QStringLiteral("Picture3(183)"))->state().checked);

        // The tabs: four to the right, Enter shows page 5.
        keys({Qt::Key_Tab, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(focusName(), QStringLiteral("Sida 5: mat och frukt"));
        QVERIFY(rig.page(0)->isVisible());
        keys({Qt::Key_Enter});
        QVERIFY(rig.page(4)->isVisible() && !rig.page(0)->isVisible());
        QVERIFY(tab(4)->state().selected && !tab(0)->state().selected);

        // Past the scenes to the palette: red, eight cells along, as the
        // line colour with Space and the fill colour with Shift+Space.
        keys({Qt::Key_Tab, Qt::Key_Tab});
        QCOMPARE(focusName(), QStringLiteral("vit"));
        for (int i = 0; i < 8; ++i)
            keys({Qt::Key_Right});
        QCOMPARE(focusName(), QStringLiteral("röd"));
        keys({Qt::Key_Space});
        keys({Qt::Key_Space}, Qt::ShiftModifier);
        QCOMPARE(control(QStringLiteral("Picture8"))->text(QAccessible::Name),
                 QStringLiteral("Linjefärg: röd"));
        QCOMPARE(control(QStringLiteral("Picture9"))->text(QAccessible::Name),
                 QStringLiteral("Fyllnadsfärg: röd"));

        // Tab goes round every group and back, and Shift+Tab the other way: no trap.
        // The page shown begins with its first stamp in reading order.
        keys({Qt::Key_Tab, Qt::Key_Tab});
        QCOMPARE(focusName(), AccessibleNames::stampName(78));
        keys({Qt::Key_Space});
        QCOMPARE(rig.currentTool(), 78);
        keys({Qt::Key_Backtab});
        QCOMPARE(rig.form->focusWidget(), rig.canvasWidget());
        // A click puts the frame away.
        rig.chooseScene(0);
        QVERIFY(!mark->isVisible());
    }

    // Every kind of tool draws from the drawing point, each gesture one undo step.
    void drawingFromTheKeyboard_data() {
        QTest::addColumn<int>("tool");
        QTest::newRow("pen") << int(ToolId::kFirstPen + 5);
        QTest::newRow("filled rectangle") << int(ToolId::kFilledBox);
        QTest::newRow("ellipse") << int(ToolId::kEllipse);
        QTest::newRow("straight line") << int(ToolId::kStraightLine);
        QTest::newRow("broad brush") << int(ToolId::kBroadBrush);
        QTest::newRow("stamp") << 129;
    }
    void drawingFromTheKeyboard() {
        QFETCH(int, tool);
        rig.form->startWith(QString());
        QTest::qWait(50);
        rig.chooseTool(tool);
        // Shift+Tab from nowhere is the canvas.
        keys({Qt::Key_Backtab});
        QCOMPARE(rig.form->focusWidget(), rig.canvasWidget());
        const QImage before = rig.canvas();
        // The pen down, thirty pixels right and twenty down, and up.
        keys({Qt::Key_Space});
        keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down},
             Qt::ShiftModifier);
        keys({Qt::Key_Space});
        QVERIFY(rig.canvas() != before);
        // The copy that outlives a crash holds it, as for a stroke of the mouse.
        // (Earlier rows' windows left theirs beside it, as killed programs would.)
        const QList<LeftCopy> copies = copiesIn(rig.stateFolder());
        QVERIFY(std::any_of(copies.begin(), copies.end(),
                            [&](const LeftCopy& copy) { return copy.image == rig.canvas(); }));
        // One gesture, one step back.
        const QImage drawn = rig.canvas();
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.canvas(), before);
        rig.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rig.canvas(), drawn);
    }

    // Escape ends a shape early, as a release would: what the preview showed stays, one step.
    void escapeEndsAGesture() {
        rig.chooseTool(ToolId::kBox);
        keys({Qt::Key_Backtab});
        const QImage before = rig.canvas();
        keys({Qt::Key_Space});
        keys({Qt::Key_Right, Qt::Key_Down}, Qt::ShiftModifier);
        keys({Qt::Key_Escape});
        const QImage ended = rig.canvas();
        QVERIFY(ended != before);
        // Further moves draw nothing: the pen is up.
        keys({Qt::Key_Right, Qt::Key_Right}, Qt::ShiftModifier);
        QCOMPARE(rig.canvas(), ended);
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.canvas(), before);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

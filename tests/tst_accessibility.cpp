// The window as a screen reader meets it: every control's Swedish name, role
// and state through Qt's accessibility interfaces.
#include "FormRig.h"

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
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

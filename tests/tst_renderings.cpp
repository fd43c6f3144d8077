#include "FormRig.h"
#include "platform/widgets/PictureBoxControl.h"
#include "platform/widgets/TabStrip.h"

#include <QDir>
#include <QtTest>

// The palette panel, the thirteen pages and the scene panel as the child sees
// them at start, compared pixel for pixel with pictures in tests/reference/
// that were looked at once by eye. No text is drawn in any of them, so they
// match exactly.
//
// After a deliberate change to what they show, rewrite the pictures with
//     make references
// (or PENSILO_UPDATE_REFERENCES=1 on this test) and look at them before
// committing.
class TestRenderings : public QObject {
    Q_OBJECT

private:
    FormRig rig;

    static constexpr QRgb kReferenceButton = 0xffefefef;
    static void replaceColour(QImage& image, QRgb from, QRgb to) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::replace(line, line + image.width(), from, to);
        }
    }

    static QString referencePath(const QString& name) {
        return QStringLiteral(PENSILO_SOURCE_DIR "/tests/reference/") + name + ".png";
    }

private slots:
    void initTestCase() { QVERIFY(rig.show()); }
    void cleanupTestCase() { rig.form.reset(); }

    void looksAsItDid_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tab"); // 0: the palette panel, -1: the scene panel
        QTest::newRow("palette") << "palette" << 0;
        QTest::newRow("scenes") << "scenes" << -1;
        QTest::newRow("tab 1, tools") << "tab01-tools" << 1;
        for (int tab = 2; tab <= 13; ++tab)
            QTest::addRow("tab %d, stamps", tab)
                << QStringLiteral("tab%1").arg(tab, 2, 10, QLatin1Char('0')) << tab;
    }
    void looksAsItDid() {
        QFETCH(QString, name);
        QFETCH(int, tab);
        QWidget* shown = tab == 0 ? rig.palettePanel() : rig.scenePanel();
        if (tab > 0) {
            rig.clickTab(tab);
            shown = rig.page(tab - 1);
            QVERIFY(shown->isVisible());
        }
        const QImage seen = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);

        if (qEnvironmentVariableIntValue("PENSILO_UPDATE_REFERENCES") == 1) {
            QVERIFY(QDir().mkpath(QFileInfo(referencePath(name)).path()));
            QVERIFY(seen.save(referencePath(name), "PNG"));
            QSKIP(qPrintable("rewrote " + referencePath(name) + "; look at it before committing"));
        }
        QImage reference = QImage(referencePath(name)).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable("no picture " + referencePath(name)));
        // The palette panel has the system's button colour: the references'
        // is Qt's own on Linux.
        if (tab == 0)
            replaceColour(reference, kReferenceButton,
                          QGuiApplication::palette().color(QPalette::Button).rgb());
        QCOMPARE(seen.size(), reference.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                if (seen.pixel(x, y) != reference.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        if (differing > 0) {
            // Kept for a look beside the reference.
            const QString kept = QDir::temp().filePath("pensilo-" + name + ".png");
            seen.save(kept, "PNG");
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3; seen: %4")
                                 .arg(differing)
                                 .arg(first.x())
                                 .arg(first.y())
                                 .arg(kept)));
        }
    }

    // Each caption sits inside its tab, a pixel of air from the edge lines,
    // at the scalings a desktop offers: the strip drawn with its captions,
    // compared with it drawn without them, shows where their letters fell.
    void captionsSitInsideTheirTabs_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("150%") << 1.5;
        QTest::newRow("200%") << 2.0;
    }
    void captionsSitInsideTheirTabs() {
        QFETCH(qreal, scale);
        TabStrip* strip = rig.tabStrip();
        rig.clickTab(1);
        TabStrip blank(QStringList(strip->count(), QString()), nullptr);
        blank.resize(strip->size());
        const auto drawn = [scale](QWidget& widget) {
            QImage image((QSizeF(widget.size()) * scale).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            widget.render(&image);
            return image;
        };
        const QImage with = drawn(*strip);
        const QImage without = drawn(blank);
        for (int i = 0; i < strip->count(); ++i) {
            const QRect tab = strip->tabRect(i);
            int ink = 0;
            for (int y = 0; y < int(tab.bottom() * scale); ++y)
                for (int x = int(tab.left() * scale); x < int((tab.right() + 1) * scale); ++x) {
                    if (qAbs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) < 64)
                        continue;
                    ++ink;
                    const qreal centre = (x + 0.5) / scale;
                    QVERIFY2(centre > tab.left() + 2 && centre < tab.right() - 1,
                             qPrintable(QStringLiteral("tab %1: a letter at %2, the tab %3 to %4")
                                            .arg(i + 1)
                                            .arg(centre)
                                            .arg(tab.left())
                                            .arg(tab.right())));
                }
            QVERIFY2(ink > 0, qPrintable(QStringLiteral("tab %1 has no caption").arg(i + 1)));
        }
    }
};

QTEST_MAIN(TestRenderings)
#include "tst_renderings.moc"

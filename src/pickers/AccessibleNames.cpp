#include "pickers/AccessibleNames.h"

#include "canvas/ToolId.h"
#include "pickers/ControlArrays.h"
#include "pickers/PalettePanel.h"
#include "platform/BuiltinPictures.h"
#include "platform/ControlCodes.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/PictureBoxControl.h"
#include "platform/widgets/TabStrip.h"

#include <QFile>
#include <QHash>
#include <QWidget>

namespace {

// The tools of the tool page, from ToolId::kFirstPen on.
constexpr const char* kTools[] = {
    "Tunn penna",       "Lite tjockare penna", "Mellantjock penna", "Tjock penna", "Tjockare penna",
    "Tjockaste pennan", "Rektangel",           "Fylld rektangel",   "Rak linje",   "Ellips",
    "Fylld ellips",     "Bred pensel",
};
static_assert(std::size(kTools) == ToolId::kBroadBrush - ToolId::kFirstPen + 1);

// Each palette cell, by its index: distinct wherever two cells differ.
constexpr const char* kColours[PalettePanel::kCellSlots] = {
    "vit",      "blekgul",    "ljusgrå",      "ljusgul",    "grå",        "gul",
    "mörkgrå",  "mörkgul",    "nästan svart", "olivgrön",   "svart",      "blekgrön",
    "ljusrosa", "ljusgrön",   "laxrosa",      "grön",       "röd",        "gräsgrön",
    "mörkröd",  "mörkgrön",   "orange",       "ljusorange", "persika",    "mörk vinröd",
    "vinröd",   "mörkturkos", "mörkturkos",   "turkos",     "ljusturkos", "blekturkos",
    "brun",     "rostbrun",   "blågrön",      "mörkblå",    "blekblå",    "ljusblå",
    "blå",      nullptr,      "lila",         "ljuslila",   "rosalila",   "knallrosa",
    "mörklila",
};

// What each page holds: the tool page, then the stamp pages.
constexpr const char* kPages[] = {
    "verktyg",
    "husdjur och bondgårdens djur",
    "vilda djur och djur i havet",
    "fordon",
    "mat och frukt",
    "blommor, träd och trädgården",
    "leksaker och lek",
    "väder, himmel och rymden",
    "ansikten och människor",
    "hjärtan, stjärnor och former",
    "bokstäverna A till P",
    "bokstäverna Q till Ä",
    "Ö, siffror och tecken",
};
static_assert(std::size(kPages) == kPageCount);

constexpr const char* kScenes[BuiltinPictures::kSceneCount] = {
    "Bakgrund: hus",  "Bakgrund: vägg", "Bakgrund: träd",
    "Bakgrund: natt", "Bakgrund: hav",  "Bakgrund: helt vit",
};

// The stamps' names, written beside their pictures by the generator that draws them.
const QHash<int, QString>& stampNames() {
    static const QHash<int, QString> names = [] {
        QHash<int, QString> read;
        QFile file(QStringLiteral(":/assets/stamps/names.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0)
                read.insert(line.left(tab).toInt(), line.mid(tab + 1));
        }
        return read;
    }();
    return names;
}

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

AccessibleTraits traits(QAccessible::Role role, const QString& name, bool interactive = false) {
    AccessibleTraits traits;
    traits.role = role;
    traits.name = name;
    traits.interactive = interactive;
    return traits;
}

// "Picture3(31)" is Picture3 and 31; "Picture1" is Picture1 and -1. Qt asks
// for every control as it is first shown, a screen reader running or not, so
// this is plain string work: a regular expression would compile at start-up.
std::pair<QStringView, int> designerName(const QString& objectName) {
    const qsizetype open = objectName.indexOf(QLatin1Char('('));
    bool ok = false;
    const int index =
        open > 0 && objectName.endsWith(QLatin1Char(')'))
            ? QStringView(objectName).sliced(open + 1, objectName.size() - open - 2).toInt(&ok)
            : -1;
    if (!ok)
        return {QStringView(objectName), -1};
    return {QStringView(objectName).first(open), index};
}

std::optional<AccessibleTraits> tab(const TabStrip& strip, int child) {
    if (child < 0)
        return traits(QAccessible::PageTabList, QStringLiteral("Sidor"));
    AccessibleTraits page = traits(QAccessible::PageTab, AccessibleNames::pageName(child), true);
    page.selectable = true;
    page.selected = strip.selectedIndex() == child;
    return page;
}

std::optional<AccessibleTraits> button(const QWidget& control, int index) {
    const bool stamp = index <= ToolId::kLastStamp;
    AccessibleTraits button =
        traits(QAccessible::RadioButton,
               stamp ? AccessibleNames::stampName(index) : AccessibleNames::toolName(index), true);
    button.description = stamp ? QStringLiteral("Stämpel") : QStringLiteral("Verktyg");
    button.checkable = true;
    // The tool in use is the button with the border.
    const auto* image = dynamic_cast<const ImageControl*>(&control);
    button.checked = image && image->borderStyle() == BorderStyle::kFixedSingle;
    return button;
}

QRgb colourOf(const QWidget& control) {
    const auto* box = dynamic_cast<const PictureBoxControl*>(&control);
    return box ? box->backColor() : 0;
}

} // namespace

namespace AccessibleNames {

void install() {
    Accessibility::install(&describe);
}

QString toolName(int tool) {
    if (tool < ToolId::kFirstPen || tool > ToolId::kBroadBrush)
        return {};
    return fromUtf8(kTools[tool - ToolId::kFirstPen]);
}

QString colourName(QRgb colour) {
    for (int index = 0; index < PalettePanel::kCellSlots; ++index)
        if (kColours[index] && PalettePanel::designColour(index) == (colour & 0xffffff))
            return fromUtf8(kColours[index]);
    return QColor::fromRgb(colour).name();
}

QString pageName(int page) {
    if (page < 0 || page >= kPageCount)
        return {};
    return QStringLiteral("Sida %1: %2").arg(page + 1).arg(fromUtf8(kPages[page]));
}

QString stampName(int stamp) {
    return stampNames().value(stamp, QStringLiteral("Stämpel %1").arg(stamp));
}

QString sceneName(int scene) {
    if (scene < 0 || scene >= BuiltinPictures::kSceneCount)
        return {};
    return fromUtf8(kScenes[scene]);
}

std::optional<AccessibleTraits> describe(const QWidget& control, int child) {
    if (const auto* strip = dynamic_cast<const TabStrip*>(&control))
        return tab(*strip, child);
    const QString objectName = control.objectName();
    const auto [name, index] = designerName(objectName);
    if (name == QLatin1String("Picture3") && index >= 0 && index < ToolId::kCount)
        return button(control, index);
    if (name == QLatin1String("Picture6"))
        return traits(QAccessible::Button, colourName(colourOf(control)), true);
    if (name == QLatin1String("Image2"))
        return traits(QAccessible::Button, sceneName(index), true);
    if (name == QLatin1String("Picture2"))
        return traits(QAccessible::Pane, pageName(index));
    if (name == QLatin1String("Picture8"))
        return traits(QAccessible::StaticText,
                      QStringLiteral("Linjefärg: ") + colourName(colourOf(control)));
    if (name == QLatin1String("Picture9"))
        return traits(QAccessible::StaticText,
                      QStringLiteral("Fyllnadsfärg: ") + colourName(colourOf(control)));
    if (name == QLatin1String("Picture7"))
        return traits(QAccessible::Grouping, QStringLiteral("Valda färger"));
    if (name == QLatin1String("Picture5"))
        return traits(QAccessible::Grouping, QStringLiteral("Färger"));
    if (name == QLatin1String("Picture4"))
        return traits(QAccessible::Grouping, QStringLiteral("Bakgrunder"));
    if (name == QLatin1String("Picture1")) {
        AccessibleTraits canvas = traits(QAccessible::Canvas, QStringLiteral("Rityta"), true);
        // The picture's name, as the title shows it before the program's.
        const QString title = control.window()->windowTitle();
        canvas.description = title.left(title.lastIndexOf(QStringLiteral(" - Pensilo")));
        return canvas;
    }
    if (name == QLatin1String("DrawingPoint"))
        return traits(QAccessible::Graphic, QStringLiteral("Ritpunkt"));
    // The pictures of what each tool draws, under its button, say nothing of their own.
    if (name.startsWith(QLatin1String("Shape")) || name.startsWith(QLatin1String("Line")))
        return traits(QAccessible::Graphic, QString());
    return std::nullopt;
}

} // namespace AccessibleNames

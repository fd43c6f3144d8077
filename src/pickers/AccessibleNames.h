#pragma once

#include "platform/widgets/Accessibility.h"

#include <QRgb>

// The Swedish words a screen reader says for the window's controls, found by
// the controls' designer names: tools by what they draw, colours as a child
// names them, pages by what they hold, stamps by the names their drawings
// were given, scenes by what they show.
namespace AccessibleNames {

// Serves these names through Qt's accessibility: call before any control is built.
void install();
std::optional<AccessibleTraits> describe(const QWidget& control, int child);

QString toolName(int tool);
QString colourName(QRgb colour);
QString pageName(int page);
QString stampName(int stamp);
QString sceneName(int scene);

} // namespace AccessibleNames

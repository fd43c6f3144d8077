#pragma once

#include <Qt>

#include <memory>
#include <vector>

class ActiveBar;
class QMenuBar;

// The window's command bar: the menu "&Meny" with the seven file commands,
// known by their tool names ("Nytt", "Öppna", "Spara", "SparaSom",
// "SidaVidSida", "Centrerad", "Avsluta").
namespace CommandBar {

std::unique_ptr<ActiveBar> build(QMenuBar* bar);

// The keys the window has beyond the menu's shortcuts, by the command each
// runs ("Ångra", "GörOm", "SkrivUt"); like the menu's, they work wherever the
// keyboard focus is.
struct KeyCommand {
    Qt::Key key;
    Qt::KeyboardModifiers held;
    const char* command;
};
const std::vector<KeyCommand>& keyCommands();

} // namespace CommandBar

#pragma once

#include "document/Command.h"

#include <QString>
#include <Qt>

#include <memory>
#include <optional>
#include <vector>

class ActiveBar;
class QMenuBar;

// The window's command bar: the menu "&Meny" with the seven file commands,
// known by their tool names ("Nytt", "Öppna", "Spara", "SparaSom",
// "SidaVidSida", "Centrerad", "Avsluta").
namespace CommandBar {

std::unique_ptr<ActiveBar> build(QMenuBar* bar);

// The command a menu tool of this name runs: the name compared whole and
// without regard to case, so "Spara" is never Save As. Nothing for a name
// that runs none.
std::optional<Command> commandNamed(const QString& toolName);

// The keys the window has beyond the menu's shortcuts, and the command each
// runs; like the menu's, they work wherever the keyboard focus is.
struct KeyCommand {
    Qt::Key key;
    Qt::KeyboardModifiers held;
    Command command;
};
const std::vector<KeyCommand>& keyCommands();

} // namespace CommandBar

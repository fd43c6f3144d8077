#pragma once

// The window's commands: the seven of the menu, then the keys beyond it.
// The menu's tools and the key table name them once, at the window's edge;
// past it a command is this value, never a name.
enum class Command {
    New,              // Nytt
    Open,             // öppna
    Save,             // spara
    SaveAs,           // SparaSom
    WallpaperTiled,   // SidaVidSida
    WallpaperCentred, // centrerat
    Exit,             // avsluta
    Undo,             // Ctrl+Z
    Redo,             // Ctrl+Y, Ctrl+Shift+Z
    Print,            // Ctrl+P
};
inline constexpr int kCommandCount = static_cast<int>(Command::Print) + 1;

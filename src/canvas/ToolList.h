#pragma once

#include "canvas/Tool.h"
#include "canvas/ToolId.h"

#include <memory>
#include <vector>

// The tools a canvas draws with: one object for each entry of a list that
// names, for every ToolId, the kind of tool its button chooses. An id that
// names no tool finds none, so it is never taken for a stamp.
class ToolList {
public:
    // The buttons `first` to `last` choose a tool made by `make`.
    struct Entry {
        qint16 first;
        qint16 last;
        std::unique_ptr<Tool> (*make)();
    };

    // The program's own tools, one for every button of the tool and stamp pages.
    ToolList();
    // Other tools, as a test needs them.
    explicit ToolList(const std::vector<Entry>& entries);

    // The tool of `id`, or nullptr when no button chooses one.
    Tool* find(qint16 id) const;
    // Whether a button of the pages chooses `id`.
    static bool exists(qint16 id);

    template <class T> static std::unique_ptr<Tool> make() { return std::make_unique<T>(); }

private:
    struct Made {
        qint16 first;
        qint16 last;
        std::unique_ptr<Tool> tool;
    };
    std::vector<Made> tools_;
};

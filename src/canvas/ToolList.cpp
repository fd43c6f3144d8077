#include "canvas/ToolList.h"

#include "canvas/FreehandTool.h"
#include "canvas/ShapeTool.h"
#include "canvas/StampTool.h"

#include <iterator>

namespace {

// Every tool, by the buttons that choose it, in the order of the buttons.
// A new tool is one line here (and its button on a page).
constexpr ToolList::Entry kTools[] = {
    {0, ToolId::kLastStamp, ToolList::make<StampTool>},
    {ToolId::kFirstPen, ToolId::kLastPen, ToolList::make<FreehandTool>},
    {ToolId::kBox, ToolId::kFilledEllipse, ToolList::make<ShapeTool>},
    {ToolId::kBroadBrush, ToolId::kBroadBrush, ToolList::make<FreehandTool>},
};

// Each button chooses exactly one tool: the entries follow one another with
// no gap or overlap, from the first button to the last.
constexpr bool everyButtonOnce() {
    int next = 0;
    for (const ToolList::Entry& entry : kTools) {
        if (entry.first != next || entry.last < entry.first)
            return false;
        next = entry.last + 1;
    }
    return next == ToolId::kCount;
}
static_assert(everyButtonOnce(), "the tool list must give every button of Picture3 one tool");

} // namespace

ToolList::ToolList() : ToolList(std::vector<Entry>(std::begin(kTools), std::end(kTools))) {}

ToolList::ToolList(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries)
        tools_.push_back({entry.first, entry.last, entry.make()});
}

Tool* ToolList::find(qint16 id) const {
    for (const Made& made : tools_)
        if (id >= made.first && id <= made.last)
            return made.tool.get();
    return nullptr;
}

bool ToolList::exists(qint16 id) {
    return id >= 0 && id < ToolId::kCount;
}

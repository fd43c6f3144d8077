#include "canvas/Tool.h"

#include "canvas/FreehandTool.h"
#include "canvas/ShapeTool.h"
#include "canvas/StampTool.h"

namespace {

// In the order of ToolKind. Each kind ends early as its release ends it: a
// stroke keeps its segments up to the last move, a shape the figure its last
// move drew there, and a stamp is whole on its press.
constexpr Tool kTools[] = {
    {FreehandTool::press, FreehandTool::move, FreehandTool::release, FreehandTool::release, false},
    {ShapeTool::press, ShapeTool::move, ShapeTool::release, ShapeTool::release, false},
    {StampTool::press, StampTool::move, StampTool::release, StampTool::release, true},
};

} // namespace

const Tool& toolOf(ToolKind kind) {
    return kTools[static_cast<int>(kind)];
}

#include "canvas/StampTool.h"

#include "canvas/PictureBox.h"
#include "platform/files/Icon.h"

Repaint StampTool::press(ToolContext& context, const CanvasEvent& event) {
    if (!context.stampPicture)
        return Repaint::None;
    context.canvas.PaintPicture(context.stampPicture(context.state.currentTool), event.x - kOffsetX,
                                event.y - kOffsetY);
    return Repaint::Changed;
}

Repaint StampTool::release(ToolContext& context, const CanvasEvent&) {
    context.state.penDown = DrawingState::False;
    return Repaint::None;
}

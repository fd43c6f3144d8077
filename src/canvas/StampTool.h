#pragma once

#include "canvas/Tool.h"

// A stamp is painted once per press, at the pointer, through its mask.
class StampTool final : public Tool {
public:
    // The pointer lies this far right of and below the stamp's top-left corner, in twips.
    static constexpr float kOffsetX = 220;
    static constexpr float kOffsetY = 250;

    Repaint press(ToolContext& context, const CanvasEvent& event) override;
    // Ends any stroke, as every tool but the shapes does.
    Repaint release(ToolContext& context, const CanvasEvent& event) override;
    bool wholeOnPress() const override { return true; }
};

#pragma once

#include <QtGlobal>

// Tool identifiers: the indexes of the buttons Picture3 that choose them.
namespace ToolId {
inline constexpr qint16 kLastStamp = 182; // stamps are 0 to 182
inline constexpr qint16 kFirstPen = 183;  // the 1-pixel pen, in use at start
inline constexpr qint16 kLastPen = 188;
inline constexpr qint16 kBox = 189;
inline constexpr qint16 kFilledBox = 190;
inline constexpr qint16 kStraightLine = 191;
inline constexpr qint16 kEllipse = 192;
inline constexpr qint16 kFilledEllipse = 193;
inline constexpr qint16 kBroadBrush = 194;
// One button a tool.
inline constexpr int kCount = 195;

inline constexpr bool isPen(qint16 tool) {
    return tool >= kFirstPen && tool <= kLastPen;
}
} // namespace ToolId

// The cell cursor of keyboard and pad play: a square frame, white inside
// black, that shows on every tile set's floor and walls alike.
#pragma once

#include <cstdint>

#include "render/surface.h"

namespace sk {

// The frame around the `size`-pixel square at client (left, top) on the
// title screen, whole.
void drawCursorFrame(Surface& client, int32_t left, int32_t top, int32_t size);

// The frame on the play field of a client `width` x `height` under a bar of
// `commandBarHeight` rows: under the display (the minimap, the gauge, the
// score and the panel) and never on the bar.
void drawPlayCursor(Surface& client, int32_t left, int32_t top, int32_t size, int32_t width, int32_t height,
                    int32_t commandBarHeight);

}  // namespace sk

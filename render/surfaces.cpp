// The working surfaces and the plain pens and brushes of the drawing
// resources: the desktop and the page load their pictures each their own
// way, but make these the same.
#include "render/resources.h"

namespace sk {

void createSurfaces(DrawingResources& resources, int32_t clientWidth) {
    resources.worldBackground = makeSurface(FRAME_WIDTH, FRAME_HEIGHT);
    resources.frameBuffer = makeSurface(FRAME_WIDTH, FRAME_HEIGHT);
    resources.minimapBackground = makeSurface(MINIMAP_SIZE, MINIMAP_SIZE);
    resources.minimapFrame = makeSurface(MINIMAP_SIZE, MINIMAP_SIZE);
    resources.panelBuffer = makeSurface(clientWidth, PANEL_HEIGHT, COLOUR_GREY);
    resources.panelDrawn = PanelDrawn{};
    resources.backgroundSerial = 0;
    resources.minimapSerial = 0;
    resources.gaugePen = solidPen(COLOUR_GREY);
    resources.maleBrush = solidBrush(MALE_COLOUR);
    resources.gaugeBackBrush = solidBrush(COLOUR_BLACK);
    resources.femaleBrush = solidBrush(FEMALE_COLOUR);
    for (int32_t set = 0; set < TILESET_COUNT; ++set) {
        resources.minimapWallBrush[set] = solidBrush(MINIMAP_WALL_COLOURS[set]);
    }
}

}  // namespace sk

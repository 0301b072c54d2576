// The text glyphs made from the application's default font with Qt, for
// render/text.h to draw from.
#pragma once

namespace sk {

// Renders the printable ASCII glyphs of the application's default font once
// and hands them to the text drawing; start-up calls it so that no text
// drawn during play builds anything. Needs the GUI application; without one
// nothing is rendered and text draws nothing.
void prepareTextGlyphs();

}  // namespace sk

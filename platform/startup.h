// Start-up shortcuts that only some systems offer. Every system can make
// these calls; where a shortcut does not exist, its call does nothing and
// start-up takes the ordinary way. Each system's file provides them; see
// CMakeLists.txt for which one is built.
#pragma once

#include <cstddef>
#include <thread>

namespace sk {

// Starts reading the system's font configuration on a thread of its own, to
// be joined once the application object exists. The window's first picture
// has text, and that reading is the largest single cost before it; done
// while the application object connects to the display, it is out of the
// way by the time Qt's font database asks for it. Where Qt's fonts do not
// come from fontconfig there is nothing to start, and the thread returned is
// not joinable.
std::thread startFontConfigurationRead();

// Asks the system to map the pages of a large new buffer in one go, before
// it is first filled: filling it page by page instead takes a fault per
// page, which is most of what making the world-sized surfaces costs at
// start-up. Small buffers, and systems that cannot be asked, are left to
// the fill. The bytes of the buffer are never changed.
void prefaultPages(void* buffer, size_t bytes);

}  // namespace sk

// Systems without the start-up shortcuts: everything takes the ordinary way.
#include "platform/startup.h"

namespace sk {

std::thread startFontConfigurationRead() {
    return std::thread();
}

void prefaultPages(void* buffer, size_t bytes) {
    (void)buffer;
    (void)bytes;
}

}  // namespace sk

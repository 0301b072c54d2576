// The options: any file may lie where skurrow.opt is kept. What is read
// must be what is saved again, byte for byte over the bytes the file held,
// so that the reserved values another version keeps there survive.
#include <cstdlib>
#include <cstring>

#include "fuzz/memory_files.h"
#include "game/game.h"
#include "game/scores.h"
#include "world/services.h"

namespace {

class Quiet final : public sk::Services {
public:
    int32_t random() override { return 0; }
    uint32_t tickCount() override { return 0; }
    void playSound(const char*) override {}
    sk::MessageAnswer messageBox(const char*, const char*, sk::MessageButtons, sk::MessageIcon) override {
        return sk::MessageAnswer::Ok;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Quiet services;
    static sk::Game* game = [] {
        auto* made = new sk::Game;
        sk::initGame(*made, services, "/fuzz/");
        return made;
    }();
    auto& files = sk::fuzz::memoryFiles();
    files.clear();
    const std::string path = sk::optionsPath(*game);
    files[path].assign(data, data + size);

    game->world.options = sk::Options{};
    sk::loadOptions(*game);
    if (!sk::saveOptions(*game)) {
        std::abort();
    }
    const std::vector<uint8_t>& saved = files[path];
    const size_t kept = size < saved.size() ? size : saved.size();
    sk::OptionsFileBytes image{};
    if (saved.size() != static_cast<size_t>(sk::encodeOptionsFile(game->world.options, image)) ||
        (kept > 0 && std::memcmp(saved.data(), data, kept) != 0)) {
        std::abort();
    }
    return 0;
}

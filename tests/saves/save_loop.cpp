// The victim of the kill test: saves the high-score table and the options
// over and over, each time swapping between two contents, until it is
// killed. It says "saving" once the first pair of saves is done, so that the
// kills fall among saves and not in the program's start.
//
//   save_loop FOLDER/
#include <cstdio>
#include <memory>

#include "game/game.h"
#include "game/scores.h"
#include "saves/contents.h"
#include "world/services.h"

namespace {

class Quiet final : public sk::Services {
public:
    int32_t random() override { return 0; }
    uint32_t tickCount() override { return 0; }
    void playSound(const char*) override {}
    sk::MessageAnswer messageBox(const char* text, const char*, sk::MessageButtons, sk::MessageIcon) override {
        std::fprintf(stderr, "save_loop: %s\n", text);
        return sk::MessageAnswer::Ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop FOLDER/\n");
        return 2;
    }
    Quiet services;
    auto game = std::make_unique<sk::Game>();
    sk::initGame(*game, services, argv[1]);
    for (uint64_t round = 0;; ++round) {
        const bool second = round % 2 == 1;
        game->scores = sk::saves::table(second);
        game->world.options = sk::saves::options(second);
        if (!sk::saveHighScores(*game) || !sk::saveOptions(*game)) {
            return 1;
        }
        if (round == 1) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}

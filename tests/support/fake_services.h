// Test doubles for the platform services: a scripted random source, a
// virtual clock, a sound recorder and a message-box recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "world/services.h"

namespace sk::test {

class FakeServices final : public Services {
public:
    // Draws come from the script in order; running out of script is a test
    // failure, since every rule's draws are meant to be counted.
    void script(std::initializer_list<int32_t> values) { draws.insert(draws.end(), values); }
    void script(const std::vector<int32_t>& values) { draws.insert(draws.end(), values.begin(), values.end()); }

    int32_t random() override {
        ++drawsTaken;
        if (draws.empty() && freeDraws) {
            freeState = freeState * 1103515245u + 12345u;
            return static_cast<int32_t>(freeState >> 1);
        }
        if (draws.empty()) {
            ADD_FAILURE() << "random() called with nothing scripted (draw " << drawsTaken << ")";
            return 0;
        }
        const int32_t value = draws.front();
        draws.pop_front();
        return value;
    }
    uint32_t tickCount() override { return clockMs; }
    void playSound(const char* fileName) override { sounds.emplace_back(fileName); }
    MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons,
                             MessageIcon icon) override {
        messages.push_back({text, caption, buttons, icon});
        return buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
    }

    struct Message {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    std::deque<int32_t> draws;
    // Where a test does not count draws (a level set-up inside a larger
    // sequence), unscripted draws come from a fixed generator instead.
    bool freeDraws = false;
    uint32_t freeState = 1;
    int32_t drawsTaken = 0;
    uint32_t clockMs = 0;
    std::vector<std::string> sounds;
    std::vector<Message> messages;
    MessageAnswer answer = MessageAnswer::Yes;
};

}  // namespace sk::test

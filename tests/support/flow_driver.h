// Drives the game flow as a front end would, on a test's virtual clock: the
// level end runs to its end (the clock set to each step's time), and every
// question is answered as the test says, the questions asked kept in order.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"
#include "game/input.h"
#include "support/fake_services.h"

namespace sk::test {

struct FlowDriver {
    std::vector<Question> asked;
    bool abortYes = true;
    bool typeName = false;   // else the name entry is left without a name
    std::u16string name;
    int32_t levelEndSteps = 0;  // steps of the level end run so far

    void settle(Game& game, FakeServices& services) {
        for (int32_t guard = 0; guard < 100000; ++guard) {
            if (levelEndRunning(game)) {
                services.clockMs = game.flow.levelEnd.due;
                advanceFlow(game);
                ++levelEndSteps;
                continue;
            }
            const Question question = game.flow.question;
            if (question == Question::None) {
                if (!advanceFlow(game)) {
                    return;
                }
                continue;
            }
            asked.push_back(question);
            GameInput answer = answerInput(Answer::Ok);
            if (question == Question::AbortConfirm) {
                answer = answerInput(abortYes ? Answer::Yes : Answer::No);
            } else if (question == Question::NameEntry) {
                answer = typeName ? answerInput(Answer::Name, name.data(), static_cast<int32_t>(name.size()))
                                  : answerInput(Answer::NoName);
            }
            EXPECT_TRUE(applyInput(game, answer));
        }
        ADD_FAILURE() << "the game flow never settled";
    }
};

}  // namespace sk::test

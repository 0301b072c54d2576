#include "game/headless_run.h"

#include <cstdio>
#include <string>

#include "game/commands.h"
#include "game/input.h"
#include "game/scores.h"

namespace sk {

namespace {

// Census lines are short; this leaves room for every number at its widest.
constexpr size_t LINE_BYTES = 160;

template <typename... Values>
void emit(void (*sink)(void*, const char*), void* context, const char* format, Values... values) {
    if (sink == nullptr) {
        return;
    }
    char line[LINE_BYTES];
    std::snprintf(line, sizeof line, format, values...);
    sink(context, line);
}

}  // namespace

MessageAnswer RunServices::messageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon) {
    if (output_.notice != nullptr) {
        const std::string line = std::string(caption) + ": " + text + "\n";
        output_.notice(output_.context, line.c_str());
    }
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

void settleRun(Game& game, RunServices& services) {
    for (;;) {
        if (levelEndRunning(game)) {
            services.setClock(game.flow.levelEnd.due);
            advanceFlow(game);
            continue;
        }
        switch (game.flow.question) {
        case Question::None:
            if (game.flow.scoresNotSaved) {
                game.flow.scoresNotSaved = false;
                if (services.output().notice != nullptr) {
                    const std::string line = "skurrow: " + scoresNotSavedText(game) + "\n";
                    services.output().notice(services.output().context, line.c_str());
                }
            }
            if (!advanceFlow(game)) {
                return;
            }
            break;
        case Question::LoseNotice:
            applyInput(game, answerInput(Answer::Ok));
            break;
        case Question::AbortConfirm:
            services.messageBox(ABORT_QUESTION.text, ABORT_QUESTION.caption, MessageButtons::YesNo,
                                MessageIcon::Question);
            applyInput(game, answerInput(Answer::Yes));
            break;
        case Question::NameEntry:
            applyInput(game, answerInput(Answer::NoName));
            break;
        }
    }
}

void playRun(Game& game, RunServices& services, const std::vector<ScriptLine>& script, int64_t ticks, bool census) {
    const RunOutput& out = services.output();
    World& world = game.world;
    size_t nextLine = 0;
    for (int64_t event = 1; event <= ticks; ++event) {
        for (; nextLine < script.size() && script[nextLine].event <= event; ++nextLine) {
            applyInput(game, inputOf(script[nextLine]));
            settleRun(game, services);
        }
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(game);
        if (!report.ran) {
            // Nothing but a script line can make a tick run again: the events
            // up to it would only move the clock.
            const bool lineLeft = nextLine < script.size() && script[nextLine].event <= ticks;
            const int64_t last = lineLeft ? script[nextLine].event - 1 : ticks;
            services.advanceClock(static_cast<uint32_t>(static_cast<uint64_t>(last - event) * TICK_MS));
            if (!lineLeft) {
                break;
            }
            event = last;
            continue;
        }
        settleRun(game, services);
        if (census) {
            emit(out.census, out.context, "tick=%d level=%d males=%d females=%d killers=%d score=%d objects=%d\n",
                 world.counters.frameCount, report.level, report.census.males, report.census.females,
                 report.census.killers, report.score, report.objects);
            if (report.outcome == Outcome::Cleared) {
                emit(out.census, out.context, "cleared tick=%d level=%d seconds=%d score=%d\n",
                     world.counters.frameCount, report.level, report.clearedSeconds, world.state.score);
            }
        }
        if (report.outcome == Outcome::Lost) {
            if (census) {
                emit(out.census, out.context, "lost tick=%d level=%d score=%d\n", world.counters.frameCount,
                     world.state.levelIndex, world.state.score);
            }
            break;
        }
    }
}

}  // namespace sk

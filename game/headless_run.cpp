#include "game/headless_run.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/census_line.h"
#include "game/commands.h"
#include "game/input.h"
#include "game/replay_feed.h"
#include "game/scores.h"

namespace sk {

namespace {

// The notices' lines: room for the game's own questions.
constexpr size_t LINE_BYTES = 160;

void toStream(void* stream, const char* line) {
    std::fputs(line, static_cast<std::FILE*>(stream));
}

void censusToStdout(void*, const char* line) {
    toStream(stdout, line);
}

void noticeToStderr(void*, const char* line) {
    toStream(stderr, line);
}

void emitCensus(const RunOutput& out, const World& world, const TickReport& report) {
    if (out.census == nullptr) {
        return;
    }
    const int32_t tick = world.counters.frameCount;
    out.census(out.context, tickCensusLine(tick, report.level, report.census, report.score, report.objects).text);
    if (report.outcome == Outcome::Cleared) {
        out.census(out.context, clearedLine(tick, report.level, report.clearedSeconds, world.state.score).text);
    }
    if (report.outcome == Outcome::Lost) {
        out.census(out.context, lostLine(tick, world.state.levelIndex, world.state.score).text);
    }
}

// The steps of the flow that wait for no answer: the level end runs to its
// end at once on the virtual clock, a lit set's first level is made. A
// question is left to the replay's own lines.
void runFlowSteps(Game& game, RunServices& services) {
    for (;;) {
        if (levelEndRunning(game)) {
            services.setClock(game.flow.levelEnd.due);
            advanceFlow(game);
            continue;
        }
        if (game.flow.question != Question::None || !advanceFlow(game)) {
            return;
        }
    }
}

}  // namespace

RunOutput standardStreams() {
    return RunOutput{censusToStdout, noticeToStderr, nullptr};
}

MessageAnswer RunServices::messageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon) {
    if (output_.notice != nullptr) {
        // The game's own questions fit the buffer, so asking one during play
        // allocates nothing; a longer text is still reported whole.
        char line[4 * LINE_BYTES];
        const int length = std::snprintf(line, sizeof line, "%s: %s\n", caption, text);
        if (length >= 0 && static_cast<size_t>(length) < sizeof line) {
            output_.notice(output_.context, line);
        } else {
            output_.notice(output_.context, (std::string(caption) + ": " + text + "\n").c_str());
        }
    }
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

void settleRun(Game& game, RunServices& services, const ScriptLine* next) {
    const bool answerFollows = next != nullptr && answersQuestion(*next);
    for (;;) {
        if (levelEndRunning(game)) {
            services.setClock(game.flow.levelEnd.due);
            advanceFlow(game);
            continue;
        }
        if (answerFollows && game.flow.question != Question::None) {
            return;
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

void playRun(Game& game, RunServices& services, const std::vector<ScriptLine>& script, int64_t ticks, bool census,
             int64_t eventsPlayed) {
    const RunOutput& out = services.output();
    World& world = game.world;
    size_t nextLine = 0;
    while (nextLine < script.size() && script[nextLine].event <= eventsPlayed) {
        ++nextLine;
    }
    // Counted so that no sum of the two passes the largest count.
    const int64_t lastEvent = ticks > INT64_MAX - eventsPlayed ? INT64_MAX : eventsPlayed + ticks;
    // Counted up at the top, so that a run to the largest count never steps
    // past it.
    int64_t event = eventsPlayed;
    while (event < lastEvent) {
        ++event;
        for (; nextLine < script.size() && script[nextLine].event <= event; ++nextLine) {
            applyInput(game, inputOf(script[nextLine]));
            settleRun(game, services);
        }
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(game);
        if (!report.ran) {
            // Nothing but a script line can make a tick run again: the events
            // up to it would only move the clock.
            const bool lineLeft = nextLine < script.size() && script[nextLine].event <= lastEvent;
            const int64_t last = lineLeft ? script[nextLine].event - 1 : lastEvent;
            services.advanceClock(static_cast<uint32_t>(static_cast<uint64_t>(last - event) * TICK_MS));
            if (!lineLeft) {
                break;
            }
            event = last;
            continue;
        }
        settleRun(game, services);
        if (census) {
            emitCensus(out, world, report);
        }
        if (report.outcome == Outcome::Lost) {
            break;
        }
    }
}

void playReplay(Game& game, RunServices& services, const std::vector<ScriptLine>& replay, int64_t tickMs,
                int64_t ticks, bool census) {
    const RunOutput& out = services.output();
    ReplayFeed feed(replay);
    addObserver(game, &feed);
    for (;;) {
        // Stopped right after its tick, the picture is that tick's own. No
        // count goes past the largest, however far a hand-made line jumps.
        if ((ticks >= 0 && feed.ticksRun() >= ticks) || feed.ticksRun() == INT64_MAX) {
            break;
        }
        const FeedStep step = feed.feed(game);
        const int32_t entry = feed.takeEntry();
        if (entry >= 0 && out.census != nullptr) {
            out.census(out.context, entryLine(game, entry).c_str());
        }
        if (step == FeedStep::Over) {
            break;
        }
        if (step == FeedStep::Unanswered) {
            if (out.notice != nullptr) {
                out.notice(out.context, (std::string("skurrow: ") + REPLAY_UNANSWERED_TEXT + "\n").c_str());
            }
            break;
        }
        if (step == FeedStep::Settle) {
            runFlowSteps(game, services);
            continue;
        }
        services.advanceClock(static_cast<uint32_t>(tickMs));
        const TickReport report = gameTick(game);
        if (!report.ran) {
            break;  // the feed said it could run: nothing else moves it on
        }
        runFlowSteps(game, services);
        if (census) {
            emitCensus(out, game.world, report);
        }
    }
    removeObserver(game, &feed);
}

}  // namespace sk

#include "shell/headless.h"

#include <QString>

#include <cstdio>
#include <memory>

#include "game/commands.h"
#include "game/input.h"
#include "game/scores.h"
#include "player/player.h"
#include "render/frame.h"
#include "render/image.h"
#include "world/levels.h"

namespace sk {

void HeadlessServices::playSound(const char*) {
    ++soundsPlayed_;
}

MessageAnswer HeadlessServices::messageBox(const char* text, const char* caption, MessageButtons buttons,
                                           MessageIcon) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

namespace {

// What the window would show, as a PNG.
bool saveClientPicture(const Surface& client, const std::string& path) {
    return imageOf(client).save(QString::fromStdString(path), "PNG");
}

}  // namespace

void settleFlow(Game& game, HeadlessServices& services, const ScriptLine* next) {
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
                std::fprintf(stderr, "skurrow: %s\n", scoresNotSavedText(game).c_str());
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

namespace {

void printCensus(const Game& game, const TickReport& report) {
    const World& world = game.world;
    std::printf("tick=%d level=%d males=%d females=%d killers=%d score=%d objects=%d\n", world.counters.frameCount,
                report.level, report.census.males, report.census.females, report.census.killers, report.score,
                report.objects);
    if (report.outcome == Outcome::Cleared) {
        std::printf("cleared tick=%d level=%d seconds=%d score=%d\n", world.counters.frameCount, report.level,
                    report.clearedSeconds, world.state.score);
    }
    if (report.outcome == Outcome::Lost) {
        std::printf("lost tick=%d level=%d score=%d\n", world.counters.frameCount, world.state.levelIndex,
                    world.state.score);
    }
}

// A plain script: `ticks` timer events, each line before its event.
void playScript(Game& game, HeadlessServices& services, const HeadlessOptions& options) {
    size_t nextLine = 0;
    for (int64_t event = 1; event <= options.ticks; ++event) {
        for (; nextLine < options.script.size() && options.script[nextLine].event <= event; ++nextLine) {
            applyInput(game, inputOf(options.script[nextLine]));
            settleFlow(game, services);
        }
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(game);
        if (!report.ran) {
            // A tick that did not run (the game is over or paused)
            // changed nothing, and nothing but a script line can change that:
            // the events up to the next line would only move the clock. They
            // are passed over at once, the clock moved as far as they would
            // have moved it, so that a billion idle events take no time.
            const bool lineLeft = nextLine < options.script.size() && options.script[nextLine].event <= options.ticks;
            const int64_t last = lineLeft ? options.script[nextLine].event - 1 : options.ticks;
            services.advanceClock(static_cast<uint32_t>(static_cast<uint64_t>(last - event) * TICK_MS));
            if (!lineLeft) {
                break;
            }
            event = last;
            continue;
        }
        settleFlow(game, services);
        if (options.census) {
            printCensus(game, report);
        }
        if (report.outcome == Outcome::Lost) {
            break;
        }
    }
}

// A replay: its lines tagged by the ticks that ran, its own answers to the
// questions, up to its end line or `ticks` ticks.
void playReplay(Game& game, HeadlessServices& services, const HeadlessOptions& options) {
    const std::vector<ScriptLine>& lines = options.script;
    const int64_t tickPeriod = options.replay.tickMs;
    size_t nextLine = 0;
    int64_t ran = 0;
    for (;;) {
        // Stopped right after its tick, the picture is that tick's own.
        if (options.ticksGiven && ran >= options.ticks) {
            return;
        }
        bool ended = false;
        for (; nextLine < lines.size() && lines[nextLine].event <= ran + 1; ++nextLine) {
            if (lines[nextLine].action == ScriptAction::End) {
                ended = true;
                break;
            }
            applyInput(game, inputOf(lines[nextLine]));
            settleFlow(game, services, nextLine + 1 < lines.size() ? &lines[nextLine + 1] : nullptr);
        }
        if (ended) {
            return;
        }
        services.advanceClock(static_cast<uint32_t>(tickPeriod));
        const TickReport report = gameTick(game);
        if (!report.ran) {
            // Held with the next line tagged for a later tick: a recording
            // never does this, but a hand-made replay may. The line is taken
            // now rather than waited for.
            if (nextLine >= lines.size()) {
                return;
            }
            ran = lines[nextLine].event - 1;
            continue;
        }
        ++ran;
        settleFlow(game, services, nextLine < lines.size() ? &lines[nextLine] : nullptr);
        if (options.census) {
            printCensus(game, report);
        }
    }
}

}  // namespace

int runHeadless(const HeadlessOptions& options) {
    HeadlessServices services(options.seed);
    auto game = std::make_unique<Game>();
    initGame(*game, services, options.programDirectory);
    keepPlayerFilesIn(*game, options.scoresDirectory, options.optionsDirectory);
    World& world = game->world;
    if (!loadLevelLibrary(world, game->programDirectory)) {
        return 1;
    }
    // The table the window would start from, so that a game entered here
    // takes its place among the others.
    prepareHighScores(*game);
    world.options.soundOn = 1;
    world.state.viewWidth = options.client.width;
    world.state.viewHeight = options.client.height;
    loadDrawingResources(game->drawing, game->programDirectory, options.client.width);
    game->client = makeSurface(options.client.width, options.client.height);
    game->commandBarHeight = options.commandBarHeight;
    game->drawFrames = !options.dumpFrame.empty();
    ComputerPlayer player;
    if (options.autoplay) {
        game->observers[0] = &player;
    }
    if (options.replay.replay) {
        playReplay(*game, services, options);
    } else {
        if (options.level >= 0) {
            startGameAtLevel(*game, options.level);
        } else {
            startGame(*game, options.levelSet);
        }
        playScript(*game, services, options);
    }
    std::fflush(stdout);
    if (!options.dumpFrame.empty()) {
        // A repaint shows what the last tick left, or the title screen once
        // the game is over.
        composeView(game->drawing, world, game->scores, game->client, game->commandBarHeight);
        if (!saveClientPicture(game->client, options.dumpFrame)) {
            std::fprintf(stderr, "skurrow: couldn't write %s\n", options.dumpFrame.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace sk

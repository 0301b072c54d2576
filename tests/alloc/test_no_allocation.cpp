// Play allocates nothing. Every allocation of this program goes through the
// counting operator new and malloc family below; the test counts those made
// on its own thread while a busy game runs: the scripted game that clears
// level 0 at tick 337 with seed 3, then a player who keeps putting objects
// on the rats so that the next level stays busy without being lost.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/level_files.h"
#include "game/picture.h"
#include "game/script.h"
#include "render/frame.h"
#include "shell/headless.h"
#include "world/levels.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

// Only the test's own thread is counted: Qt may run threads of its own.
thread_local bool countingHere = false;
thread_local long allocationsHere = 0;

void noteAllocation() {
    if (countingHere) {
        ++allocationsHere;
    }
}

void* allocateOrThrow(size_t size) {
    void* pointer = __libc_malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}

void* allocateAlignedOrThrow(size_t size, std::align_val_t alignment) {
    void* pointer = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}

}  // namespace

// Qt's containers and strings allocate with malloc, the standard library
// with operator new: both are counted, and both hand out glibc's heap.
extern "C" {
void* malloc(size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
    noteAllocation();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
}

void* operator new(size_t size) {
    noteAllocation();
    return allocateOrThrow(size);
}
void* operator new[](size_t size) {
    noteAllocation();
    return allocateOrThrow(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    noteAllocation();
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    noteAllocation();
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    noteAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    noteAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}

namespace sk {
namespace {

constexpr int64_t TIMER_EVENTS = 2000;
constexpr int32_t SEED = 3;
constexpr int64_t PLAYER_PERIOD = 6;  // timer events between the player's taps

// Counts the allocations of this thread between construction and stop().
class AllocationCount {
public:
    AllocationCount() {
        allocationsHere = 0;
        countingHere = true;
    }
    ~AllocationCount() { countingHere = false; }
    long stop() {
        countingHere = false;
        return allocationsHere;
    }
};

// Once the script has run out: a bomb, else poison, else gas on the cell of
// the first ordinary rat that stands on open floor, as a player tapping at
// the rats would.
void playerTurn(Game& game) {
    const World& world = game.world;
    constexpr int32_t CHOICES[] = {Bomb, Poison, Gas};
    int32_t kind = -1;
    for (int32_t choice : CHOICES) {
        if (kind < 0 && world.stock.counts[choice] > 0) {
            kind = choice;
        }
    }
    if (kind < 0) {
        return;
    }
    for (const RatRecord& rat : world.rats.rats) {
        if (rat.life > 0 && rat.sex != Killer && cellAtPoint(world.grid, rat.x, rat.y) == Floor) {
            applyInput(game, GameInput{InputKind::SelectSlot, kind});
            applyInput(game, GameInput{InputKind::Tap, rat.x, rat.y});
            return;
        }
    }
}

// What the game did while it was counted, gathered without allocating.
struct PlayRecord {
    int64_t ticksRun = 0;
    int32_t levelsCleared = 0;
    bool lost = false;
    int32_t mostObjects = 0;
    int32_t lastLevel = 0;
};

struct NoAllocationTest : testing::Test {
    void SetUp() override {
        const std::string dir = std::string(SKURROW_BIN_DIR) + "/";
        ASSERT_TRUE(QFile::exists(QString::fromStdString(dir + LEVEL_FILE))) << "the build puts level.lvl in " << dir;
        QFile file(QStringLiteral(SKURROW_SOURCE_DIR "/tests/e2e/scripts/clear_grass.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(parseScript(file.readAll().toStdString(), script), "");

        // Start-up and the first level's set-up, as a headless run does them.
        initGame(*game, services, dir);
        World& world = game->world;
        ASSERT_TRUE(loadLevelLibrary(world, dir));
        world.options.soundOn = 1;
        world.state.viewWidth = 640;
        world.state.viewHeight = 640;
        loadDrawingResources(game->drawing, dir, 640);
        game->client = makeSurface(640, 640);
        game->commandBarHeight = HEADLESS_COMMAND_BAR_HEIGHT;
        startGame(*game, 0);
    }

    PlayRecord play() {
        PlayRecord record;
        size_t next = 0;
        for (int64_t event = 1; event <= TIMER_EVENTS && !record.lost; ++event) {
            for (; next < script.size() && script[next].event <= event; ++next) {
                applyInput(*game, inputOf(script[next]));
            }
            if (next == script.size() && event % PLAYER_PERIOD == 0) {
                playerTurn(*game);
            }
            services.advanceClock(TICK_MS);
            const TickReport report = gameTick(*game);
            if (report.ran) {
                composeClient(*game);
            }
            settleFlow(*game, services);  // the level end, step by step
            record.ticksRun += report.ran ? 1 : 0;
            record.levelsCleared += report.outcome == Outcome::Cleared ? 1 : 0;
            record.lost = report.outcome == Outcome::Lost;
            record.mostObjects = std::max(record.mostObjects, report.objects);
        }
        record.lastLevel = game->world.state.levelIndex;
        return record;
    }

    HeadlessServices services{SEED};
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::vector<ScriptLine> script;
};

TEST_F(NoAllocationTest, TheCounterSeesStringsAndQtAlike) {
    // Without this the test below could pass with a counter that never counts.
    AllocationCount count;
    auto text = std::make_unique<std::string>(100, 'x');
    QString qtText = QString::number(123456789) + QStringLiteral(" rats");
    const long seen = count.stop();
    EXPECT_GE(seen, 2) << text->size() << qtText.size();
}

TEST_F(NoAllocationTest, TwoThousandTicksThroughALevelClearAllocateNothing) {
    PlayRecord record;
    long allocations = 0;
    {
        AllocationCount count;
        record = play();
        allocations = count.stop();
    }
    EXPECT_EQ(allocations, 0);
    // The run was the busy game it is meant to be.
    EXPECT_EQ(record.ticksRun, TIMER_EVENTS);
    EXPECT_FALSE(record.lost);
    EXPECT_GE(record.levelsCleared, 1);
    EXPECT_GE(record.lastLevel, 1);
    EXPECT_GE(record.mostObjects, 3);
}

TEST_F(NoAllocationTest, RepaintsOfTheRunningAndPausedGameAllocateNothing) {
    for (int32_t tick = 0; tick < 20; ++tick) {
        gameTick(*game);
        composeClient(*game);
    }
    World& world = game->world;
    long allocations = 0;
    {
        AllocationCount count;
        composeClient(*game);
        applyInput(*game, GameInput{InputKind::Pause});
        composeClient(*game);
        applyInput(*game, GameInput{InputKind::Pause});
        allocations = count.stop();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(world.state.halted, 0) << "paused and resumed";
}

}  // namespace
}  // namespace sk

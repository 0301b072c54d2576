/*
 * Checks the bonus popup table through addPopup and agePopups, reading the slots of world.popups
 * directly. A new popup takes the lowest free slot with a full timer; each agePopups call takes
 * one tick from it, and at zero the slot becomes FREE_SLOT and can be used again. The fixture
 * resets the world before each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/fake_services.h"
#include "world/popups.h"

namespace sk {
namespace {

class Popups : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(world, services); }

    // Kind 0 is a real picture, so a slot counts as used by comparison with FREE_SLOT, not with
    // zero.
    int32_t usedSlots() const {
        int32_t used = 0;
        for (const BonusPopup& popup : world.popups.popups) {
            used += popup.kind != FREE_SLOT ? 1 : 0;
        }
        return used;
    }

    test::FakeServices services;
    World world;
};

TEST_F(Popups, EachValueShowsItsPictureAndOtherValuesShowNothing) {
    struct Case {
        int32_t value;
        int32_t kind;
    };
    // The picture values double from 5 to 160 for kinds 0 to 5; 15 lies between two of them and
    // 320 one doubling beyond, so neither may take a slot.
    const Case cases[] = {{5, 0}, {10, 1}, {20, 2}, {40, 3}, {80, 4}, {160, 5}, {15, FREE_SLOT}, {0, FREE_SLOT},
                          {-10, FREE_SLOT}, {320, FREE_SLOT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        resetWorld(world, services);
        addPopup(world, c.value, 123, 456);
        const BonusPopup& popup = world.popups.popups[0];
        EXPECT_EQ(popup.kind, c.kind);
        if (c.kind != FREE_SLOT) {
            EXPECT_EQ(popup.x, 123);
            EXPECT_EQ(popup.y, 456);
            EXPECT_EQ(popup.timer, POPUP_TICKS);
        }
        EXPECT_EQ(usedSlots(), c.kind == FREE_SLOT ? 0 : 1);
    }
}

TEST_F(Popups, NewPopupTakesTheLowestFreeSlot) {
    addPopup(world, 10, 1, 1);
    addPopup(world, 20, 2, 2);
    addPopup(world, 40, 3, 3);
    // Opens a hole between used slots 0 and 2; the next popup must fill it rather than go to slot
    // 3.
    world.popups.popups[1].kind = FREE_SLOT;

    addPopup(world, 160, 9, 9);

    EXPECT_EQ(world.popups.popups[1].kind, 5);
    EXPECT_EQ(world.popups.popups[1].x, 9);
    EXPECT_EQ(world.popups.popups[3].kind, FREE_SLOT);
}

TEST_F(Popups, EleventhPopupIsDroppedAndChangesNothing) {
    for (int32_t i = 0; i < POPUP_SLOTS; ++i) {
        addPopup(world, 10, i, i);
    }
    // A copy by value, because the call below works on the table itself.
    const PopupTable before = world.popups;

    addPopup(world, 160, 500, 500);

    for (int32_t i = 0; i < POPUP_SLOTS; ++i) {
        EXPECT_EQ(world.popups.popups[i].kind, before.popups[i].kind);
        EXPECT_EQ(world.popups.popups[i].x, before.popups[i].x);
        EXPECT_EQ(world.popups.popups[i].timer, before.popups[i].timer);
    }
}

TEST_F(Popups, PopupShowsForEightyTicksThenFreesItsSlot) {
    addPopup(world, 10, 50, 60);
    // Runs POPUP_TICKS - 1 calls, which leaves the timer at 1 with the picture still showing.
    for (int32_t tick = 1; tick < POPUP_TICKS; ++tick) {
        agePopups(world);
    }
    EXPECT_EQ(world.popups.popups[0].kind, 1);
    EXPECT_EQ(world.popups.popups[0].timer, 1);

    agePopups(world);
    EXPECT_EQ(world.popups.popups[0].kind, FREE_SLOT);

    addPopup(world, 20, 0, 0);
    EXPECT_EQ(world.popups.popups[0].kind, 2) << "the freed slot is taken again";
}

TEST_F(Popups, PopupsAgeIndependently) {
    addPopup(world, 10, 0, 0);
    for (int32_t tick = 0; tick < 30; ++tick) {
        agePopups(world);
    }
    // Slot 0 lives through 30 + 50 = 80 ticks and runs out, while slot 1 has seen only the last
    // 50.
    addPopup(world, 5, 0, 0);
    for (int32_t tick = 0; tick < 50; ++tick) {
        agePopups(world);
    }
    EXPECT_EQ(world.popups.popups[0].kind, FREE_SLOT);
    EXPECT_EQ(world.popups.popups[1].kind, 0);
    EXPECT_EQ(world.popups.popups[1].timer, POPUP_TICKS - 50);
}

}  // namespace
}  // namespace sk

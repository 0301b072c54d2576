/*
 * Builds the content of the help as data: sections of text with pictures, lines of keys and lines
 * of pad buttons. Many numbers in the text are joined in from the rules' constants, and keys and
 * buttons are read from the command, play-key and pad tables, so they follow changes made there.
 * Each call builds a fresh list; a picture is only a place in a sprite sheet with its caption.
 */
#include "game/how_to_play.h"

#include "game/command_table.h"
#include "game/game.h"
#include "game/high_scores.h"
#include "game/pad_table.h"
#include "render/hud.h"
#include "world/popups.h"
#include "world/rats.h"

namespace sk {

namespace {

constexpr int32_t RAT_COLUMN_UP = 0;
// The rules count steps; three make a tick of 120 ms.
constexpr int32_t STEPS_PER_SECOND = 25;

// The row sets how far down the sheet the rat stands; its mask lies RAT_SHEET_MASK_OFFSET further
// down in the same column.
HelpPicture rat(RatRow row, const char* caption) {
    return HelpPicture{Sheet::RATS, RAT_COLUMN_UP, SPRITE_SIZE * row, SPRITE_SIZE * row + RAT_SHEET_MASK_OFFSET,
                       caption};
}

// Object icons stand in the sheet's top row, so the mask's place is the offset alone. The kind is
// used as an index and must be 0 to OBJECT_KINDS - 1.
HelpPicture object(int32_t kind, const char* caption) {
    const int32_t x = SPRITE_SIZE * PANEL_ICON_COLUMNS[kind];
    return HelpPicture{Sheet::OBJECTS, x, 0, OBJECT_SHEET_MASK_OFFSET, caption};
}

// What each object does, a little fuller than the Instructions say it.
constexpr const char* OBJECT_HELP[OBJECT_KINDS] = {
    ("Bomb: its fuse counts down, then it blows up along the corridors. Rats caught together score more, "
     "and one blast can set off the next bomb."),
    "Gas: a cloud that chokes the rats that walk through it, until it drifts away.",
    "Nuclear waste: rats that come near it are sterilised and can never breed again.",
    "Poison: the first rat that finds it eats it and dies.",
    "Change to male: the rat that walks over it becomes a male.",
    "Change to female: the rat that walks over it becomes a female.",
    "Stop sign: blocks the corridor, and the rats turn back. It wears out as they bump into it.",
    "Killer rat: a rat of your own that eats every rat it meets, until its own life runs out.",
};

// Gives "Grass ×1, Desert ×2, Ice ×4, Hell ×8"; title and multiplier are paired by the set's
// number.
std::string setMultipliers() {
    std::string text;
    for (int32_t set = 0; set < LEVEL_SET_COUNT; ++set) {
        // C3 97 is the multiplication sign in UTF-8. The number is joined as a string of its own:
        // a digit written straight after the escape would be read as part of it.
        text += std::string(set == 0 ? "" : ", ") + LEVEL_SET_TITLES[set] + " \xC3\x97" +
                std::to_string(SET_MULTIPLIERS[set]);
    }
    return text;
}

// "&Grass" to "Grass".
std::string plainText(const char* text) {
    std::string plain;
    for (const char* c = text; *c != 0; ++c) {
        if (*c != '&') {
            plain += *c;
        }
    }
    return plain;
}

}  // namespace

std::vector<HelpSection> howToPlaySections() {
    const std::string lose = std::to_string(LOSE_POPULATION);
    std::vector<HelpSection> sections;
    // The number that closes a section is how many pictures it holds, so it has to change together
    // with the list before it.
    sections.push_back(HelpSection{
        "The goal",
        "Rats are breeding in the maze. Clear every male and female from the level by putting objects in their "
        "way; then the next level begins. Start a game from the File menu or by tapping a set's picture on the "
        "title screen.",
        {rat(ROW_MALE, "male"), rat(ROW_FEMALE, "female")},
        2});
    // The text follows LOSE_POPULATION, but the title gives the number in words and has to be
    // changed by hand.
    sections.push_back(HelpSection{
        "Fifty rats and the gauge",
        "If " + lose +
            " rats are alive at once they overrun the maze, and the game is over.\n\n"
            "The gauge at the right edge counts them: the males' blue bar stands on the females' magenta bar, and "
            "the gauge is full at " +
            lose +
            ". With Marked Rats on (Options menu) a white line divides the two "
            "bars.",
        {},
        0});
    // The division drops the remainder: 260 steps would read as 10 seconds. LITTER_SPREAD counts
    // the possible sizes, so the largest is one less than the sum: a base of 3 and a spread of 4
    // would read "3 to 6".
    sections.push_back(HelpSection{
        "Growing up and breeding",
        "Rats are born young: small and fast, and too young to breed. After about " +
            std::to_string(ADULT_AGE / STEPS_PER_SECOND) +
            " seconds they grow up into males and females. When a male meets a female they mate, and a while "
            "later she gives birth to " +
            std::to_string(LITTER_BASE) + " to " + std::to_string(LITTER_BASE + LITTER_SPREAD - 1) +
            " babies, one after another. Babies are born male or female so as to even the numbers out.\n\n"
            "With Marked Rats on, every grown male wears a white bar and every grown female a white ring, and "
            "their dots on the minimap differ in shape too: a female's is checked with white.",
        {rat(ROW_YOUNG, "young"), rat(ROW_MALE, "male"), rat(ROW_FEMALE, "female")},
        3});
    // The count is already OBJECT_KINDS while the pictures are still empty; the loop below has to
    // fill every place before the section is added.
    HelpSection objects{"The objects",
                        "The panel at the bottom holds your objects, up to four of each; tap a slot (or press 1 to "
                        "8) to choose one, then tap a free floor cell of the maze to put it down. Used objects come "
                        "back slowly, and all at once when only one sex is left.",
                        {},
                        OBJECT_KINDS};
    for (int32_t kind = 0; kind < OBJECT_KINDS; ++kind) {
        // One number picks both icon and caption, so OBJECT_HELP has to keep the order of the
        // object kinds.
        objects.pictures[kind] = object(kind, OBJECT_HELP[kind]);
    }
    sections.push_back(objects);
    sections.push_back(HelpSection{
        "Scrolling and the minimap",
        "The maze is larger than the screen. Drag across the maze, or press the arrow keys, to move the view. "
        "The minimap in the top right corner shows the whole maze with a dot for every rat and a box for the "
        "view; tap it to move the view there.",
        {},
        0});
    sections.push_back(HelpSection{
        "Pausing",
        "Pause (P, or the Pause key) stops the rats; choose it again to go on. While paused you may still scroll "
        "and put objects down. The game also pauses when you leave its window.",
        {},
        0});
    sections.push_back(HelpSection{
        "Scoring",
        "Each rat your objects kill scores " + std::to_string(KILL_SCORE) +
            " points; rats caught together in one blast score more each, and a killer rat's meal scores too. "
            "A cleared level adds a time bonus: the faster, the more.\n\n"
            "Every point counts more in the harder sets: " +
            setMultipliers() + ". The ten best games are kept under File, High Scores.",
        {},
        0});
    return sections;
}

std::vector<HelpKey> howToPlayKeys(bool onPage) {
    std::vector<HelpKey> keys;
    for (const MenuInfo& menu : MENUS) {
        for (int32_t i = 0; i < menu.count; ++i) {
            const CommandInfo* command = findCommand(menu.commands[i]);
            // A command is listed only when its first key place is filled, so a single key has to
            // stand there. On a page, commands it does not offer are left out too.
            if (command == nullptr || command->keys[0] == nullptr || (onPage && !offeredOnPage(command->frontEnd))) {
                continue;
            }
            HelpKey line{"", plainText(menu.title) + ", " + plainText(command->text)};
            for (const char* key : command->keys) {
                if (key != nullptr) {
                    line.keys += (line.keys.empty() ? "" : ", ") + std::string(key);
                }
            }
            keys.push_back(line);
        }
    }
    // The play keys, each group on one line.
    HelpKey slots{"", "Choose an object, as a tap on its panel slot does"};
    HelpKey cursor{"", "Move the cell cursor (the view follows it at the edges)"};
    HelpKey putDown{"", "Put the chosen object down on the cursor's cell"};
    for (const PlayKey& play : PLAY_KEYS) {
        // The choice yields a reference, so the key is added to the group's own line. Any action
        // other than SelectSlot and PutDown lands on the cursor's line, as a newly added one
        // would.
        HelpKey& line = play.action == PlayAction::SelectSlot ? slots
                        : play.action == PlayAction::PutDown  ? putDown
                                                              : cursor;
        line.keys += (line.keys.empty() ? "" : ", ") + std::string(play.key);
    }
    // The lines are copied into the list, so their keys must be complete by now.
    keys.push_back(slots);
    keys.push_back(cursor);
    keys.push_back(putDown);
    return keys;
}

std::vector<HelpButton> howToPlayButtons() {
    std::vector<HelpButton> buttons;
    // The stick's line is written by hand; the rest follow PAD_BUTTONS in table order.
    buttons.push_back({"Left stick", "moves the cursor as the d-pad does"});
    for (const PadButtonInfo& pad : PAD_BUTTONS) {
        buttons.push_back({pad.name, pad.does});
    }
    return buttons;
}

}  // namespace sk

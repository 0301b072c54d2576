// Writes the page's copy of what its script must agree on with the game:
// the command numbers, the menus with their texts and keys, the play keys,
// the questions and answers, the dialogs' texts and the sound files. The
// page's script reads them from the generated file, so that the window and
// the page cannot drift apart.
//
//   mkpagetables <output file>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "game/command_table.h"
#include "game/commands.h"
#include "game/dialog_texts.h"
#include "game/high_scores.h"
#include "game/how_to_play.h"
#include "game/input.h"
#include "game/pad.h"
#include "game/setup.h"
#include "world/sound.h"

namespace {

using namespace sk;

// Makes a double-quoted JavaScript string. Quotes and backslashes get a backslash and a newline
// becomes \n, since a raw one would end the literal with a syntax error. Other bytes pass through
// unchanged, so UTF-8 text survives.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A key as the page's keyboard events name it (KeyboardEvent.key), from
// its portable name; letters in lower case, as typed without Shift.
std::string domKey(const std::string& key) {
    // Names that match none of these tests, such as "F2" or "+", are returned as they came.
    if (key == "Return" || key == "Enter") {
        return "Enter";
    }
    if (key == "Left" || key == "Right" || key == "Up" || key == "Down") {
        return "Arrow" + key;
    }
    if (key == "Esc") {
        return "Escape";
    }
    if (key == "Space") {
        return " ";
    }
    // The length test keeps longer names that begin with a capital, such as "F2", from being cut
    // down to one letter.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
        return std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
    }
    return key;
}

// "Ctrl+Alt+X" to the page's form; "Ctrl++" is Ctrl with the + key.
std::string shortcut(int32_t command, const std::string& keys) {
    bool ctrl = false;
    bool alt = false;
    std::string rest = keys;
    for (;;) {
        // rfind with position 0 is a starts-with test. The size test demands something after the
        // prefix, so "Ctrl++" leaves "+" as the key and a bare "Ctrl+" is not reduced to nothing.
        // Looping accepts the modifiers in either order.
        if (rest.rfind("Ctrl+", 0) == 0 && rest.size() > 5) {
            ctrl = true;
            rest = rest.substr(5);
        } else if (rest.rfind("Alt+", 0) == 0 && rest.size() > 4) {
            alt = true;
            rest = rest.substr(4);
        } else {
            break;
        }
    }
    // The key goes out in the page's form for matching, while text keeps the original spelling:
    // "Ctrl+Alt+X" gives ctrl and alt true, key "x" and text "Ctrl+Alt+X".
    return "{ command: " + std::to_string(command) + ", ctrl: " + (ctrl ? "true" : "false") +
           ", alt: " + (alt ? "true" : "false") + ", key: " + quoted(domKey(rest)) + ", text: " + quoted(keys) + " }";
}

// The switch has no default, so compilers that warn about unhandled enumerators can point out a
// newly added action. The return after it covers values outside the enumeration.
const char* actionName(FrontEndAction action) {
    switch (action) {
    case FrontEndAction::None:
        return "none";
    case FrontEndAction::Close:
        return "close";
    case FrontEndAction::ZoomIn:
        return "zoomIn";
    case FrontEndAction::ZoomOut:
        return "zoomOut";
    case FrontEndAction::ActualSize:
        return "actualSize";
    case FrontEndAction::FullScreen:
        return "fullScreen";
    case FrontEndAction::About:
        return "about";
    case FrontEndAction::Instructions:
        return "instructions";
    case FrontEndAction::EditPack:
        return "none";  // never offered on the page
    case FrontEndAction::OpenPack:
        return "openPack";
    case FrontEndAction::FillScreen:
        return "fillScreen";
    case FrontEndAction::HighScores:
        return "highScores";
    case FrontEndAction::HowToPlay:
        return "howToPlay";
    }
    return "none";
}

// Joins the parts with real newlines, one credit to a line and a blank line before the notice. The
// caller must pass the result through quoted before it goes into the script.
std::string aboutText() {
    std::string text = ABOUT_TITLE;
    for (const char* line : ABOUT_CREDITS) {
        text += std::string("\n") + line;
    }
    return text + "\n\n" + ABOUT_NOTICE;
}

std::string instructionsText() {
    std::string text = std::string(INSTRUCTIONS_INTRO) + "\n\n" + INSTRUCTIONS_YOU_CAN_USE;
    for (const char* line : INSTRUCTIONS_OBJECTS) {
        text += std::string("\n- ") + line;
    }
    return text;
}

// Returns one complete member of the tables object, indented and ending in a comma, so that tables
// can append it as it is. The lists of sections, keys and buttons leave a comma after their last
// entry, which JavaScript allows in array literals.
std::string howToPlayTable() {
    std::string js = "  howToPlay: {\n    caption: " + quoted(HOW_TO_PLAY_CAPTION) +
                     ",\n    spriteSize: " + std::to_string(SPRITE_SIZE) +
                     ",\n    pictureScale: " + std::to_string(HELP_PICTURE_SCALE) + ",\n    sections: [\n";
    for (const HelpSection& section : howToPlaySections()) {
        js += "      { title: " + quoted(section.title) + ", text: " + quoted(section.text) + ", pictures: [";
        // pictureCount, not the size of the array, says how many pictures the section has; with 0
        // the list comes out as [].
        for (int32_t p = 0; p < section.pictureCount; ++p) {
            const HelpPicture& picture = section.pictures[p];
            // The sheet's enum value is the index into SHEET_NAMES, so the names must stand in the
            // order of the enumerators.
            js += std::string(p > 0 ? ", " : "") +
                  "{ sheet: " + quoted(SHEET_NAMES[static_cast<int32_t>(picture.sheet)]) +
                  ", x: " + std::to_string(picture.x) + ", y: " + std::to_string(picture.y) +
                  ", maskY: " + std::to_string(picture.maskY) + ", caption: " + quoted(picture.caption) + " }";
        }
        js += "] },\n";
    }
    js += "    ],\n    keysTitle: " + quoted(HELP_KEYS_TITLE) + ",\n    keys: [\n";
    for (const HelpKey& key : howToPlayKeys(true)) {
        js += "      { keys: " + quoted(key.keys) + ", action: " + quoted(key.action) + " },\n";
    }
    js += "    ],\n    buttonsTitle: " + quoted(HELP_BUTTONS_TITLE) + ",\n    buttons: [\n";
    for (const HelpButton& button : howToPlayButtons()) {
        js += "      { button: " + quoted(button.button) + ", action: " + quoted(button.action) + " },\n";
    }
    return js + "    ]\n  },\n";
}

std::string highScoresTable() {
    std::string js = "  highScores: { caption: " + quoted(HIGH_SCORES_CAPTION) +
                     ", reset: " + quoted(HIGH_SCORES_RESET_TEXT) +
                     ", close: \"Close\", question: " + quoted(HIGH_SCORES_RESET_QUESTION) + ", headings: [";
    // The count is fixed at four, so a heading added to HIGH_SCORES_HEADINGS is not written until
    // this bound changes too.
    for (int32_t i = 0; i < 4; ++i) {
        js += std::string(i > 0 ? ", " : "") + quoted(HIGH_SCORES_HEADINGS[i]);
    }
    return js + "] },\n";
}

// Builds the whole script as one string: a single assignment to a global object, whose members are
// appended in turn. The page's script finds them by these member names, so renaming one here means
// changing the script as well.
std::string tables() {
    std::string js =
        "// Generated by mkpagetables from the game's command table and texts.\n"
        "var skurrowTables = {\n";
    js += "  commands: [\n";
    for (const CommandInfo& command : COMMANDS) {
        // The menus and shortcuts below apply the same test, so they don't refer to a command that
        // was left out of this list for it.
        if (!offeredOnPage(command.frontEnd)) {
            continue;
        }
        js += "    { number: " + std::to_string(command.number) + ", text: " + quoted(command.text) +
              ", checkable: " + (command.checkable ? "true" : "false") +
              ", action: " + quoted(actionName(command.frontEnd)) + " },\n";
    }
    js += "  ],\n  soundCommand: " + std::to_string(CMD_SOUND) + ",\n  menus: [\n";
    for (const MenuInfo& menu : MENUS) {
        js += "    { title: " + quoted(menu.title) + ", items: [";
        // What the page does not offer goes, and with it a separator that
        // would then follow another.
        bool first = true;
        bool afterSeparator = false;
        for (int32_t i = 0; i < menu.count; ++i) {
            const int32_t number = menu.commands[i];
            const CommandInfo* command = findCommand(number);
            // Number 0 is a separator. Numbers that findCommand doesn't know are kept, hence the
            // null check before frontEnd is read. With 7 not offered, the items 5, 0, 7, 0, 9
            // become 5, 0, 9: skipping 7 leaves afterSeparator set, so the second 0 goes too.
            if ((command != nullptr && !offeredOnPage(command->frontEnd)) || (number == 0 && afterSeparator)) {
                continue;
            }
            afterSeparator = number == 0;
            js += (first ? "" : ", ") + std::to_string(number);
            first = false;
        }
        js += "] },\n";
    }
    js += "  ],\n  shortcuts: [\n";
    for (const CommandInfo& command : COMMANDS) {
        if (!offeredOnPage(command.frontEnd)) {
            continue;
        }
        // A command may have several shortcuts, and each becomes an entry of its own under the
        // same number. Unused places in the list are null.
        for (const char* keys : command.keys) {
            if (keys != nullptr) {
                js += "    " + shortcut(command.number, keys) + ",\n";
            }
        }
    }
    js += "  ],\n  playKeys: [";
    for (int32_t i = 0; i < PLAY_KEY_COUNT; ++i) {
        // Play keys go through domKey alone, without the splitting of modifiers that shortcut
        // does. They are written in the order of PLAY_KEYS, so an index means the same key on both
        // sides.
        js += (i > 0 ? ", " : "") + quoted(domKey(PLAY_KEYS[i].key));
    }
    js += "],\n";
    // The numbers are taken from the enumerators themselves, so reordering Question or Answer
    // needs no change here, as long as the tables are generated again.
    js += "  question: { NONE: " + std::to_string(static_cast<int32_t>(Question::None)) +
          ", LOSE: " + std::to_string(static_cast<int32_t>(Question::LoseNotice)) +
          ", ABORT: " + std::to_string(static_cast<int32_t>(Question::AbortConfirm)) +
          ", NAME: " + std::to_string(static_cast<int32_t>(Question::NameEntry)) + " },\n";
    js += "  answer: { OK: " + std::to_string(static_cast<int32_t>(Answer::Ok)) +
          ", YES: " + std::to_string(static_cast<int32_t>(Answer::Yes)) +
          ", NO: " + std::to_string(static_cast<int32_t>(Answer::No)) +
          ", NAME: " + std::to_string(static_cast<int32_t>(Answer::Name)) + " },\n";
    js += "  texts: {\n";
    js += "    about: { caption: " + quoted(ABOUT_CAPTION) + ", text: " + quoted(aboutText()) + " },\n";
    js += "    instructions: { caption: " + quoted(INSTRUCTIONS_CAPTION) + ", text: " + quoted(instructionsText()) +
          " },\n";
    js += "    lose: { caption: " + quoted(LOSE_CAPTION) + ", text: " + quoted(LOSE_TEXT) + " },\n";
    js += "    abort: { caption: " + quoted(ABORT_QUESTION.caption) + ", text: " + quoted(ABORT_QUESTION.text) +
          " },\n";
    js += "    name: { caption: " + quoted(NAME_CAPTION) + ", text: " + quoted(NAME_PROMPT) + " },\n";
    js += "    ok: " + quoted(OK_TEXT) + "\n  },\n";
    js += highScoresTable() + howToPlayTable();
    js += "  client: { largest: " + std::to_string(LARGEST_CLIENT) + ", taskBarRows: " + std::to_string(TASK_BAR_ROWS) +
          ", menuBarRows: " + std::to_string(MENU_BAR_ROWS) + " },\n";
    // The pad's buttons in PadButton order, numbered as the browser's
    // standard layout numbers them, with what each says to a dialog.
    js += "  pad: { stickFull: " + std::to_string(STICK_FULL) + ", buttons: [\n";
    for (const PadButtonInfo& info : PAD_BUTTONS) {
        // A button that neither accepts nor declines gets an empty string, so the field is present
        // in every entry.
        const char* answer = info.answer == PadAnswer::Accept    ? "accept"
                             : info.answer == PadAnswer::Decline ? "decline"
                                                                 : "";
        js += "    { name: " + quoted(info.name) + ", standard: " + std::to_string(info.standardButton) +
              ", answer: " + quoted(answer) + ", does: " + quoted(info.does) + " },\n";
    }
    js += "  ] },\n";
    js += "  sounds: [";
    for (int32_t i = 0; i < SOUND_COUNT; ++i) {
        // The entries carry no number: a file's place in the array is its index in SOUND_FILES, so
        // none may be skipped or sorted here.
        js += (i > 0 ? ", " : "") + quoted(SOUND_FILES[i]);
    }
    js += "]\n};\n";
    return js;
}

}  // namespace

// Exits with 2 for a wrong command line and 1 when the output fails, so a build step can tell them
// apart and stops on both.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpagetables <output file>\n");
        return 2;
    }
    // Binary mode keeps the newlines as written; text mode on Windows would turn them into CR LF,
    // and the output would differ between platforms.
    std::ofstream out(argv[1], std::ios::binary);
    out << tables();
    // A failed open also leaves the stream in a failed state, and writing to it then does nothing,
    // so this one test reports that case as well.
    if (!out) {
        std::fprintf(stderr, "mkpagetables: couldn't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

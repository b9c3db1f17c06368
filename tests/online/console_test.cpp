// The console: matching command words, player numbers, the keyboard's
// characters, the command line's keys and presets, and every command in both
// roles on a network game whose transport is not started.
#include "online/console.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/online/net_game_fixture.h"

namespace {

// Tests the console from its small parts up to whole commands. MatchCommand, ReadPlayerNumber and
// KeyToChar are checked against tables; the rest goes through ConsolePeer, which holds one peer
// and its console. Its Frame feeds key states to UpdateCommandLine, as typing would, while Run
// sets a finished line and executes it at once. Both leave their results in the peer's message
// log, from which NewLines takes what was added since it was last called. The clipboard text is
// shared by all ConsolePeer objects; the other state used here belongs to one peer.
TEST(ConsoleMatch, WordsMatchAloneOrBeforeOneSpace) {
    struct Entry {
        const char* word;
        const char* line;
        int match;
        const char* argument;
    };
    // Exactly one space is taken as the separator, so a second space and any trailing ones stay in
    // the argument. A command of two words, such as "wish red", is matched as one word with its
    // space.
    const Entry table[] = {
        {"say", "say", 1, ""},
        {"say", "say hello", 1, "hello"},
        {"say", "say  two spaces ", 1, " two spaces "},
        {"say", "say ", 1, ""},
        {"say", "sayhello", 0, nullptr},
        {"say", "SAY hi", 0, nullptr},
        {"say", "sa", 0, nullptr},
        {"say", "", 0, nullptr},
        {"wish red", "wish red", 1, ""},
        {"wish red", "wishred", 0, nullptr},
        {"wish red", "wish redx", 0, nullptr},
        {"kick", "kick 3", 1, "3"},
    };
    for (const Entry& entry : table) {
        // Filled beforehand, so that a match without an argument passes only if MatchCommand
        // really writes an empty string.
        char argument[128] = "untouched";
        EXPECT_EQ(MatchCommand(entry.word, entry.line, argument), entry.match)
            << entry.word << " / " << entry.line;
        // A null argument marks a line that does not match; the buffer is then not checked.
        if (entry.argument) {
            EXPECT_STREQ(argument, entry.argument) << entry.line;
        }
        // The buffer is optional: a null pointer must give the same answer.
        EXPECT_EQ(MatchCommand(entry.word, entry.line, nullptr), entry.match);
    }
}

TEST(ConsoleMatch, PlayerNumbersReadAsDecimalIntegers) {
    struct Entry {
        const char* text;
        int32_t value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit. Text without a number gives 0, which is also a valid player number. Values too large
    // for 32 bits stop at the limits instead of wrapping.
    const Entry table[] = {
        {"3", 3},
        {"  7", 7},
        {"+4", 4},
        {"-1", -1},
        {"", 0},
        {"x", 0},
        {"12abc", 12},
        {"0009", 9},
        {"99999999999999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Entry& entry : table)
        EXPECT_EQ(ReadPlayerNumber(entry.text), entry.value) << entry.text;
}

// Builds a keyboard state in which pressed keys are down only in the current frame and held keys
// in the previous one too. The value 0x80 is the bit that means down. A key given in both lists
// counts as held.
KeyboardState Keys(std::initializer_list<uint8_t> pressed, std::initializer_list<uint8_t> held) {
    KeyboardState keys;
    for (uint8_t k : pressed)
        keys.current[k] = 0x80;
    for (uint8_t k : held)
        keys.current[k] = keys.previous[k] = 0x80;
    return keys;
}

TEST(ConsoleKeys, EachKeyGivesItsCharacterOnTheJapaneseLayout) {
    constexpr uint8_t Shift = VkShift;
    struct Entry {
        std::initializer_list<uint8_t> pressed;
        std::initializer_list<uint8_t> held;
        int32_t ch;
    };
    // Only a newly pressed key gives a character, so a held letter gives -1, while a held Shift
    // still changes the key pressed with it. Some keys ignore Shift, such as 0x30, which stays
    // '0'. Of several new keys one wins: Backspace before a letter, and 'a' before 'b'.
    const Entry table[] = {
        {{VkBack}, {}, 8},
        {{VkReturn}, {}, 13},
        {{VkSpace}, {}, 0x20},
        {{0x41}, {}, 'a'},
        {{0x5A}, {Shift}, 'Z'},
        {{0x31}, {Shift}, '!'},
        {{0x32}, {Shift}, '"'},
        {{0x30}, {Shift}, '0'},
        {{0x37}, {}, '7'},
        {{0x65}, {}, '5'},
        {{0xBF}, {}, '/'},
        {{0xBF}, {Shift}, '?'},
        {{0xBA}, {Shift}, '*'},
        {{0xBA}, {}, ':'},
        {{0xE2}, {}, '\\'},
        {{0xE2}, {Shift}, '_'},
        {{0xDC}, {Shift}, '|'},
        {{0xDE}, {}, '^'},
        {{0xDE}, {Shift}, '^'},
        {{VkDivide}, {}, '/'},
        {{VkDecimal}, {Shift}, '.'},
        {{VkBack, 0x41}, {}, 8},
        {{0x41, 0x42}, {}, 'a'},
        {{}, {0x41}, -1},
        {{}, {}, -1},
        {{VkF1}, {}, -1},
    };
    for (const Entry& entry : table)
        EXPECT_EQ(KeyToChar(Keys(entry.pressed, entry.held)), entry.ch)
            << "first key " << (entry.pressed.size() ? int(*entry.pressed.begin()) : -1);
}

constexpr uint8_t F5 = 0x74, F8 = 0x77, F11 = 0x7A;

// One peer's console, its frames and what its log gained.
struct ConsolePeer {
    // Members are initialised in the order of their declaration, so rows must stand before the
    // peer that is given it, and the peer and debugBot before the console built from them.
    std::vector<MapEntry> rows;
    netgame::Peer peer;
    int32_t debugBot = 0;
    Console console{*peer.net, debugBot};
    // Index in the log's ring of the first line NewLines has not returned yet.
    int32_t seen = 0;
    // Static because the clipboard callback below captures nothing. Its text outlives a single
    // peer, so a test that sets it has to clear it again.
    static inline std::string clipboard;

    ConsolePeer(NetRole role, const char* name) : peer(role, name, rows) {
        // Player numbers 0 to 9 are in range; the command table uses 10 as the first one outside.
        peer.players.maxPlayers = 10;
        // A replay file that cannot be created: "rec" answers "record error".
        peer.net->replay.path = "/nonexistent/replay.dat";
        // Returns false for an empty clipboard; longer text is cut to the size of the console's
        // buffer.
        console.readClipboard = [](char* out, std::size_t size) {
            std::snprintf(out, size, "%s", clipboard.c_str());
            return !clipboard.empty();
        };
    }
    // One frame with these keys down (each newly pressed unless it was down
    // the frame before).
    void Frame(std::initializer_list<uint8_t> down = {}) {
        KeyboardState& keys = peer.shell.keys;
        // The copy must come before the clearing. Otherwise the previous state would be empty, and
        // a key that stays down would look newly pressed in every frame.
        std::memcpy(keys.previous, keys.current, sizeof keys.current);
        std::memset(keys.current, 0, sizeof keys.current);
        for (uint8_t k : down)
            keys.current[k] = 0x80;
        UpdateCommandLine(console);
    }
    void Run(const char* line) {
        SetCommandLine(peer.log, line);
        ExecuteCommand(console);
    }
    // The lines logged since the last call, oldest first.
    std::vector<std::string> NewLines() {
        std::vector<std::string> lines;
        // Walks round the ring until it meets the next slot to be written. Equal indices mean
        // nothing new, so the log must gain fewer than MessageLogLines lines between two calls.
        for (; seen != peer.log.next; seen = (seen + 1) % MessageLogLines)
            lines.emplace_back(peer.log.lines[seen]);
        return lines;
    }
    uint32_t LastColour() const {
        // next is the slot to be written next, so the newest line lies one before it. Adding the
        // size less one keeps the index from going negative when next is 0.
        return peer.log.colours[(peer.log.next + MessageLogLines - 1) % MessageLogLines];
    }
    std::string Line() const { return peer.log.commandLine; }
};

TEST(ConsoleCommandLine, EnterOpensSayAndAnEmptySayLeavesTeamChatOpen) {
    ConsolePeer c(NetRoleClient, "dave");
    c.Frame({VkReturn});
    EXPECT_EQ(c.peer.log.commandOpen, 1);
    EXPECT_EQ(c.Line(), "say ");
    // Lets go of Enter, so that the next frame counts as a second press.
    c.Frame();
    c.Frame({VkReturn});
    EXPECT_EQ(c.peer.log.commandOpen, 1);
    EXPECT_EQ(c.Line(), "tsay ");
    EXPECT_EQ(c.peer.log.commandLength, 5);
    EXPECT_TRUE(c.NewLines().empty());
}

TEST(ConsoleCommandLine, TypingBackspaceAndTheLengthLimit) {
    ConsolePeer c(NetRoleClient, "dave");
    c.Frame({F11});
    ASSERT_EQ(c.peer.log.commandOpen, 1);
    c.Frame({VkShift, 0x41});
    c.Frame({0x42});
    c.Frame({0x31});
    // The 1 key has to be released first: it was down in the last frame and would otherwise count
    // as held, and no '!' would be typed.
    c.Frame();
    c.Frame({VkShift, 0x31});
    EXPECT_EQ(c.Line(), "Ab1!");
    c.Frame({VkBack});
    EXPECT_EQ(c.Line(), "Ab1");
    // A key held down types once.
    c.Frame({0x43});
    c.Frame({0x43});
    EXPECT_EQ(c.Line(), "Ab1c");
    // Four characters are there already, so 95 of the 120 presses fit and the other 25 are
    // dropped.
    for (int i = 0; i < 120; ++i) {
        c.Frame({0x44});
        c.Frame();
    }
    EXPECT_EQ(c.peer.log.commandLength, 99);
    EXPECT_EQ(c.Line().size(), 99u);
    // F11 discards the line.
    c.Frame({F11});
    EXPECT_EQ(c.peer.log.commandOpen, 0);
    EXPECT_EQ(c.peer.log.commandLength, 0);
    EXPECT_TRUE(c.NewLines().empty());
}

TEST(ConsoleCommandLine, CtrlTypesNothingButPastesClipboardText) {
    ConsolePeer c(NetRoleClient, "dave");
    c.Frame({F11});
    for (uint8_t k : {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A}) {
        c.Frame({k});
        c.Frame();
    }
    ASSERT_EQ(c.Line(), "abcdefghij");
    c.Frame({VkControl, 0x41});
    // With Ctrl held, Enter neither runs nor closes the line.
    c.Frame({VkControl, VkReturn});
    EXPECT_EQ(c.Line(), "abcdefghij");
    EXPECT_EQ(c.peer.log.commandOpen, 1);
    ConsolePeer::clipboard = "a\nb\rc\td" + std::string(300, 'x');
    c.Frame({VkControl, 0x56});
    EXPECT_EQ(c.peer.log.commandLength, 99);
    // The line feed, the carriage return and the tab each become a space. Ten typed characters and
    // the seven up to 'd' make 17, which leaves room for 82 of the 300 x up to the limit of 99.
    EXPECT_EQ(c.Line(), "abcdefghija b c d" + std::string(82, 'x'));
    ConsolePeer::clipboard.clear();
}

TEST(ConsoleCommandLine, PresetsRunOnceInAHundredFramesAndTheLastKeyWins) {
    ConsolePeer c(NetRoleServer, "");
    std::snprintf(c.console.presets.lines[0], CommandPresetChars, "say five");
    std::snprintf(c.console.presets.lines[3], CommandPresetChars, "say eight");
    c.Frame({F5, F8});
    EXPECT_EQ(c.NewLines(), std::vector<std::string>{"<server>:eight"});
    EXPECT_EQ(c.peer.log.commandOpen, 0);
    EXPECT_EQ(c.peer.log.commandLength, 0);
    c.Frame();
    // Pressed while the delay from F8 is still running, so it does nothing.
    c.Frame({F5});
    EXPECT_TRUE(c.NewLines().empty());
    for (int i = 0; i < 100; ++i)
        c.Frame();
    c.Frame({F5});
    // Exactly one line: the press made during the delay was dropped, not kept for later.
    EXPECT_EQ(c.NewLines(), std::vector<std::string>{"<server>:five"});
    // An empty preset runs nothing but still starts the delay.
    for (int i = 0; i < 101; ++i)
        c.Frame();
    // F6, whose preset was left empty.
    c.Frame({0x75});
    EXPECT_EQ(c.console.presets.delay, CommandPresetDelay);
    EXPECT_TRUE(c.NewLines().empty());
}

// One row of the command table: an empty list of lines means that the command logs nothing, and
// the colour is then not compared.
struct CommandCase {
    NetRole role;
    const char* line;
    std::vector<std::string> lines;
    uint32_t colour;
};

TEST(ConsoleCommands, EveryCommandInBothRoles) {
    const std::vector<std::string> help = {
        "<command list>",
        "version      help         auto",
        "kick <NUM>   ban <NUM>    unban",
        "view <NUM>   envid <NUM>  say <MSG>",
        "tsay <MSG>   wish red     wish blue",
        "retry        idban <NUM>  rec",
    };
    constexpr uint32_t White = ConsoleWhite, Yellow = ConsoleYellow, Magenta = ConsoleMagenta;
    const NetRole S = NetRoleServer, C = NetRoleClient;
    // "say " and 95 letters fill the 99 characters of the command line. The log line would be
    // "dave:" and 95 letters, 100 in all, so its last letter is cut.
    const std::string longMessage(95, 'm');
    const std::string longSay = "say " + longMessage;
    // A number outside 0 to 9 is a "player number error", one in range without a player is "no
    // such player". "kick" and "kick x" read as 0, a free slot here, and so give the second
    // answer. A client's "envid 1" logs nothing, because the answer has to come from the server.
    const CommandCase table[] = {
        {S, "version", {"1.8"}, White},
        {C, "version", {"1.8"}, White},
        {C, "help", help, White},
        {S, "help me", help, White},
        {S, "say hi", {"<server>:hi"}, White},
        {C, "say hi there", {"dave:hi there"}, White},
        {C, longSay.c_str(), {("dave:" + longMessage).substr(0, 99)}, White},
        {C, "tsay team", {"(dave:team)"}, White},
        {C, "tsay", {}, 0},
        {S, "tsay team", {}, 0},
        {S, "auto", {"auto off"}, White},
        {C, "auto", {}, 0},
        {S, "kick 2", {"carol kicked"}, Yellow},
        {S, "kick", {"no such player"}, Magenta},
        {S, "kick x", {"no such player"}, Magenta},
        {S, "kick 3", {"no such player"}, Magenta},
        {S, "kick 10", {"player number error"}, Magenta},
        {S, "kick -1", {"player number error"}, Magenta},
        {C, "kick 2", {}, 0},
        {S, "ban 2", {"carol banned"}, Yellow},
        {S, "ban 12", {"player number error"}, Magenta},
        {S, "ban 3", {"no such player"}, Magenta},
        {S, "unban", {"unbanned"}, Yellow},
        {C, "unban", {}, 0},
        {S, "idban 2", {"carol envid-banned"}, Yellow},
        {S, "idban 3", {"no such player"}, Magenta},
        {S, "idban 10", {"player number error"}, Magenta},
        {S, "envid 2", {"carol 0A-1B-FF"}, ConsoleLightRed},
        {S, "envid 3", {"no such player"}, Magenta},
        {S, "envid 99", {"player number error"}, Magenta},
        {C, "envid 99", {"player number error"}, Magenta},
        {C, "envid 1", {}, 0},
        {S, "view 2", {}, 0},
        {S, "view 50", {"player number error"}, Magenta},
        {S, "rec", {"record error"}, White},
        {C, "rec", {}, 0},
        {C, "wish red", {"...RED"}, White},
        {C, "wish blue", {"...BLUE"}, White},
        {S, "wish red", {}, 0},
        {C, "getdebug", {}, 0},
        {C, "bot", {"debug bot mode on"}, White},
        {S, "bot", {}, 0},
        {C, "wishred", {}, 0},
        {C, "sayhello", {}, 0},
        {C, "SAY hi", {}, 0},
        {S, "", {}, 0},
        {S, "versions", {}, 0},
    };
    for (const CommandCase& entry : table) {
        // A new peer for each row, so that a kick or ban in one cannot affect the next. The
        // server's chat lines show "<server>" and not the name given here.
        ConsolePeer c(entry.role, "dave");
        PlayerRecord& carol = c.peer.players.records[2];
        std::snprintf(carol.name, sizeof carol.name, "carol");
        carol.joined = 1;
        carol.human = 5;
        c.peer.net->clients[2].envId = EnvId{{0x0A, 0x1B, 0xFF}};
        // Moves past anything logged so far, so that the comparison sees only the command's own
        // lines.
        c.NewLines();
        c.Run(entry.line);
        EXPECT_EQ(c.NewLines(), entry.lines) << entry.line;
        if (!entry.lines.empty()) {
            EXPECT_EQ(c.LastColour(), entry.colour) << entry.line;
        }
    }
}

TEST(ConsoleCommands, ServerCommandsChangeTheirState) {
    ConsolePeer c(NetRoleServer, "");
    // This slot has a human but is not marked as joined; "view 2" below still finds human 5.
    c.peer.players.records[2].human = 5;
    for (int p : {1, 3, 4})
        c.peer.players.records[p].joined = 1;
    c.Run("kick 3");
    // The command itself only raises the flag that asks for the player to be dropped.
    EXPECT_EQ(c.peer.net->kickFlag[3], 1);
    // Set to something other than 0 first, so that the effect of "unban" can be seen.
    c.peer.net->bannedIp = 0x01020304u;
    c.Run("unban");
    EXPECT_EQ(c.peer.net->bannedIp, 0u);
    // A slot without a connection leaves the banned address alone.
    c.Run("ban 4");
    EXPECT_EQ(c.peer.net->bannedIp, 0u);
    EXPECT_EQ(c.peer.net->kickFlag[4], 1);
    c.peer.net->clients[1].envId = EnvId{{0x0A, 0x1B, 0xFF}};
    c.Run("idban 1");
    EXPECT_TRUE(IsEnvIdBanned(c.peer.net->banList, EnvId{{0x0A, 0x1B, 0xFF}}));
    EXPECT_EQ(c.peer.net->kickFlag[1], 1);
    // A free slot keeps no flag and its last occupant's id is not banned.
    c.peer.net->clients[5].envId = EnvId{{0x01, 0x02, 0x03}};
    c.peer.net->bannedIp = 0;
    for (const char* line : {"kick 5", "ban 5", "idban 5"})
        c.Run(line);
    EXPECT_EQ(c.peer.net->kickFlag[5], 0);
    EXPECT_FALSE(IsEnvIdBanned(c.peer.net->banList, EnvId{{0x01, 0x02, 0x03}}));
    // The one entry is the id banned through player 1.
    EXPECT_EQ(c.peer.net->banList.count, 1);
    EXPECT_EQ(c.NewLines().back(), "no such player");
    c.Run("view 2");
    EXPECT_EQ(c.peer.shell.view.autoView, 0);
    EXPECT_EQ(c.peer.shell.view.viewHuman, 5);
    // A number out of range does more than report an error: it turns the automatic view back on.
    c.Run("view 20");
    EXPECT_EQ(c.peer.shell.view.autoView, 1);
    // Automatic round start is on at first, so two toggles switch it off and on again.
    c.Run("auto");
    c.Run("auto");
    EXPECT_EQ(c.peer.net->autoRoundStart, 1);
    EXPECT_EQ(c.NewLines().back(), "auto on");
}

TEST(ConsoleCommands, BotTogglesAndRetryReconnectsOnlyWithoutARunningGame) {
    ConsolePeer c(NetRoleClient, "dave");
    c.Run("bot");
    c.Run("bot");
    EXPECT_EQ(c.debugBot, 0);
    EXPECT_EQ(c.NewLines().back(), "debug bot mode off");

    std::snprintf(c.peer.transport->serverAddressText, 128, "127.0.0.1");
    std::snprintf(c.peer.transport->portText, 8, "1");
    // While the network game is running, "retry" is ignored without a message; only after the
    // failed state set below does it connect.
    c.peer.net->lastNetState = NetStateRunning;
    c.Run("retry");
    EXPECT_TRUE(c.NewLines().empty());
    c.peer.net->lastNetState = NetStateFailed;
    c.peer.shell.screenState = ScreenStateMenu;
    c.Run("retry");
    EXPECT_EQ(c.NewLines(), std::vector<std::string>{"connecting..."});
    EXPECT_EQ(c.LastColour(), ConsoleOrange);
    EXPECT_EQ(c.peer.shell.screenState, ScreenStateConnecting);
    // Only leaving the idle state is checked, as the attempt may already have moved on by the time
    // it is read.
    EXPECT_NE(c.peer.transport->netState.load(), NetStateIdle);
}

// A replay plays as a client with a failed transport: "retry" would wipe the
// players mid-replay and "bot" would drive a human of the recording.
TEST(ConsoleCommands, ReplayModeRefusesRetryAndBot) {
    ConsolePeer c(NetRoleClient, "dave");
    c.peer.shell.replayMode = true;
    c.peer.shell.screenState = ScreenStatePlaying;
    // The failed state in which "retry" reconnects in the test before, so it must be replay mode
    // that holds it back here.
    c.peer.net->lastNetState = NetStateFailed;
    c.NewLines();
    c.Run("retry");
    c.Run("bot");
    EXPECT_TRUE(c.NewLines().empty());
    EXPECT_EQ(c.debugBot, 0);
    EXPECT_EQ(c.peer.shell.screenState, ScreenStatePlaying);
    EXPECT_EQ(c.peer.transport->netState.load(), NetStateIdle);
}

}  // namespace

namespace {

TEST(ConsoleCommands, MalformedFullLinesStayInsideTheLogAndTheMessages) {
    const char* const words[] = {"version", "help",  "say",   "tsay",     "auto",     "kick",
                                 "ban",     "unban", "idban", "retry",    "wish red", "wish blue",
                                 "envid",   "view",  "rec",   "getdebug", "bot"};
    // Each tail strains something else: a number far too large, bytes outside ASCII, a very
    // negative number, and percent signs, which would do harm if typed text were ever used as a
    // format string.
    const std::string tails[] = {std::string(99, '9'), std::string(99, '\xff'),
                                 "-" + std::string(98, '1'), std::string(99, '%')};
    for (NetRole role : {NetRoleServer, NetRoleClient}) {
        // One peer runs all 68 lines of its role, so the log and the effects of earlier commands
        // carry over from line to line.
        ConsolePeer c(role, "a-name-of-twenty-chr");
        for (const char* word : words)
            for (const std::string& tail : tails) {
                // Longer than the command line can hold: "say " and 99 characters make 103, so
                // SetCommandLine has to cut it.
                const std::string line = std::string(word) + " " + tail;
                c.Run(line.c_str());
                // Looks at the whole log after each command, so an overlong line is caught
                // wherever it was written.
                for (int i = 0; i < MessageLogLines; ++i)
                    EXPECT_LE(std::strlen(c.peer.log.lines[i]), 99u) << line;
                EXPECT_LE(c.peer.log.commandLength, 99);
            }
    }
}

}  // namespace

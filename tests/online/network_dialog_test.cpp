// The network dialog's opening values, what START stores, and the preset that
// fills the fields from KESTRANE_NETDIALOG.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "online/lobby_files.h"
#include "online/network_dialog.h"
#include "online/network_dialog_fields.h"
#include "online/network_dialog_layout.h"
#include "online/network_dialog_preset.h"

namespace {

// Follows the dialog's edit texts from their defaults to the stored NetworkSettings.
// InitNetworkDialogFields fills the texts, a preset string or a control command changes them, and
// PressNetworkDialogStart turns them into settings and returns the role. The first tests call
// these steps directly, RunNetworkDialog goes through them in one call driven by an environment
// variable, and the model tests use Open, Command and End in that order. Where a LobbyShared takes
// part, its threads have to end before the scratch folder is removed.
class NetworkDialogTest : public ::testing::Test {
  protected:
    ConfigData config;
    NetworkDialogFields fields;
    NetworkSettings settings;
    void SetUp() override {
        SetDefaultConfig(config);
        InitNetworkDialogFields(fields, config, 437);
    }
};

TEST_F(NetworkDialogTest, OpeningValues) {
    EXPECT_STREQ(fields.port, "1092");
    EXPECT_STREQ(fields.serverName, "vavozudodo's kstn online test1.8 server");
    EXPECT_TRUE(fields.publicServer);
    EXPECT_FALSE(fields.server);
    EXPECT_STREQ(fields.address, "");
    EXPECT_STREQ(fields.maxPlayers, "10");
    EXPECT_STREQ(fields.timeLimit, "150");
    // The last argument decides the suffix: 437 leaves the name bare, 932 adds [JP].
    InitNetworkDialogFields(fields, config, 932);
    EXPECT_STREQ(fields.serverName, "vavozudodo's kstn online test1.8 server [JP]");
}

TEST_F(NetworkDialogTest, StartKeepsTheServerFieldsWithinTheirLimits) {
    struct Case {
        const char* maxPlayers;
        const char* timeLimit;
        int players;
        int frames;
    };
    // Players are held to 2..12, and seconds become frames at 100 per 3 seconds: 150 * 100 / 3 =
    // 5000. The ceiling of 120000 frames is reached at 3600 seconds, so 9999 and 36001 both end
    // there. A leading number is enough, so 7x counts as 7, while x7 and an empty field count as 0
    // and are then raised to 2 players.
    const std::vector<Case> cases = {
        {"10", "150", 10, 5000}, {"1", "9999", 2, 120000}, {"20", "0", 12, 0},
        {"", "", 2, 0},          {"-5", "-3", 2, 0},       {"12345", "36001", 12, 120000},
        {"7x", "60s", 7, 2000},  {"x7", "+30", 2, 1000},
    };
    fields.server = true;
    fields.publicServer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxPlayers << " / " << c.timeLimit);
        std::snprintf(fields.maxPlayers, sizeof fields.maxPlayers, "%s", c.maxPlayers);
        std::snprintf(fields.timeLimit, sizeof fields.timeLimit, "%s", c.timeLimit);
        EXPECT_EQ(PressNetworkDialogStart(fields, settings), NetRoleServer);
        EXPECT_EQ(settings.maxPlayers, c.players);
        EXPECT_EQ(settings.timeLimitFrames, c.frames);
        EXPECT_EQ(settings.publicServer, 0);
    }
}

TEST_F(NetworkDialogTest, StartCutsTextsToTheirFields) {
    fields.server = true;
    std::snprintf(fields.port, sizeof fields.port, "27015");
    // The & separates address, port and name in a list.dat line, so START puts a space in its
    // place.
    std::snprintf(fields.serverName, sizeof fields.serverName, "a&b&c");
    const std::string longText(200, 'q');
    std::snprintf(fields.address, sizeof fields.address, "%s", longText.c_str());
    EXPECT_EQ(PressNetworkDialogStart(fields, settings), NetRoleServer);
    EXPECT_STREQ(settings.portText, "27015");
    EXPECT_STREQ(settings.serverName, "a b c");
    EXPECT_EQ(settings.publicServer, 1);
    EXPECT_EQ(std::string(settings.serverAddressText), longText.substr(0, 126));

    std::snprintf(fields.serverName, sizeof fields.serverName, "%s", longText.c_str());
    PressNetworkDialogStart(fields, settings);
    EXPECT_EQ(std::string(settings.serverName), longText.substr(0, 59));
}

TEST_F(NetworkDialogTest, ClientStoresOnlyAddressAndPort) {
    // Marker values that START would not store for the default texts: finding them again shows
    // that the client path left the server settings alone.
    settings.maxPlayers = 99;
    settings.timeLimitFrames = 98;
    settings.publicServer = 97;
    std::snprintf(fields.address, sizeof fields.address, "127.0.0.1");
    EXPECT_EQ(PressNetworkDialogStart(fields, settings), NetRoleClient);
    EXPECT_STREQ(settings.serverAddressText, "127.0.0.1");
    EXPECT_STREQ(settings.portText, "1092");
    EXPECT_EQ(settings.maxPlayers, 99);
    EXPECT_EQ(settings.timeLimitFrames, 98);
    EXPECT_EQ(settings.publicServer, 97);
    EXPECT_STREQ(settings.serverName, "");
}

TEST_F(NetworkDialogTest, PresetFillsTheFields) {
    // Starts as the opposite of what is expected, so the check below passes only if the preset
    // sets it.
    DialogButton button = DialogButton::Exit;
    char error[128] = "";
    // Entries are split at semicolons, with a trailing one accepted, and each at its first equals
    // sign, so name=a=b gives the name a=b.
    ASSERT_TRUE(ApplyNetworkDialogPreset(
        "role=server;address=10.0.0.1;port=1100;public=0;name=a=b;maxplayers=8;timelimit=60;",
        fields, button, error, sizeof error))
        << error;
    EXPECT_EQ(button, DialogButton::Start);
    EXPECT_TRUE(fields.server);
    EXPECT_FALSE(fields.publicServer);
    EXPECT_STREQ(fields.address, "10.0.0.1");
    EXPECT_STREQ(fields.port, "1100");
    EXPECT_STREQ(fields.serverName, "a=b");
    EXPECT_STREQ(fields.maxPlayers, "8");
    EXPECT_STREQ(fields.timeLimit, "60");

    ASSERT_TRUE(ApplyNetworkDialogPreset("role=client", fields, button, error, sizeof error));
    EXPECT_FALSE(fields.server);
    EXPECT_STREQ(fields.port, "1100");  // untouched fields keep their texts

    ASSERT_TRUE(ApplyNetworkDialogPreset("exit", fields, button, error, sizeof error));
    EXPECT_EQ(button, DialogButton::Exit);
    ASSERT_TRUE(ApplyNetworkDialogPreset("", fields, button, error, sizeof error));
    EXPECT_EQ(button, DialogButton::Start);
}

TEST_F(NetworkDialogTest, PresetRejectsWhatItDoesNotKnow) {
    DialogButton button;
    char error[128];
    // The last string opens with a valid entry: one bad entry after it is enough to refuse the
    // preset.
    for (const char* bad : {"role=spectator", "public=yes", "colour=red", "role", "port=1;x"}) {
        SCOPED_TRACE(bad);
        // Cleared each round, so a message left from the previous one cannot satisfy the check.
        error[0] = '\0';
        EXPECT_FALSE(ApplyNetworkDialogPreset(bad, fields, button, error, sizeof error));
        EXPECT_NE(error[0], '\0');
    }
    // A value longer than an edit field is cut to the field.
    const std::string longName = "name=" + std::string(1000, 'n');
    ASSERT_TRUE(ApplyNetworkDialogPreset(longName.c_str(), fields, button, error, sizeof error));
    EXPECT_EQ(std::string(fields.serverName), std::string(DialogFieldSize - 1, 'n'));
}

TEST_F(NetworkDialogTest, PortMustBeAPortNumber) {
    // Digits within range pass; a sign, a leading space or trailing letters are refused, as is
    // 65536, one past the largest 16-bit port. The second argument of DialogPortValid tells
    // whether the port is for a server.
    struct {
        const char* text;
        bool client, server;
    } table[] = {
        {"1092", true, true},    {"27015", true, true},    {"65535", true, true},
        {"1", true, true},       {"0", false, true},  // a server may ask for any free port
        {"65536", false, false}, {"270150", false, false}, {"", false, false},
        {"12a", false, false},   {"-1", false, false},     {" 80", false, false},
    };
    for (const auto& t : table) {
        EXPECT_EQ(DialogPortValid(t.text, false), t.client) << t.text;
        EXPECT_EQ(DialogPortValid(t.text, true), t.server) << t.text;
    }
}

TEST_F(NetworkDialogTest, RunsFromTheEnvironment) {
    // The dialog reads and writes list.dat and data/rwt.dat where it runs.
    char pattern[] = "/tmp/kestrane_dialog_XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The current folder belongs to the whole process, so the old one is kept and restored at the
    // end for later tests.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(mkdir("data", 0755), 0);
    LobbyShared lobby;
    setenv("KESTRANE_NETDIALOG", "exit", 1);
    EXPECT_EQ(RunNetworkDialog(config, 437, settings, lobby), NetRoleNone);
    setenv("KESTRANE_NETDIALOG", "role=server;bogus=1", 1);
    EXPECT_EQ(RunNetworkDialog(config, 437, settings, lobby), NetRoleNone);
    setenv("KESTRANE_NETDIALOG", "role=client;address=127.0.0.1;port=99999", 1);
    EXPECT_EQ(RunNetworkDialog(config, 437, settings, lobby), NetRoleNone);
    setenv("KESTRANE_NETDIALOG", "role=server;public=0", 1);
    EXPECT_EQ(RunNetworkDialog(config, 437, settings, lobby), NetRoleServer);
    // 1092 and not the 99999 of the run before: each run starts from fresh default fields, so the
    // texts of a refused run do not carry over.
    EXPECT_STREQ(settings.portText, "1092");
    EXPECT_EQ(settings.maxPlayers, 10);
    EXPECT_EQ(settings.timeLimitFrames, 5000);
    EXPECT_EQ(lobby.lobbyWait.load(), 0);  // START leaves no wait
    setenv("KESTRANE_NETDIALOG", "role=client;address=127.0.0.1", 1);
    EXPECT_EQ(RunNetworkDialog(config, 437, settings, lobby), NetRoleClient);
    EXPECT_STREQ(settings.serverAddressText, "127.0.0.1");
    unsetenv("KESTRANE_NETDIALOG");
    EndLobbyThreads(lobby);
    // The path is relative, so this has to be read before the folder changes back.
    EXPECT_EQ(LoadLobbyWait(LobbyWaitFile), 0);  // saved by the last START
    ASSERT_EQ(chdir(previous), 0);
    std::system(("rm -rf " + dir).c_str());
}

// Drives a NetworkDialog by commands, on files named by full path, so the current folder stays as
// it is. SetUp calls the base version itself, because overriding it would otherwise leave config
// and fields unfilled.
class NetworkDialogModel : public NetworkDialogTest {
  protected:
    void SetUp() override {
        NetworkDialogTest::SetUp();
        char pattern[] = "/tmp/kestrane_dialog_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        listFile = dir + "/list.dat";
        waitFile = dir + "/rwt.dat";
    }
    void TearDown() override {
        // Threads first: a std::thread that is still joinable when lobby is destroyed would end
        // the program.
        EndLobbyThreads(lobby);
        std::system(("rm -rf " + dir).c_str());
    }
    std::string dir, listFile, waitFile;
    LobbyShared lobby;
};

TEST_F(NetworkDialogModel, ListedServerFillsAddressAndPortAndStartChecksThePort) {
    // One server a line, as address&port&name; the dialog's rows show the name.
    std::ofstream(listFile) << "10.0.0.2&27015&first\n127.0.0.1&1092&second\n";
    SaveLobbyWait(waitFile.c_str(), 0);
    NetworkDialog dialog(lobby, settings);
    OpenNetworkDialog(dialog, config, 437, waitFile.c_str(), listFile.c_str());
    EXPECT_TRUE(dialog.listButtonEnabled);  // no wait saved
    ASSERT_EQ(dialog.rowCount, 2);
    EXPECT_STREQ(dialog.rows[1], "second");
    NetworkDialogCommand(dialog, ControlServerList, 0);
    EXPECT_STREQ(dialog.fields.address, "10.0.0.2");
    EXPECT_STREQ(dialog.fields.port, "27015");  // all five digits
    // A row past the shared count (a refill has emptied it) changes nothing.
    ClearLobbyList(lobby);
    NetworkDialogCommand(dialog, ControlServerList, 1);
    EXPECT_STREQ(dialog.fields.address, "10.0.0.2");

    // A refused port leaves the dialog open with a message, and START can be pressed again after a
    // correction.
    std::snprintf(dialog.fields.port, sizeof dialog.fields.port, "12ab");
    NetworkDialogCommand(dialog, ControlStart);
    EXPECT_TRUE(dialog.running);
    EXPECT_STREQ(dialog.status, PortRefusedText);
    std::snprintf(dialog.fields.port, sizeof dialog.fields.port, "27015");
    dialog.fields.server = true;
    NetworkDialogCommand(dialog, ControlStart);
    EXPECT_FALSE(dialog.running);
    EXPECT_EQ(dialog.role, NetRoleServer);
    EXPECT_EQ(lobby.publicServer.load(), 1);
    EXPECT_STREQ(lobby.portText, "27015");
    // START for a public server begins registering on a thread of its own, which LobbyUnregister
    // joins below.
    EXPECT_TRUE(lobby.registerThread.joinable());
    EndNetworkDialog(dialog, waitFile.c_str());
    EXPECT_EQ(LoadLobbyWait(waitFile.c_str()), 0);
    LobbyUnregister(lobby);  // no lobby host: bounded, and the thread is joined
    EXPECT_FALSE(lobby.registerThread.joinable());
}

TEST_F(NetworkDialogModel, SavedWaitDisablesTheListButtonAndExitKeepsWhatIsLeft) {
    // A saved wait outlives the dialog: opening loads it and keeps the list button off, and
    // EndNetworkDialog writes back what remains, so closing and reopening does not shorten it.
    SaveLobbyWait(waitFile.c_str(), 3600);
    NetworkDialog dialog(lobby, settings);
    OpenNetworkDialog(dialog, config, 437, waitFile.c_str(), listFile.c_str());
    EXPECT_FALSE(dialog.listButtonEnabled);
    EXPECT_EQ(dialog.rowCount, 0);
    NetworkDialogCommand(dialog, ControlGetServerList);  // disabled: nothing starts
    NetworkDialogCommand(dialog, ControlExit);
    EXPECT_FALSE(dialog.running);
    EXPECT_EQ(dialog.role, NetRoleNone);
    EndNetworkDialog(dialog, waitFile.c_str());
    // The cooldown had at most lowered it by a step or two.
    EXPECT_GT(LoadLobbyWait(waitFile.c_str()), 3590);
}

}  // namespace

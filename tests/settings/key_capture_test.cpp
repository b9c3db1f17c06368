// The key capture: armed until every key is up, the highest table index of
// the keys down is bound, then idle once the key is released again.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "settings/settings_dialog.h"

namespace {

// Plays scripted keyboard states into the key capture and checks its state, its slot and the
// caption after each poll. A binding button's command arms the capture; each RunCaptureStep call
// then receives one KeyImage, an array with 0x80 at the codes of the keys that are down. The
// capture goes from armed to listening once no table key is down, to committed when one is
// pressed, and ends when that is let go. The end shows in captureSlot turning to CaptureIdle,
// while captureState stays at CaptureCommitted.
struct KeyImage {
    uint8_t bytes[VirtualKeyCount] = {};
    KeyImage(std::initializer_list<int> down) {
        for (int vk : down)
            bytes[vk] = 0x80;
    }
};

// One step of the script: the keys down while the loop polls, and what the
// dialog shows afterwards.
struct Step {
    const char* what;
    // The list does not own its keys, so a Step is meant for use within the Run call that spells
    // it out.
    std::initializer_list<int> down;
    int state;
    // The slot being captured, or CaptureIdle once the step has ended the capture.
    int slot;
    // The text of the slot given to Run, which is still checked after captureSlot has gone idle.
    const char* caption;
};

class KeyCaptureTest : public ::testing::Test {
  protected:
    SettingsDialog dialog;
    // The captions are made from the record, so the defaults have to be in it before the dialog
    // shows them. No file is involved.
    void SetUp() override {
        SetDefaultConfig(dialog.config);
        ShowConfigInDialog(dialog);
    }
    // Polls once per step, in order, on the same dialog, so each step starts from the state the
    // previous one left. The trace names the step that failed.
    void Run(int slot, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            KeyImage image(step.down);
            RunCaptureStep(dialog, image.bytes);
            EXPECT_EQ(dialog.captureState, step.state);
            EXPECT_EQ(dialog.captureSlot, step.slot);
            EXPECT_STREQ(dialog.bindingText[slot], step.caption);
        }
    }
};

// The click on the binding button is itself a key that can be bound. Without the wait for its
// release, every capture would end at once with MOUSE L.
TEST_F(KeyCaptureTest, HeldClickIsReleasedFirstThenAKeyIsBound) {
    SettingsCommand(dialog, BindingControlTable[KeyForward]);
    EXPECT_EQ(dialog.captureState, CaptureArmed);
    Run(KeyForward, {
                        {"click still held", {VkLButton}, CaptureArmed, KeyForward, "PUSH KEY"},
                        {"all up", {}, CaptureListening, KeyForward, "PUSH KEY"},
                        {"nothing yet", {}, CaptureListening, KeyForward, "PUSH KEY"},
                        {"Q down", {'Q'}, CaptureCommitted, KeyForward, "Q"},
                        {"Q held", {'Q'}, CaptureCommitted, KeyForward, "Q"},
                        {"Q up", {}, CaptureCommitted, CaptureIdle, "Q"},
                    });
    // Letters lie in the table in alphabetical order from A at 32, so Q, 16 letters on, is 48.
    EXPECT_EQ(dialog.config.keys[KeyForward], 48);
}

// Once everything has been up, the left button counts like any other key, so a second click binds
// it.
TEST_F(KeyCaptureTest, SecondClickBindsTheLeftMouseButton) {
    SettingsCommand(dialog, BindingControlTable[KeyJump]);
    Run(KeyJump, {
                     {"up", {}, CaptureListening, KeyJump, "PUSH KEY"},
                     {"click", {VkLButton}, CaptureCommitted, KeyJump, "MOUSE L"},
                     {"release", {}, CaptureCommitted, CaptureIdle, "MOUSE L"},
                 });
    EXPECT_EQ(dialog.config.keys[KeyJump], 18);
}

// When several keys go down in the same poll, the order they are listed in does not matter, only
// their table index. In the last row F1, Alt and Escape are not in the table, which leaves '5'
// with 27.
TEST_F(KeyCaptureTest, HighestIndexOfTheKeysDownWins) {
    struct Case {
        std::initializer_list<int> down;
        int index;
    } cases[] = {
        {{VkUp, 'A', 'W'}, 54},      // 0, 32, 54
        {{'A', VkDecimal}, 74},      // keypad '.' is the last row
        {{VkShift, VkLButton}, 20},  // 20 beats 18
        {{0xDC, 0xE2}, 66},          // the two backslash keys
        {{VkF1, VkMenu, VkEscape, '5'}, 27},
    };
    for (const Case& c : cases) {
        // The same slot is bound again for each row, which works only if the row before has ended
        // its capture.
        SettingsCommand(dialog, BindingControlTable[KeyReload]);
        KeyImage none({}), image(c.down);
        RunCaptureStep(dialog, none.bytes);
        RunCaptureStep(dialog, image.bytes);
        EXPECT_EQ(dialog.config.keys[KeyReload], c.index);
        RunCaptureStep(dialog, none.bytes);
        // Stops here if the capture is still running, because the next row's click would then be
        // ignored and its result would mean nothing.
        ASSERT_EQ(dialog.captureSlot, CaptureIdle);
    }
}

// Keys without a table row count as up at each stage: they neither hold the capture armed, nor get
// bound, nor delay its end while they stay down.
TEST_F(KeyCaptureTest, KeysOutsideTheTableAreIgnored) {
    SettingsCommand(dialog, BindingControlTable[KeyZoom]);
    Run(KeyZoom, {
                     // A held function key does not keep the capture armed.
                     {"F1 held", {VkF1}, CaptureListening, KeyZoom, "PUSH KEY"},
                     {"Alt, Esc, middle button",
                      {VkMenu, VkEscape, VkMButton, VkF12},
                      CaptureListening,
                      KeyZoom,
                      "PUSH KEY"},
                     {"Insert, Home", {VkInsert, VkHome}, CaptureListening, KeyZoom, "PUSH KEY"},
                     {"Ctrl", {VkControl, VkF1}, CaptureCommitted, KeyZoom, "CTRL"},
                     {"only F1 left", {VkF1}, CaptureCommitted, CaptureIdle, "CTRL"},
                 });
}

// One capture runs at a time. The second binding button changes neither the slot nor its own
// caption, while the sensitivity arrow still takes the value from 25 to 26.
TEST_F(KeyCaptureTest, OtherBindingButtonsWaitWhileOtherControlsWork) {
    SettingsCommand(dialog, BindingControlTable[KeyTurnLeft]);
    SettingsCommand(dialog, BindingControlTable[KeyTurnRight]);
    SettingsCommand(dialog, ControlSensitivityUp);
    EXPECT_EQ(dialog.captureSlot, KeyTurnLeft);
    EXPECT_STREQ(dialog.bindingText[KeyTurnRight], "RIGHT");
    EXPECT_EQ(dialog.config.mouseSensitivity, 26);

    KeyImage none({}), key({'K'});
    RunCaptureStep(dialog, none.bytes);
    RunCaptureStep(dialog, key.bytes);
    // Still held: the capture is not over, so a click starts nothing yet.
    SettingsCommand(dialog, BindingControlTable[KeyTurnRight]);
    EXPECT_EQ(dialog.captureSlot, KeyTurnLeft);
    RunCaptureStep(dialog, none.bytes);
    SettingsCommand(dialog, BindingControlTable[KeyTurnRight]);
    EXPECT_EQ(dialog.captureSlot, KeyTurnRight);
    EXPECT_STREQ(dialog.bindingText[KeyTurnRight], "PUSH KEY");
    EXPECT_EQ(dialog.config.keys[KeyTurnLeft], 42);
    // The new capture has changed only the caption so far; the slot keeps its old index, 3 for
    // RIGHT, until a key is pressed.
    EXPECT_EQ(dialog.config.keys[KeyTurnRight], 3);
}

// No binding button has been pressed, so captureSlot is idle. The image holds two keys that a
// running capture would bind, and the step must leave the record alone whatever captureState says.
TEST_F(KeyCaptureTest, NothingIsStoredWhileNoCaptureRuns) {
    ConfigData before = dialog.config;
    KeyImage keys({'Q', VkLButton});
    dialog.captureState = 5;  // a stale index must not reach any slot
    RunCaptureStep(dialog, keys.bytes);
    EXPECT_EQ(std::memcmp(dialog.config.keys, before.keys, KeyBindingCount), 0);
    EXPECT_EQ(dialog.captureSlot, CaptureIdle);
    EXPECT_EQ(dialog.captureState, 5);  // neither stored nor consumed
}

}  // namespace

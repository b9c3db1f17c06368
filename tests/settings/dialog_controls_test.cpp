// What the dialog's controls do to the record and to config.dat: the arrows
// and their limits, the radio pair and switches on Save, the name, Defaults,
// stored values outside the tables, and load-save round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/settings_dialog.h"
#include "settings_test_folder.h"

namespace {

// Runs the dialog's commands and checks what they leave in the record, the captions and the bytes
// of a config.dat in the test's own folder. A file test puts a file in place if it needs one,
// calls Open, gives commands through SettingsCommand and reads the result with Saved. Open sets
// the path first, since OpenSettingsDialog is handed nothing but the dialog to find the file by.
// The tests rely on these file offsets: a slot's key index at the slot's own number, sensitivity
// at 18, full screen 19, sound 20, brightness 22, frame skip 24, crosshair 25 and the name from
// 26.
class DialogTest : public SettingsFolderTest {
  protected:
    SettingsDialog dialog;
    void Open() {
        dialog.configPath = configPath.c_str();
        OpenSettingsDialog(dialog);
    }
    // Gives an empty vector when config.dat does not exist, which is how a test sees that nothing
    // has been written.
    std::vector<uint8_t> Saved() const { return ReadFileBytes(configPath); }
};

// Turns a record into the bytes Save would write, so that one comparison covers the keys, the
// settings and the name together.
std::vector<uint8_t> Encoded(const ConfigData& config) {
    std::vector<uint8_t> bytes(ConfigFileSize);
    EncodeConfig(config, bytes.data());
    return bytes;
}

// Sensitivity keeps to 10..50 and brightness to 0..10. Forty presses up from 25 would reach 65 but
// stop at 50. A value already outside goes to the nearest limit whichever arrow is pressed: 200
// becomes 50 even on Up, and 0 becomes 10 even on Down.
TEST(DialogArrows, StepWithinTheirLimits) {
    struct Case {
        int button;
        uint8_t start;
        int presses;
        uint8_t expected;
    } cases[] = {
        {ControlSensitivityUp, 25, 1, 26},
        {ControlSensitivityDown, 25, 1, 24},
        {ControlSensitivityUp, 25, 40, 50},
        {ControlSensitivityDown, 25, 40, 10},
        {ControlBrightnessUp, 4, 1, 5},
        {ControlBrightnessDown, 4, 1, 3},
        {ControlBrightnessUp, 4, 20, 10},
        {ControlBrightnessDown, 4, 20, 0},
        // Values read from a file outside the range step into it, never wrap.
        {ControlSensitivityDown, 0, 1, 10},
        {ControlSensitivityUp, 0, 1, 10},
        {ControlSensitivityUp, 200, 1, 50},
        {ControlSensitivityDown, 200, 1, 50},
        {ControlSensitivityDown, 255, 1, 50},
        {ControlBrightnessDown, 255, 1, 10},
        {ControlBrightnessUp, 11, 1, 10},
    };
    // A new dialog for each row keeps one row's presses out of the next. No file is opened, as the
    // arrows work on the record alone.
    for (const Case& c : cases) {
        SettingsDialog dialog;
        bool sensitivity = c.button == ControlSensitivityUp || c.button == ControlSensitivityDown;
        // A reference into the record, so the start value is planted and the result read without
        // going through the dialog's own functions.
        uint8_t& field = sensitivity ? dialog.config.mouseSensitivity : dialog.config.brightness;
        int shown = sensitivity ? ControlSensitivityValue : ControlBrightnessValue;
        field = c.start;
        EXPECT_EQ(SettingsNumberValue(dialog, shown), c.start);  // shown as it is
        for (int i = 0; i < c.presses; ++i)
            SettingsCommand(dialog, c.button);
        // The start is cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(field, c.expected) << "button " << c.button << " from " << int(c.start);
        EXPECT_EQ(SettingsNumberValue(dialog, shown), c.expected);
    }
}

// The test's folder starts out empty, so Open finds no file and has to fill both the record and
// the controls from the defaults.
TEST_F(DialogTest, MissingFileShowsTheDefaults) {
    Open();
    ConfigData defaults;
    SetDefaultConfig(defaults);
    EXPECT_EQ(Encoded(dialog.config), Encoded(defaults));
    EXPECT_STREQ(dialog.bindingText[KeyFire], "MOUSE L");
    EXPECT_STREQ(dialog.bindingText[KeyZoom], "SHIFT");
    EXPECT_TRUE(dialog.fullScreenChecked);
    EXPECT_FALSE(dialog.windowedChecked);
    EXPECT_TRUE(SettingsControlChecked(dialog, ControlSound));
    EXPECT_TRUE(SettingsControlChecked(dialog, ControlBlood));
    EXPECT_FALSE(SettingsControlChecked(dialog, ControlFrameSkip));
    EXPECT_STREQ(dialog.nameText, "vavozudodo");
    EXPECT_TRUE(Saved().empty());  // nothing is written before Save
}

// Open followed by Save must be lossless: a field decoded wrongly, or a control that does not
// reflect its stored value, would change the bytes on the way back.
TEST_F(DialogTest, FixtureShowsAndSavesBackUnchanged) {
    UseFixture("custom_config.dat");
    const std::vector<uint8_t> original = Saved();
    Open();
    EXPECT_STREQ(dialog.bindingText[0], "NUM1");
    EXPECT_STREQ(dialog.bindingText[4], "/");
    EXPECT_STREQ(dialog.bindingText[12], "NUM.");
    EXPECT_STREQ(dialog.bindingText[13], "MOUSE R");
    EXPECT_EQ(SettingsNumberValue(dialog, ControlSensitivityValue), 37);
    EXPECT_EQ(SettingsNumberValue(dialog, ControlBrightnessValue), 9);
    EXPECT_FALSE(dialog.fullScreenChecked);
    EXPECT_TRUE(dialog.windowedChecked);
    EXPECT_FALSE(SettingsControlChecked(dialog, ControlSound));
    EXPECT_TRUE(SettingsControlChecked(dialog, ControlInvertMouse));
    EXPECT_TRUE(SettingsControlChecked(dialog, ControlFrameSkip));
    EXPECT_STREQ(dialog.nameText, "player one");

    SettingsCommand(dialog, ControlSave);
    EXPECT_FALSE(dialog.running);
    EXPECT_EQ(Saved(), original);
}

TEST_F(DialogTest, OlderFileIsSavedInTheCurrentLayout) {
    UseFixture("old_config.dat");
    std::vector<uint8_t> expected = Saved();
    // Stops the test if the fixture has another size, as the insertion below counts on at least 24
    // bytes being there.
    ASSERT_EQ(expected.size(), ConfigOldFileSize);
    // The older layout lacks these two bytes, so its name starts at 24 and moves to 26 when the
    // file is saved again.
    expected.insert(expected.begin() + 24, {0, 0});  // frame skip and crosshair off
    Open();
    EXPECT_STREQ(dialog.nameText, "old timer");
    SettingsCommand(dialog, ControlSave);
    EXPECT_EQ(Saved(), expected);
}

// The commands flip whatever the fixture holds: sound goes from off to on, invert mouse and frame
// skip from on to off. Brightness starts at 9, so one press brings it to its limit of 10.
TEST_F(DialogTest, SaveTakesTheControls) {
    UseFixture("custom_config.dat");
    Open();
    SettingsCommand(dialog, ControlFullScreen);
    EXPECT_TRUE(dialog.fullScreenChecked);
    EXPECT_FALSE(dialog.windowedChecked);
    for (int id :
         {ControlSound, ControlBlood, ControlInvertMouse, ControlFrameSkip, ControlCrosshair})
        SettingsCommand(dialog, id);
    SettingsCommand(dialog, ControlBrightnessUp);
    SetNameText(dialog, "someone else");
    // The switches and the name wait for Save; the arrows act at once.
    EXPECT_EQ(dialog.config.sound, 0);
    EXPECT_EQ(dialog.config.brightness, 10);

    SettingsCommand(dialog, ControlSave);
    std::vector<uint8_t> saved = Saved();
    ASSERT_EQ(saved.size(), ConfigFileSize);
    // The eight setting bytes at 18 to 25, between the key indexes and the name. The untouched
    // sensitivity of 37 comes first and the raised brightness of 10 is the fifth.
    const std::vector<uint8_t> settings(saved.begin() + 18, saved.begin() + 26);
    EXPECT_EQ(settings, (std::vector<uint8_t>{37, 1, 1, 0, 10, 0, 0, 1}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + 26)), "someone else");
    // The last byte of the name field is zero, so the stored name is terminated within the file.
    EXPECT_EQ(saved.back(), 0);
}

// A nonzero byte counts as on when it is loaded, and Save writes the state of the control rather
// than the old byte: 7, 0x80 and 2 all come back as 1, while the zero at 21 stays 0.
TEST_F(DialogTest, SwitchesAreSavedAsZeroOrOne) {
    std::vector<uint8_t> bytes(ConfigFileSize, 0);
    bytes[19] = 7;     // full screen
    bytes[20] = 0x80;  // sound
    bytes[25] = 2;     // crosshair
    WriteFileBytes(configPath, bytes);
    Open();
    SettingsCommand(dialog, ControlSave);
    std::vector<uint8_t> saved = Saved();
    EXPECT_EQ(saved[19], 1);
    EXPECT_EQ(saved[20], 1);
    EXPECT_EQ(saved[21], 0);
    EXPECT_EQ(saved[25], 1);
}

// A click on one button of the pair clears the other, so the rows with both or neither checked are
// set up by hand. In the first three rows the stored value is the opposite of the expected one, so
// a Save that wrote nothing new would show; the 5 of the last row would show any rewriting to 0 or
// 1.
TEST_F(DialogTest, RadioPairOnSave) {
    struct Case {
        bool fullScreen, windowed;
        uint8_t stored, expected;
    } cases[] = {
        {true, false, 0, 1},
        {false, true, 1, 0},
        {true, true, 1, 0},    // the window button takes precedence
        {false, false, 5, 5},  // neither: left as it was
    };
    for (const Case& c : cases) {
        SettingsDialog d;
        d.configPath = configPath.c_str();
        SetDefaultConfig(d.config);
        // Comes before the assignments below, because it sets the radio buttons from the record
        // and would overwrite them.
        ShowConfigInDialog(d);
        d.config.fullScreen = c.stored;
        d.fullScreenChecked = c.fullScreen;
        d.windowedChecked = c.windowed;
        SettingsCommand(d, ControlSave);
        EXPECT_EQ(Saved()[19], c.expected);
    }
}

// Defaults changes the record and the controls in memory only. The sensitivity is raised first so
// that an edited value has to give way as well as the loaded ones.
TEST_F(DialogTest, DefaultsThenQuitLeavesTheFile) {
    UseFixture("custom_config.dat");
    const std::vector<uint8_t> original = Saved();
    Open();
    SettingsCommand(dialog, ControlSensitivityUp);
    SettingsCommand(dialog, ControlDefaults);
    ConfigData defaults;
    SetDefaultConfig(defaults);
    EXPECT_EQ(Encoded(dialog.config), Encoded(defaults));
    EXPECT_STREQ(dialog.bindingText[KeyForward], "W");
    EXPECT_TRUE(dialog.fullScreenChecked);
    EXPECT_FALSE(dialog.windowedChecked);
    EXPECT_TRUE(SettingsControlChecked(dialog, ControlSound));
    EXPECT_FALSE(SettingsControlChecked(dialog, ControlInvertMouse));
    EXPECT_STREQ(dialog.nameText, "vavozudodo");
    EXPECT_TRUE(dialog.running);

    SettingsCommand(dialog, ControlQuit);
    EXPECT_FALSE(dialog.running);
    EXPECT_EQ(Saved(), original);

    // Closing also works on a dialog that was never opened and has no path set.
    SettingsDialog closed;
    CloseSettingsDialog(closed);
    EXPECT_FALSE(closed.running);
}

// The fixture differs from the defaults in its keys, switches and name, so a part that Defaults
// left alone would show up in the saved bytes.
TEST_F(DialogTest, DefaultsThenSaveWritesTheDefaultRecord) {
    UseFixture("custom_config.dat");
    Open();
    SettingsCommand(dialog, ControlDefaults);
    SettingsCommand(dialog, ControlSave);
    ConfigData defaults;
    SetDefaultConfig(defaults);
    EXPECT_EQ(Saved(), Encoded(defaults));
}

TEST_F(DialogTest, MalformedKeyIndexShowsNoneAndIsKept) {
    std::vector<uint8_t> bytes =
        ReadFileBytes(std::string(KESTRANE_TEST_DIR) + "/custom_config.dat");
    // The key table ends at index 74, so 75 is the first value past it and 255 the largest a byte
    // can hold. Both must show as NONE without a read beyond the table.
    bytes[KeyTurnRight] = 75;
    bytes[KeyBack] = 255;
    WriteFileBytes(configPath, bytes);
    Open();
    EXPECT_STREQ(dialog.bindingText[KeyTurnRight], "NONE");
    EXPECT_STREQ(dialog.bindingText[KeyBack], "NONE");
    EXPECT_STREQ(dialog.bindingText[KeyLookUp], "NUM1");

    SettingsCommand(dialog, ControlSave);
    // The bad indexes are written back as they were: showing NONE does not replace the stored
    // byte.
    EXPECT_EQ(Saved(), bytes);

    // Bound again, the slot holds a table index.
    SettingsDialog again;
    again.configPath = configPath.c_str();
    OpenSettingsDialog(again);
    SettingsCommand(again, BindingControlTable[KeyBack]);
    // The empty image takes the capture from armed to listening, and only then can the space bar
    // be bound. The index is stored on that second step, so no release is needed before Save.
    uint8_t none[VirtualKeyCount] = {}, space[VirtualKeyCount] = {};
    space[VkSpace] = 0x80;
    RunCaptureStep(again, none);
    RunCaptureStep(again, space);
    EXPECT_STREQ(again.bindingText[KeyBack], "SPACE");
    SettingsCommand(again, ControlSave);
    // 17 is the table index of SPACE. The other slot still holds its 75, since binding one key
    // leaves the rest of the record alone.
    bytes[KeyBack] = 17;
    EXPECT_EQ(Saved(), bytes);
}

// At most 20 bytes of a name are kept, and a character that would cross that limit is dropped
// whole rather than split.
TEST_F(DialogTest, LongNameIsSavedCutToWholeCharacters) {
    Open();
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"가나다라마바사아", "가나다라마바"},            // 3 bytes each: 18 of 20
        {"abcdefghijklmnopqr가", "abcdefghijklmnopqr"},  // the 3 bytes do not fit in 2
        {"", ""},
    };
    // The rows share one dialog, so Save must keep working after an earlier Save has ended the
    // dialog, and each name has to replace a previous one completely.
    for (const Case& c : cases) {
        SetNameText(dialog, c.typed);
        SettingsCommand(dialog, ControlSave);
        std::vector<uint8_t> saved = Saved();
        ASSERT_EQ(saved.size(), ConfigFileSize);
        const std::vector<uint8_t> name(saved.begin() + 26, saved.end());
        // The rest of the field is expected to be zero, so the remains of a longer name saved by
        // an earlier row would fail the comparison.
        std::vector<uint8_t> expected(ConfigNameSize, 0);
        std::memcpy(expected.data(), c.saved, std::strlen(c.saved));
        EXPECT_EQ(name, expected) << c.typed;
    }
}

}  // namespace

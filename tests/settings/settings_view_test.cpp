// The drawn dialog driven through ImGui without a window: clicks at the
// controls' pixel positions reach their commands, the name box keeps its
// byte limit while typed in, and the template and font ranges are complete.
#include "settings/settings_view.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <string>

#include "settings/settings_layout.h"
#include "settings_test_folder.h"

namespace {

// Runs the dialog through ImGui frames with no window or renderer behind them. Click finds a
// control in the layout table, turns its dialog units into pixels and plays the mouse over three
// frames; Type feeds text to the active box. The results are read from the dialog, from the view's
// edit text and from config.dat. Two further tests check the layout table and the font ranges
// without an ImGui context.
const DialogControl& Control(int id) {
    for (const DialogControl& c : SettingsDialogControls)
        if (c.id == id) return c;
    // An unknown id fails the test, but a reference still has to be returned, so the first control
    // stands in.
    ADD_FAILURE() << "no control " << id;
    return SettingsDialogControls[0];
}

class ViewTest : public SettingsFolderTest {
  protected:
    SettingsDialog dialog;
    // Lives as long as the dialog does, since it keeps the text being edited from one frame to the
    // next.
    SettingsView view;

    // The base class comes first because it makes the path the dialog opens. The ImGui context has
    // to exist before its settings are touched, and the fonts must be built before the first
    // frame.
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from writing its imgui.ini into the working directory.
        io.IniFilename = nullptr;
        // The display is exactly as large as the dialog, so the pixel positions of the controls
        // can be used as mouse positions.
        io.DisplaySize = ImVec2(static_cast<float>(DialogUnitsToPixels(SettingsDialogWidth)),
                                static_cast<float>(DialogUnitsToPixels(SettingsDialogHeight)));
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Called for its side effect of building the font atlas, which ImGui requires before
        // NewFrame; the pixels are not used.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        SetUpDialogStyle();
        dialog.configPath = configPath.c_str();
        OpenSettingsDialog(dialog);
        // ImGui finds the window under the mouse among those of earlier frames, so one frame is
        // drawn before the first click.
        Frame();
    }
    void TearDown() override {
        ImGui::DestroyContext();
        SettingsFolderTest::TearDown();
    }

    void Frame() {
        // ImGui requires a positive time step, and no platform layer is here to supply one.
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        DrawSettingsDialog(dialog, view);
        ImGui::Render();
    }
    // Where a person clicks: the middle of a button or box, the mark of a
    // radio button or check box.
    void Click(int id) {
        const DialogControl& c = Control(id);
        float x = static_cast<float>(DialogUnitsToPixels(c.x));
        float y = static_cast<float>(DialogUnitsToPixels(c.y)) + DialogUnitsToPixels(c.height) / 2;
        bool toggle = c.kind == ControlKind::Radio || c.kind == ControlKind::Check;
        // Six pixels from the left edge falls on the mark of a radio button or check box; other
        // controls are hit in the middle.
        x += toggle ? 6.0f : DialogUnitsToPixels(c.width) / 2;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        // Moving, pressing and releasing each get a frame of their own, because ImGui's buttons
        // act on a release that follows a press over the same item.
        Frame();
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frame();
    }
    // The whole string arrives in one frame and so counts as one edit. It reaches the name box
    // only if a click has made that active.
    void Type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        Frame();
    }
};

TEST_F(ViewTest, ClicksReachTheirControls) {
    Click(BindingControlTable[KeyDropWeapon]);
    EXPECT_EQ(dialog.captureSlot, KeyDropWeapon);
    EXPECT_STREQ(dialog.bindingText[KeyDropWeapon], "PUSH KEY");

    Click(ControlSensitivityUp);
    Click(ControlSensitivityUp);
    Click(ControlSensitivityDown);
    Click(ControlBrightnessDown);
    // From the default of 25, two presses up and one down give 26; brightness goes from 4 to 3.
    EXPECT_EQ(dialog.config.mouseSensitivity, 26);
    EXPECT_EQ(dialog.config.brightness, 3);

    Click(ControlWindowed);
    EXPECT_TRUE(dialog.windowedChecked);
    EXPECT_FALSE(dialog.fullScreenChecked);
    for (int id : SwitchControlTable)
        Click(id);
    // By default only sound and blood are on. After one click each, every switch must be the
    // opposite of its default.
    for (int id : SwitchControlTable)
        EXPECT_NE(SettingsControlChecked(dialog, id), id == ControlSound || id == ControlBlood)
            << id;

    Click(ControlDefaults);
    EXPECT_EQ(dialog.config.mouseSensitivity, 25);
    EXPECT_TRUE(dialog.fullScreenChecked);
    EXPECT_TRUE(ReadFileBytes(configPath).empty());

    Click(ControlBrightnessUp);
    Click(ControlSave);
    EXPECT_FALSE(dialog.running);
    std::vector<uint8_t> saved = ReadFileBytes(configPath);
    ASSERT_EQ(saved.size(), ConfigFileSize);
    // Defaults brought brightness back to 4 and one press made it 5, stored at offset 22.
    EXPECT_EQ(saved[22], 5);
}

// The changed sensitivity must not reach the disk: after Quit there is still no config.dat.
TEST_F(ViewTest, QuitEndsWithoutSaving) {
    Click(ControlSensitivityUp);
    Click(ControlQuit);
    EXPECT_FALSE(dialog.running);
    EXPECT_TRUE(ReadFileBytes(configPath).empty());
}

TEST_F(ViewTest, NameBoxRefusesWhatDoesNotFit) {
    Click(ControlName);
    // Without an active box the typed text would go nowhere and the checks below would fail for
    // the wrong reason.
    ASSERT_TRUE(ImGui::IsAnyItemActive());
    Type("abcdefg");
    // The 10 bytes of the default name and these 7 make 17, which leaves 3 of the 20 free.
    EXPECT_STREQ(dialog.nameText, "vavozudodoabcdefg");
    Type("가나");  // 3 bytes fit, the next 3 do not
    EXPECT_STREQ(dialog.nameText, "vavozudodoabcdefg가");
    Type("x");
    EXPECT_STREQ(dialog.nameText, "vavozudodoabcdefg가");
    // The edit text is cut along with the name, so the box does not show characters that were
    // refused.
    EXPECT_STREQ(view.editText, dialog.nameText);
}

TEST_F(ViewTest, DefaultsReplaceTheTextBeingTyped) {
    Click(ControlName);
    Type("xyz");
    // Given directly, because a click on the Defaults button would take the focus from the name
    // box and end the edit beforehand.
    SettingsCommand(dialog, ControlDefaults);
    Frame();
    Type("q");  // the old edit is gone and takes nothing
    EXPECT_STREQ(dialog.nameText, "vavozudodo");
    EXPECT_STREQ(view.editText, "vavozudodo");
}

// Each of the four bytes is shown as a replacement character, but showing and even activating the
// box leaves the name itself alone. The first real edit takes over the shown text: four times 3
// bytes and the new letter make 13, within the limit of 20.
TEST_F(ViewTest, MalformedNameBytesStayUntilEdited) {
    std::strcpy(dialog.config.name, "\xB0\xA1\xB3\xAA");
    ShowConfigInDialog(dialog);
    Frame();
    EXPECT_STREQ(view.editText, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    Click(ControlName);
    Frame();
    EXPECT_STREQ(dialog.nameText, "\xB0\xA1\xB3\xAA");
    Type("a");
    EXPECT_STREQ(dialog.nameText,
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                 "a");
}

TEST(SettingsLayout, ControlsLieInsideTheDialogWithoutOverlapping) {
    int bindings = 0;
    for (const DialogControl& a : SettingsDialogControls) {
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, SettingsDialogWidth) << a.text;
        EXPECT_LE(a.y + a.height, SettingsDialogHeight) << a.text;
        for (const DialogControl& b : SettingsDialogControls) {
            if (&a == &b) continue;
            // Two rectangles are apart if one ends where the other begins or before it, in either
            // direction; touching edges are allowed.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.text << " / " << b.text;
        }
        if (int slot = BindingSlotOfControl(a.id); slot >= 0) {
            ++bindings;
            // Binding buttons stand in slot order, 15 units apart from 5 down, so slot 2 is at 35.
            EXPECT_EQ(a.y, 5 + 15 * slot);
        }
    }
    EXPECT_EQ(bindings, KeyBindingCount);
    EXPECT_EQ(BindingSlotOfControl(1000), -1);
    EXPECT_EQ(BindingSlotOfControl(1019), -1);
}

TEST(SettingsLayout, FontRangesHoldEveryText) {
    // The ranges are pairs of first and last character, both included, and a zero ends the list.
    auto covered = [](unsigned c) {
        for (const ImWchar* r = SettingsGlyphRanges(); r[0]; r += 2)
            if (c >= r[0] && c <= r[1]) return true;
        return false;
    };
    auto check = [&](const char* text) {
        for (const char* s = text; *s;) {
            unsigned c = 0;
            // Moves on by the number of bytes the character took; with no end given, decoding
            // relies on the terminating zero.
            s += ImTextCharFromUtf8(&c, s, nullptr);
            EXPECT_TRUE(covered(c)) << text << " U+" << std::hex << c;
        }
    };
    for (const DialogControl& c : SettingsDialogControls)
        check(c.text);
    for (const char* name : KeyNameTable)
        check(name);
    // The capture prompt and the digits of the two number fields are drawn too, but are not in
    // either table.
    check("PUSH KEY 0123456789");
}

}  // namespace

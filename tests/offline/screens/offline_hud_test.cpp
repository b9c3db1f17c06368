// The offline HUD's texts as tables: the health bar by hit points and the
// processing-speed warning by frames per second.
#include "offline/screens/offline_hud.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OfflineHudTest, HealthBarByHitPoints) {
    struct Case {
        int hp;
        const char* bar;
    };
    const Case cases[] = {
        {150, "||||"},  {100, "||||"}, {80, "||||"}, {79, "|||    "}, {40, "|||    "},
        {39, "|     "}, {1, "|     "}, {0, "    "},  {-20, "    "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(HealthBarText(c.hp), c.bar) << c.hp;
}

TEST(OfflineHudTest, ProcessingSpeedOnlyBelowThirtyFramesPerSecond) {
    struct Case {
        int32_t fps;
        const char* text;  // null: not shown
    };
    const Case cases[] = {
        {25, "PROCESSING SPEED 73%"},
        {29, "PROCESSING SPEED 85%"},
        {17, "PROCESSING SPEED 50%"},  // 49.99999 in single precision is 50
        {1, "PROCESSING SPEED 2%"},
        {0, "PROCESSING SPEED 0%"},
        {30, nullptr},
        {34, nullptr},
        {60, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        char text[ProcessingSpeedTextSize];
        const bool shown = ProcessingSpeedText(c.fps, text);
        EXPECT_EQ(shown, c.text != nullptr);
        EXPECT_EQ(std::string(text), c.text ? c.text : "");
    }
}

}  // namespace

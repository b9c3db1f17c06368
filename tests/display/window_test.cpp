// The main window on the test display: its client size, the letterboxed
// picture of full screen, the cursor mapped both ways, and closing.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ctest gives every test an X server of its own.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "no display";
        ASSERT_TRUE(InitVideo()) << "no video";
    }
    void TearDown() override { DestroyMainWindow(); }

    static void Drain() {
        SDL_Delay(50);
        while (PumpOneEvent() != WindowEvent::None) {
        }
    }
    static SDL_Window* Window() { return static_cast<SDL_Window*>(NativeWindow()); }

    static std::string Run(const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p))
                out += buffer;
            pclose(p);
        }
        return out;
    }
    // The X window of the test's title, found by xdotool, which also moves the
    // pointer as remote desktops and test tools do (no raw device events).
    static unsigned long XWindowId() {
        return std::strtoul(Run("xdotool search --name '^window test$' | head -1").c_str(), nullptr,
                            10);
    }
    // The window's size as xdotool reads it from the X server.
    static bool XdotoolWindowSize(unsigned long id, int* w, int* h) {
        std::string out = Run("xdotool getwindowgeometry " + std::to_string(id));
        size_t at = out.find("Geometry: ");
        return at != std::string::npos &&
               std::sscanf(out.c_str() + at, "Geometry: %dx%d", w, h) == 2;
    }
};

TEST_F(MainWindowTest, WindowedClientAreaIsThePicture) {
    ASSERT_TRUE(CreateMainWindow("window test", false));
    ASSERT_NE(Window(), nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(Window(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(Window()), "window test");
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_OPENGL);
    ScreenRect r = MainWindowPictureRect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 640);
    EXPECT_EQ(r.h, 480);

    SetCursorClientPos(100, 200);
    Drain();
    int x = -1, y = -1;
    GetCursorClientPos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

TEST_F(MainWindowTest, FullScreenLetterboxesIntoTheWindowsRealSize) {
    // An X server without a window manager may keep the window at 640 x 480
    // while SDL reports the desktop's size: the picture goes where the window
    // really is, whichever of the two the server granted.
    ASSERT_TRUE(CreateMainWindow("window test", true));
    Drain();
    const unsigned long id = XWindowId();
    ASSERT_NE(id, 0u) << "the tests run on an X server";
    int w = 0, h = 0;
    ASSERT_TRUE(XdotoolWindowSize(id, &w, &h));
    const ScreenRect r = LetterboxRect(w, h);
    const ScreenRect picture = MainWindowPictureRect();
    EXPECT_EQ(picture.x, r.x);
    EXPECT_EQ(picture.y, r.y);
    EXPECT_EQ(picture.w, r.w);
    EXPECT_EQ(picture.h, r.h);
    EXPECT_LE(picture.x + picture.w, w);
    EXPECT_LE(picture.y + picture.h, h);

    SetCursorClientPos(320, 240);
    Drain();
    int x = -1, y = -1;
    GetCursorClientPos(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
}

TEST_F(MainWindowTest, CursorFollowsPointerMotionThatIsNoRawDeviceEvent) {
    ASSERT_TRUE(CreateMainWindow("window test", false));
    Drain();
    const unsigned long id = XWindowId();
    ASSERT_NE(id, 0u) << "the tests run on an X server";
    // Each step moves the pointer with XTEST and reads it back in picture
    // coordinates; the last one leaves the window, which must read outside.
    struct Step {
        int x, y;
    } steps[] = {{100, 200}, {500, 50}, {639, 479}};
    for (const Step& step : steps) {
        Run("xdotool mousemove --sync --window " + std::to_string(id) + " " +
            std::to_string(step.x) + " " + std::to_string(step.y));
        Drain();
        int x = -1, y = -1;
        GetCursorClientPos(&x, &y);
        EXPECT_EQ(x, step.x);
        EXPECT_EQ(y, step.y);
    }
    Run("xdotool mousemove --sync --window " + std::to_string(id) + " 700 520");
    Drain();
    int x = -1, y = -1;
    GetCursorClientPos(&x, &y);
    EXPECT_EQ(x, 700);
    EXPECT_EQ(y, 520);
}

TEST_F(MainWindowTest, ClosingTheWindowIsTheDestroyEvent) {
    ASSERT_TRUE(CreateMainWindow("window test", false));
    Drain();
    EXPECT_FALSE(QuitRequested());
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&close);
    WindowEvent e;
    while ((e = PumpOneEvent()) == WindowEvent::Other) {
    }
    EXPECT_EQ(e, WindowEvent::Destroy);
    EXPECT_TRUE(QuitRequested());
    EXPECT_NE(NativeWindow(), nullptr);  // kept until shut-down

    DestroyMainWindow();
    EXPECT_EQ(NativeWindow(), nullptr);
    EXPECT_EQ(PumpOneEvent(), WindowEvent::None);
    EXPECT_FALSE(IsForeground());
}

}  // namespace

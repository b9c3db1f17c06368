// The main window on the test display: its client size, the letterboxed
// picture of full screen, the cursor mapped both ways, and closing.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

TEST_F(MainWindowTest, FullScreenLetterboxesAndMapsTheCursorBack) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // Without a window manager the X server resizes the window only when no
    // other client gets in the way: try a few times.
    int w = 0, h = 0;
    for (int attempt = 0; attempt < 4 && (w != desktop.w || h != desktop.h); ++attempt) {
        DestroyMainWindow();
        ASSERT_TRUE(InitVideo());
        ASSERT_TRUE(CreateMainWindow("window test", true));
        for (int i = 0; i < 20 && (w != desktop.w || h != desktop.h); ++i) {
            Drain();
            SDL_GetWindowSize(Window(), &w, &h);
        }
    }
    ASSERT_TRUE(w == desktop.w && h == desktop.h) << "the display gave no full screen: " << w << "x"
                                                  << h << " on " << desktop.w << "x" << desktop.h;
    const ScreenRect r = LetterboxRect(w, h);
    const ScreenRect picture = MainWindowPictureRect();
    EXPECT_EQ(picture.x, r.x);
    EXPECT_EQ(picture.y, r.y);
    EXPECT_EQ(picture.w, r.w);
    EXPECT_EQ(picture.h, r.h);

    SetCursorClientPos(320, 240);
    Drain();
    int x = -1, y = -1;
    GetCursorClientPos(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);

    if (r.x > 0 || r.y > 0) {
        // The desktop's corner lies outside the picture.
        SDL_WarpMouseGlobal(0, 0);
        Drain();
        GetCursorClientPos(&x, &y);
        EXPECT_TRUE(x < 0 || y < 0) << x << "," << y;
    }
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

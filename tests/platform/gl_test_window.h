// A hidden 640 x 480 OpenGL window and a GL device on it for rendering tests,
// on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/screenshot.h"

// Starts SDL's video and opens the hidden window, asking for an OpenGL 3.3
// core context; the caller closes both.
inline void OpenTestWindow(SDL_Window*& window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("test", 0, 0, GfxScreenWidth, GfxScreenHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
}

// The lowest `channels` bytes of two pixels (3: the colour, 4: with alpha)
// each within `tolerance`.
inline ::testing::AssertionResult ChannelsNear(uint32_t actual, uint32_t expected, int tolerance,
                                               int channels) {
    for (int shift = 0; shift < 8 * channels; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class GlDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(window_));
        const char* error = nullptr;
        device_ = CreateGlDevice(window_, GfxPresentParams{}, GfxDeviceChoice::Hardware, &error);
        ASSERT_NE(device_, nullptr) << (error ? error : "");
        pixels_.resize(GfxScreenWidth * GfxScreenHeight);
        startDir_ = std::filesystem::current_path();
    }
    void TearDown() override {
        DestroyDevice(device_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Reads the picture back; Pixel() then looks into it.
    void Read() { ASSERT_TRUE(device_->ReadPixels(pixels_.data())); }
    uint32_t Pixel(int x, int y) const { return pixels_[y * GfxScreenWidth + x]; }
    // Pixels of the rectangle within `tolerance` of the colour in each of r,
    // g and b.
    int CountNear(int x0, int y0, int x1, int y1, uint32_t colour, int tolerance = 6) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = Pixel(x, y);
                bool near = true;
                for (int shift = 0; shift < 24; shift += 8)
                    near &= std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <=
                            tolerance;
                n += near;
            }
        }
        return n;
    }
    // The picture read last as a PNG for a person to look at, in
    // KESTRANE_ARTIFACT_DIR or else the folder the test started in.
    void SavePicture(const char* name) const {
        const char* dir = std::getenv("KESTRANE_ARTIFACT_DIR");
        const std::string path =
            (std::filesystem::path(dir ? dir : startDir_.c_str()) / name).string();
        EXPECT_TRUE(SavePng(path.c_str(), GfxScreenWidth, GfxScreenHeight, pixels_.data()));
    }

    SDL_Window* window_ = nullptr;
    GfxDevice* device_ = nullptr;
    std::vector<uint32_t> pixels_;
    std::filesystem::path startDir_;
};

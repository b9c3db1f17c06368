// A hidden 640 x 480 OpenGL window and a GL device on it for rendering tests,
// on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gfx_device.h"

class GlDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("test", 0, 0, GfxScreenWidth, GfxScreenHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        const char* error = nullptr;
        device_ = CreateGlDevice(window_, GfxPresentParams{}, GfxDeviceChoice::Hardware, &error);
        ASSERT_NE(device_, nullptr) << (error ? error : "");
        pixels_.resize(GfxScreenWidth * GfxScreenHeight);
    }
    void TearDown() override {
        DestroyDevice(device_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Reads the picture back; Pixel() then looks into it.
    void Read() { ASSERT_TRUE(device_->ReadPixels(pixels_.data())); }
    uint32_t Pixel(int x, int y) const { return pixels_[y * GfxScreenWidth + x]; }

    SDL_Window* window_ = nullptr;
    GfxDevice* device_ = nullptr;
    std::vector<uint32_t> pixels_;
};

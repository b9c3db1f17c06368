// SDL window, OpenGL context and the ImGui back ends of the settings program.
#include "settings/settings_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdio>

#include "platform/keys.h"

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
// The key state only changes with an event, and an event ends the wait at
// once, so the loop may sleep long while nothing happens.
constexpr int IdleWaitMs = 100;
// Frames drawn after anything happened: ImGui settles hover and click states
// over the following frames.
constexpr int FramesAfterEvent = 3;

void LoadDialogFont() {
    ImGuiIO& io = ImGui::GetIO();
    if (FILE* f = std::fopen(FontPath, "rb")) {
        std::fclose(f);
        // Every Hangul syllable is in the atlas, so glyphs are rasterised at
        // the pixel size without oversampling to keep the texture small.
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
        io.Fonts->TexDesiredWidth = 4096;
        if (io.Fonts->AddFontFromFileTTF(FontPath, SettingsFontPixels, &config,
                                         SettingsGlyphRanges()))
            return;
    }
    // Without the font the dialog still works, with Latin text only.
    std::fprintf(stderr, "settings: cannot load %s; Korean texts will not show\n", FontPath);
    io.Fonts->AddFontDefault();
}

void DrawFrame(SettingsWindow& window, SettingsDialog& dialog) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawSettingsDialog(dialog, window.view);
    ImGui::Render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window.window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.941f, 0.941f, 0.941f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window.window);
}

}  // namespace

bool OpenSettingsWindow(SettingsWindow& window) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "settings: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window.window = SDL_CreateWindow(
        SettingsDialogCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        DialogUnitsToPixels(SettingsDialogWidth), DialogUnitsToPixels(SettingsDialogHeight),
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window.window) window.glContext = SDL_GL_CreateContext(window.window);
    if (!window.glContext) {
        std::fprintf(stderr, "settings: %s\n", SDL_GetError());
        CloseSettingsWindow(window);
        return false;
    }
    SDL_GL_MakeCurrent(window.window, window.glContext);
    SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the dialog has a fixed layout; nothing to remember
    io.LogFilename = nullptr;
    LoadDialogFont();
    SetUpSettingsStyle();
    window.imguiReady = true;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.window, window.glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        CloseSettingsWindow(window);
        return false;
    }
    return true;
}

void CloseSettingsWindow(SettingsWindow& window) {
    if (window.imguiReady) {
        ImGuiIO& io = ImGui::GetIO();
        if (io.BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
        if (io.BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        window.imguiReady = false;
    }
    if (window.glContext) SDL_GL_DeleteContext(window.glContext);
    if (window.window) SDL_DestroyWindow(window.window);
    window.glContext = nullptr;
    window.window = nullptr;
    SDL_Quit();
}

void RunSettingsLoop(SettingsWindow& window, SettingsDialog& dialog) {
    uint8_t keys[VirtualKeyCount];
    int framesToDraw = FramesAfterEvent;
    SDL_Event event;
    while (dialog.running) {
        // While frames are due, only pick up what has arrived; otherwise
        // sleep until an event comes (the key state only changes with one).
        bool pending = SDL_WaitEventTimeout(&event, framesToDraw > 0 ? 1 : IdleWaitMs) != 0;
        for (; pending; pending = SDL_PollEvent(&event) != 0) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            bool closing = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                      event.window.event == SDL_WINDOWEVENT_CLOSE);
            if (closing) CloseSettingsDialog(dialog);
            framesToDraw = FramesAfterEvent;
        }
        if (!dialog.running) break;
        if (dialog.captureSlot != CaptureIdle) {
            int slot = dialog.captureSlot;
            const char* caption = dialog.bindingText[slot];
            ReadVirtualKeys(keys);
            RunCaptureStep(dialog, keys);
            if (dialog.bindingText[slot] != caption) framesToDraw = FramesAfterEvent;
        }
        if (framesToDraw > 0) {
            DrawFrame(window, dialog);
            --framesToDraw;
        }
    }
}

// SDL window, OpenGL context and the ImGui back ends of the dialog windows.
#include "platform/dialog_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace {

// The dialog's state changes only with an event or with the dialog's own
// work, which is polled at least this often.
constexpr int IdleWaitMs = 100;
// Frames drawn after anything happened: ImGui settles hover and click states
// over the following frames.
constexpr int FramesAfterEvent = 3;

// Needs a current ImGui context. A null path goes straight to the built-in font without a message,
// while a path that cannot be used prints one first. Either way the atlas ends up with one font.
void LoadDialogFont(const DialogWindowOptions& options) {
    ImGuiIO& io = ImGui::GetIO();
    if (options.fontPath) {
        // Opening the file here is only a probe, because ImGui asserts on a font file that it
        // cannot open instead of just returning null.
        if (FILE* f = std::fopen(options.fontPath, "rb")) {
            std::fclose(f);
            // Large ranges (Hangul, kanji) are rasterised at the pixel size
            // without oversampling to keep the texture small.
            ImFontConfig config;
            config.OversampleH = 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
            // A wide atlas keeps a font with thousands of glyphs from growing past the texture
            // height limit, and the flag above spares the rounding of that height up to a power of
            // two.
            io.Fonts->TexDesiredWidth = 4096;
            if (io.Fonts->AddFontFromFileTTF(options.fontPath, options.fontPixels, &config,
                                             options.glyphRanges))
                return;
        }
        // Without the font the dialog still works, with Latin text only.
        std::fprintf(stderr, "dialog: cannot load %s; only Latin texts will show\n",
                     options.fontPath);
    }
    io.Fonts->AddFontDefault();
}

// Building comes before painting: DrawDialog only records widgets, and nothing reaches OpenGL
// until the recorded data is rendered after the clear. The back ends start their frame first
// because ImGui::NewFrame reads the display size and input they supply.
void DrawFrame(DialogWindow& window, DialogHost& dialog) {
    auto* sdlWindow = static_cast<SDL_Window*>(window.window);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    dialog.DrawDialog();
    ImGui::Render();
    int width = 0, height = 0;
    // The viewport takes the drawable's size in pixels, which can differ from the window's size on
    // scaled displays.
    SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
    glViewport(0, 0, width, height);
    const ImVec4 face = DialogFaceColour();
    glClearColor(face.x, face.y, face.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(sdlWindow);
}

}  // namespace

// Each step records its success in `window` before the next one starts, so every later failure can
// hand over to CloseDialogWindow, which undoes just what was reached. `window` must come in with
// its default values.
bool OpenDialogWindow(DialogWindow& window, const DialogWindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "dialog: %s\n", SDL_GetError());
        return false;
    }
    window.videoStarted = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first. Version 3.3 core matches the shader version given to the ImGui renderer below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* sdlWindow = SDL_CreateWindow(
        options.caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        DialogUnitsToPixels(options.widthUnits), DialogUnitsToPixels(options.heightUnits),
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    window.window = sdlWindow;
    if (sdlWindow) window.glContext = SDL_GL_CreateContext(sdlWindow);
    // One test covers both failures, since glContext also stays null when there is no window. The
    // message is printed before closing because the clean-up calls could replace SDL's error text.
    if (!window.glContext) {
        std::fprintf(stderr, "dialog: %s\n", SDL_GetError());
        CloseDialogWindow(window);
        return false;
    }
    SDL_GL_MakeCurrent(sdlWindow, window.glContext);
    // Swapping does not wait for the display; the pace comes from the waits in RunDialogLoop.
    SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // a dialog has a fixed layout; nothing to remember
    io.LogFilename = nullptr;
    LoadDialogFont(options);
    SetUpDialogStyle();
    // Set before the back ends start, so that the context is destroyed even if one of them fails.
    window.imguiReady = true;
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, window.glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        CloseDialogWindow(window);
        return false;
    }
    return true;
}

// Teardown runs in reverse order of opening. The ImGui renderer deletes its OpenGL objects, so it
// must go while the GL context still exists. Every field is reset, which makes a second call do
// nothing.
void CloseDialogWindow(DialogWindow& window) {
    if (window.imguiReady) {
        ImGuiIO& io = ImGui::GetIO();
        // After a half-finished start only one back end may be present; these pointers are set by
        // a back end's own init, so each is shut down only if it had started.
        if (io.BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
        if (io.BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        window.imguiReady = false;
    }
    if (window.glContext) SDL_GL_DeleteContext(window.glContext);
    if (window.window) SDL_DestroyWindow(static_cast<SDL_Window*>(window.window));
    window.glContext = nullptr;
    window.window = nullptr;
    if (window.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window.videoStarted = false;
}

// The frame count drives everything. One lone event sets it to 3: a frame is drawn in the same
// pass, two more follow with waits of at most 1 ms, and then the loop sleeps for up to 100 ms at a
// time.
void RunDialogLoop(DialogWindow& window, DialogHost& dialog) {
    // Starting above zero paints the dialog at once, without waiting for a first event.
    int framesToDraw = FramesAfterEvent;
    SDL_Event event;
    while (dialog.DialogRunning()) {
        // While frames are due, only pick up what has arrived; otherwise
        // sleep until an event comes or the dialog's work is due.
        bool pending = SDL_WaitEventTimeout(&event, framesToDraw > 0 ? 1 : IdleWaitMs) != 0;
        // The first event comes from the wait and the rest from polling, so a burst of mouse moves
        // is drained before a single frame is drawn.
        for (; pending; pending = SDL_PollEvent(&event) != 0) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            bool closing = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                      event.window.event == SDL_WINDOWEVENT_CLOSE);
            if (closing) dialog.DialogCloseRequested();
            framesToDraw = FramesAfterEvent;
        }
        // Events and idle work can both end the dialog, so it is asked again after each; an ended
        // dialog gets neither idle work nor another frame.
        if (!dialog.DialogRunning()) break;
        if (dialog.DialogIdle()) framesToDraw = FramesAfterEvent;
        if (!dialog.DialogRunning()) break;
        if (framesToDraw > 0) {
            DrawFrame(window, dialog);
            --framesToDraw;
        }
    }
}

ImVec2 DialogControlPosition(int xUnits, int yUnits) {
    return ImVec2(static_cast<float>(DialogUnitsToPixels(xUnits)),
                  static_cast<float>(DialogUnitsToPixels(yUnits)));
}

ImVec2 DialogControlSize(int widthUnits, int heightUnits) {
    return DialogControlPosition(widthUnits, heightUnits);
}

// Draw lists take screen coordinates, whereas SetCursorPos takes window ones; this bridges the
// two.
ImVec2 DialogScreenPoint(ImVec2 local) {
    ImVec2 origin = ImGui::GetWindowPos();
    return ImVec2(origin.x + local.x, origin.y + local.y);
}

void DrawSunkenText(ImVec2 position, ImVec2 size, const char* text) {
    const ImU32 shadow = IM_COL32(160, 160, 160, 255);
    const ImU32 light = IM_COL32(255, 255, 255, 255);
    ImVec2 min = DialogScreenPoint(position);
    ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Shadow on the top and left edges, light on the bottom and right.
    draw->AddLine(ImVec2(min.x, min.y), ImVec2(max.x, min.y), shadow);
    draw->AddLine(ImVec2(min.x, min.y), ImVec2(min.x, max.y), shadow);
    // Lines at max would fall just outside the control, hence the step back by one pixel. Being
    // drawn last, the light lines win at the two corners they share with the shadow.
    draw->AddLine(ImVec2(min.x, max.y - 1), ImVec2(max.x, max.y - 1), light);
    draw->AddLine(ImVec2(max.x - 1, min.y), ImVec2(max.x - 1, max.y), light);
    ImVec2 textSize = ImGui::CalcTextSize(text);
    float x = min.x + (size.x - textSize.x) * 0.5f;
    // Text too wide to centre starts near the left edge so its beginning stays readable. With a
    // width of 100, a 40-pixel text starts at 30, but a 130-pixel one would start at -15 and is
    // moved to 2.
    if (x < min.x + 2) x = min.x + 2;
    draw->PushClipRect(min, max, true);
    draw->AddText(ImVec2(x, min.y + (size.y - textSize.y) * 0.5f),
                  ImGui::GetColorU32(ImGuiCol_Text), text);
    draw->PopClipRect();
}

// Call it directly after the button, before another item replaces the last item's rectangle.
void DrawDefaultButtonBorder() {
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(min, max, IM_COL32(64, 64, 64, 255), 0.0f, 0, 2.0f);
}

// Position and size are set anew each frame, so the ImGui window follows the SDL window.
void BeginDialogFrame(const char* name) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
    ImGui::Begin(name, nullptr, flags);
}

void DrawDialogLabel(ImVec2 position, const char* text) {
    ImGui::SetCursorPos(position);
    ImGui::TextUnformatted(text);
}

void DrawDialogRightLabel(ImVec2 position, ImVec2 size, const char* text) {
    // For x 10, width 100 and a text 30 wide, the label starts at 80. A text wider than the
    // control sticks out on the left.
    position.x += size.x - ImGui::CalcTextSize(text).x;
    DrawDialogLabel(position, text);
}

bool DrawDialogButton(ImVec2 position, ImVec2 size, const char* text, int id) {
    char label[64];
    // ImGui hashes only what follows ###, so the caption does not affect identity. Buttons and
    // toggles share this scheme, so ids must be unique across both within a dialog. Caption, marks
    // and id must fit in 63 bytes.
    std::snprintf(label, sizeof label, "%s###%d", text, id);
    ImGui::SetCursorPos(position);
    return ImGui::Button(label, size);
}

bool DrawDialogToggle(ImVec2 position, ImVec2 size, const char* text, int id, DialogToggleKind kind,
                      bool& value) {
    char label[64];
    std::snprintf(label, sizeof label, "%s###%d", text, id);
    // In a control 20 pixels high with a 16-pixel font, the mark starts 2 pixels down. This works
    // because the vertical frame padding is set to zero below, leaving the square exactly as high
    // as the font.
    position.y += (size.y - ImGui::GetFontSize()) * 0.5f;
    ImGui::SetCursorPos(position);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0));
    const bool clicked = kind == DialogToggleKind::Radio ? ImGui::RadioButton(label, value)
                                                         : ImGui::Checkbox(label, &value);
    ImGui::PopStyleVar();
    return clicked;
}

ImVec4 DialogFaceColour() {
    return ImVec4(0.941f, 0.941f, 0.941f, 1.0f);
}

// Needs a current ImGui context. The light preset fills the whole colour table first, so it must
// stay ahead of the single colours set below.
void SetUpDialogStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsLight(&style);
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.FramePadding = ImVec2(4, 2);
    style.FrameRounding = 0;
    style.FrameBorderSize = 1;
    style.ItemInnerSpacing = ImVec2(5, 0);
    style.Colors[ImGuiCol_WindowBg] = DialogFaceColour();
    style.Colors[ImGuiCol_Text] = ImVec4(0, 0, 0, 1);
    style.Colors[ImGuiCol_Border] = ImVec4(0.45f, 0.45f, 0.45f, 1);
    style.Colors[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    style.Colors[ImGuiCol_Button] = ImVec4(0.882f, 0.882f, 0.882f, 1);
    style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.898f, 0.945f, 0.984f, 1);
    style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.8f, 0.894f, 0.969f, 1);
    style.Colors[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 1);
    style.Colors[ImGuiCol_FrameBgHovered] = ImVec4(0.898f, 0.945f, 0.984f, 1);
    style.Colors[ImGuiCol_FrameBgActive] = ImVec4(0.8f, 0.894f, 0.969f, 1);
    style.Colors[ImGuiCol_CheckMark] = ImVec4(0, 0, 0, 1);
}

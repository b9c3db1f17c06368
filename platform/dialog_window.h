// The host of the programs' dialogs: a fixed-size window with an OpenGL
// context that Dear ImGui draws into, a font with the glyph ranges a dialog
// asks for, the look of a system dialog, and an event loop that calls the
// dialog back until it ends. The dialogs themselves keep only their widgets.
#pragma once

#include <imgui.h>

// Dialog templates measure in dialog units; one is two pixels on both axes,
// so a 9-point text at 16 pixels keeps its proportions and every control edge
// lands on a whole pixel.
constexpr int PixelsPerDialogUnit = 2;

inline int DialogUnitsToPixels(int units) {
    return units * PixelsPerDialogUnit;
}

struct DialogWindowOptions {
    const char* caption = "";
    int widthUnits = 0;  // client area, dialog units
    int heightUnits = 0;
    const char* fontPath = nullptr;  // a TrueType file; the built-in Latin font when it is missing
    float fontPixels = 16.0f;
    const ImWchar* glyphRanges = nullptr;  // pairs ended by 0, as ImGui takes them
};

// What the loop asks of the dialog it shows.
class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // False once the dialog has ended; the loop then returns.
    virtual bool DialogRunning() = 0;
    // The close box or the window manager's close: the dialog decides.
    virtual void DialogCloseRequested() = 0;
    // Called on every pass of the loop, at least every 100 ms, outside a
    // frame. Returns true when something shown has changed.
    virtual bool DialogIdle() { return false; }
    // One frame of the dialog, inside an ImGui frame filling the window.
    virtual void DrawDialog() = 0;
};

struct DialogWindow {
    void* window = nullptr;  // SDL_Window*
    void* glContext = nullptr;
    bool imguiReady = false;
    bool videoStarted = false;
};

// Opens the window centred and titled with the caption, starts ImGui and its
// back ends and loads the font. Returns false (having told why on standard
// error, and leaving nothing open) when that fails.
bool OpenDialogWindow(DialogWindow& window, const DialogWindowOptions& options);
void CloseDialogWindow(DialogWindow& window);

// Until the dialog ends: takes every waiting event, then lets the dialog work
// and draws a frame; sleeps while nothing happens.
void RunDialogLoop(DialogWindow& window, DialogHost& dialog);

// Drawing shared by the dialogs, inside the ImGui window that fills the
// dialog: a control's corner and size in window coordinates from its
// template rectangle (dialog units), the screen point of a window point, a
// sunken frame with a text centred in it (cut at the frame), and the heavier
// border of a default push button around the last item.
ImVec2 DialogControlPosition(int xUnits, int yUnits);
ImVec2 DialogControlSize(int widthUnits, int heightUnits);
ImVec2 DialogScreenPoint(ImVec2 local);
void DrawSunkenText(ImVec2 position, ImVec2 size, const char* text);
void DrawDefaultButtonBorder();

// The same corner and size of a dialog template's control record: each
// dialog has its own record, with x, y, width and height in dialog units.
template <typename Control>
ImVec2 DialogControlPosition(const Control& c) {
    return DialogControlPosition(c.x, c.y);
}
template <typename Control>
ImVec2 DialogControlSize(const Control& c) {
    return DialogControlSize(c.width, c.height);
}

// Begins the ImGui window that fills the dialog, named `name` (end it with
// ImGui::End()): no decoration, no moving, nothing saved, not brought to the
// front by a click, no keyboard navigation.
void BeginDialogFrame(const char* name);

// A static text at a control's corner, or set against the right edge of its
// width.
void DrawDialogLabel(ImVec2 position, const char* text);
void DrawDialogRightLabel(ImVec2 position, ImVec2 size, const char* text);

// A push button filling its control. It keeps its identity through the
// control's id, so a button whose caption changes stays the same widget.
bool DrawDialogButton(ImVec2 position, ImVec2 size, const char* text, int id);

enum class DialogToggleKind { Check, Radio };

// Check boxes and radio buttons: the mark's square is the font's height,
// centred in the control's height. True when clicked; a check box then flips
// `value`, a radio button only shows it (its group is the dialog's to set).
bool DrawDialogToggle(ImVec2 position, ImVec2 size, const char* text, int id, DialogToggleKind kind,
                      bool& value);

// The look of a system dialog: a light face, framed controls, no rounding.
void SetUpDialogStyle();
// The dialog's face colour.
ImVec4 DialogFaceColour();

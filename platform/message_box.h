// OK-only message boxes without an owner window.
//
// With KESTRANE_MESSAGEBOX=stderr in the environment a box is written to
// standard error as "caption|text" and returns at once, so that programs
// under test never wait for a click.
#pragma once

enum class MessageBoxIcon { None, Error };

// Shows the box and returns 1 (OK) once it is closed.
int ShowMessageBox(const char* caption, const char* text,
                   MessageBoxIcon icon = MessageBoxIcon::None);

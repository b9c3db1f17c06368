// Binding the sound library at run time: the library file is opened by path
// and its entry points are looked up by name into a table of addresses.
#pragma once

// The two games look up different names.
enum class SoundProgram { Online, Offline };

// One address per looked-up name; a name the program does not look up stays
// null. Tests fill the table with fakes.
struct SoundLibrary {
    void* handle = nullptr;
    int (*DSinit)(void* window) = nullptr;
    int (*DSend)() = nullptr;
    int (*DSload)(const char* path, int sample) = nullptr;
    int (*DSloadL)(const char* path, int sample) = nullptr;
    int (*DSplay)(int sample, int volume, int flags) = nullptr;
    int (*DSloopOPE)(int sample, int operation) = nullptr;
    int (*DSrelease)(int sample) = nullptr;
    int (*DSver)() = nullptr;
};

// Opens the library at `path` (give it a '/', as in "./libsndlite.so", so that
// it is taken from that folder and not searched for) and looks up the names
// `program` uses. 1 on success. 0 when the file is missing or does not load,
// or when a name that the program calls is missing; the library is then
// closed and the table left empty. Names looked up but never called may be
// missing.
int OpenSoundLibrary(SoundLibrary& library, SoundProgram program, const char* path);

// Unloads the library and empties the table.
void CloseSoundLibrary(SoundLibrary& library);

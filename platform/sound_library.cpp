// Binding the sound library with dlopen and dlsym.
#include "platform/sound_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <type_traits>

#include "sndlite/sndlite.h"

namespace {

// The table's types must stay those of the library's own declarations.
static_assert(std::is_same_v<decltype(SoundLibrary::DSinit), decltype(&::DSinit)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSend), decltype(&::DSend)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSload), decltype(&::DSload)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSloadL), decltype(&::DSloadL)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSplay), decltype(&::DSplay)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSloopOPE), decltype(&::DSloopOPE)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSrelease), decltype(&::DSrelease)>);
static_assert(std::is_same_v<decltype(SoundLibrary::DSver), decltype(&::DSver)>);

template <typename Function>
bool LookUp(void* handle, const char* name, Function& address) {
    address = reinterpret_cast<Function>(dlsym(handle, name));
    return address != nullptr;
}

}  // namespace

int OpenSoundLibrary(SoundLibrary& library, SoundProgram program, const char* path) {
    library = SoundLibrary{};
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The game's own box says only that loading failed; this says why.
        std::fprintf(stderr, "%s\n", dlerror());
        return 0;
    }
    library.handle = handle;
    // A missing name that is called would be a call through null later, so
    // it counts as a missing library.
    bool called = true;
    called &= LookUp(handle, "DSinit", library.DSinit);
    called &= LookUp(handle, "DSend", library.DSend);
    called &= LookUp(handle, "DSload", library.DSload);
    if (program == SoundProgram::Online) {
        LookUp(handle, "DSloadL", library.DSloadL);
    } else {
        called &= LookUp(handle, "DSrelease", library.DSrelease);
    }
    called &= LookUp(handle, "DSplay", library.DSplay);
    if (program == SoundProgram::Online) LookUp(handle, "DSloopOPE", library.DSloopOPE);
    LookUp(handle, "DSver", library.DSver);
    if (!called) {
        std::fprintf(stderr, "%s: an entry point is missing\n", path);
        CloseSoundLibrary(library);
        return 0;
    }
    return 1;
}

void CloseSoundLibrary(SoundLibrary& library) {
    if (library.handle) dlclose(library.handle);
    library = SoundLibrary{};
}

// The offline texture names, render profile and render inputs.
#include "offline/screens/offline_render.h"

#include <cstring>

#include "engine/render/screens.h"
#include "engine/world.h"
#include "engine/world/humans.h"

namespace {

// Turns the engine's start-up picture names, render profile and scene inputs into their offline
// forms. The names are rewritten once into a static table, the profile points at that table, and
// the inputs start from the engine's and differ in the scope.
bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The online start-up names with the offline pictures' extension, built
// once.
struct OfflineNameTable {
    char text[OfflineTextureSlotCount][OfflineTextureFileSize] = {};
    const char* name[OfflineTextureSlotCount] = {};

    // Slots past the engine's count, and names that are null or too long, keep the null that name
    // starts with. The pointers lead into this object's own text, so it must not be copied.
    OfflineNameTable() {
        for (int slot = 0; slot < TextureSlotCount; ++slot)
            if (TextureNames[slot] && OfflineTextureFile(TextureNames[slot], text[slot]))
                name[slot] = text[slot];
    }
};

}  // namespace

bool OfflineTextureFile(const char* online, char (&file)[OfflineTextureFileSize]) {
    const size_t n = std::strlen(online);
    if (n >= sizeof file) return false;
    std::memcpy(file, online, n + 1);
    const bool picture =
        StartsWith(online, "./data/model/") || StartsWith(online, "./data/article/");
    // The new extension has the same length, so the terminator copied above stays in place.
    if (picture && n > 4 && std::strcmp(online + n - 4, ".bmp") == 0)
        std::memcpy(file + n - 4, ".jpg", 4);
    return true;
}

const char* const* OfflineTextureNames() {
    static const OfflineNameTable table;
    return table.name;
}

RenderProfile OfflineRenderProfile() {
    RenderProfile profile;
    profile.textureSlotCount = OfflineTextureSlotCount;
    profile.textureNames = OfflineTextureNames();
    profile.nearPlane = 0.1f;
    profile.alphaTestGreaterThanOne = true;
    return profile;
}

SceneInputs OfflineSceneInputs(const ShellState& shell, const World& world, int32_t playerHuman) {
    SceneInputs in = GameSceneInputs(shell, world);
    // The slot is checked before it indexes humans.
    in.viewScope = IsHumanSlot(world, playerHuman)
                       ? WeaponInHand(world, world.humans[playerHuman]).scope
                       : static_cast<int>(ScopeNone);
    return in;
}

// The texture slots and their start-up files.
#include "engine/assets/texture_table.h"

// Names the start-up file of each slot and holds the two operations that change a slot. The
// position in the list is the slot number, so an entry inserted or removed would shift every
// texture after it. Loading goes through the release first, which keeps one texture at most per
// slot. The list ends at slot 57, while both functions also accept slot 58, so a loop over the
// names must stop at TextureSlotCount.
const char* const TextureNames[TextureSlotCount] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "./data/scope.dds",                 // 10
    "./data/model/weapon/psg1.bmp",     // 11
    "./data/smoke.dds",                 // 12
    "./data/mflash.dds",                // 13
    "./data/blood.dds",                 // 14
    "./data/yakkyou.dds",               // 15
    "./data/model/weapon/mp5.bmp",      // 16
    "./data/model/weapon/glock18.bmp",  // 17
    "./data/model/bullet.bmp",          // 18
    "./data/model/weapon/m92f.bmp",     // 19
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,                            // 30: the glyph font, loaded on its own
    "./data/title.dds",                 // 31
    "./data/model/weapon/grenade.bmp",  // 32
    "./data/model/weapon/ak47.bmp",     // 33
    "./data/model/weapon/mp5sd.bmp",    // 34
    nullptr,                            // 35: the sky of the map
    "./data/model/weapon/p90.bmp",      // 36
    "./data/model/weapon/m249.bmp",     // 37
    "./data/model/weapon/m4.bmp",       // 38
    "./data/model/weapon/ump.bmp",      // 39
    "./data/model/weapon/mac10.bmp",    // 40
    "./data/article/can.bmp",           // 41
    nullptr,
    nullptr,                            // 42, 43: briefing pictures
    "./data/model/weapon/case.bmp",     // 44
    "./data/model/weapon/cg.bmp",       // 45
    "./data/article/pc.bmp",            // 46
    "./data/article/isu.bmp",           // 47
    "./data/model/weapon/glock17.bmp",  // 48
    "./data/article/dan.bmp",           // 49
    "./data/model/weapon/de.bmp",       // 50
    "./data/model/weapon/aug.bmp",      // 51
    "./data/article/pc_sw.bmp",         // 52
    "./data/article/pc_d.bmp",          // 53
    "./data/model/weapon/m1.bmp",       // 54
    "./data/model/weapon/famas.bmp",    // 55
    "./data/model/weapon/mk23.bmp",     // 56
    "./data/article/cone.bmp",          // 57
};

void ReleaseTextureSlot(TextureTable& table, GfxDevice& device, int slot) {
    // An empty slot returns here too, so releasing twice never reaches the device.
    if (slot < 0 || slot >= TextureSlotCapacity || !table.slot[slot]) return;
    device.ReleaseTexture(table.slot[slot]);
    table.slot[slot] = nullptr;
}

void LoadTextureSlot(TextureTable& table, GfxDevice& device, int slot, const char* path,
                     int levels) {
    if (slot < 0 || slot >= TextureSlotCapacity) return;
    // Done before the load, as the assignment below would lose the old pointer. The old texture is
    // therefore gone even if the new file fails, and a pointer taken from this slot earlier must
    // not be used afterwards.
    ReleaseTextureSlot(table, device, slot);
    // Stored without a check: a null result simply marks the slot empty.
    table.slot[slot] = CreateTextureFromFile(device, path, levels);
}

// The start-up model files of the mesh slots and the in-between frame pairs.
#include "data/mesh_files.h"

// Maps each mesh slot to its start-up model file and lists the slots that are computed from two
// loaded models instead. The position in MeshFileNames is the slot number, and other tables store
// that number, so inserting a line in the middle would shift every later model. The null entries
// keep slots 47 to 56 free for the results of InBetweenFrames, and code walking the names has to
// skip them.
const char* const MeshFileNames[MeshSlotCount] = {
    "./data/model/up0.x",             // 0
    "./data/model/leg.x",             // 1
    "./data/model/run01.x",           // 2
    "./data/model/run02.x",           // 3
    "./data/model/run03.x",           // 4
    "./data/model/run04.x",           // 5
    "./data/model/run05.x",           // 6
    "./data/model/run06.x",           // 7
    "./data/model/arm01.x",           // 8
    "./data/model/arm02.x",           // 9
    "./data/model/weapon/psg1.x",     // 10
    "./data/model/weapon/mp5.x",      // 11
    "./data/model/bullet.x",          // 12
    "./data/model/weapon/m92f.x",     // 13
    "./data/model/weapon/mac10.x",    // 14
    "./data/model/weapon/p90.x",      // 15
    "./data/model/weapon/glock18.x",  // 16
    "./data/model/walk01.x",          // 17
    "./data/model/walk02.x",          // 18
    "./data/model/walk03.x",          // 19
    "./data/model/walk04.x",          // 20
    "./data/model/weapon/de.x",       // 21
    "./data/model/weapon/aug.x",      // 22
    "./data/model/weapon/grenade.x",  // 23
    "./data/model/weapon/ak47.x",     // 24
    "./data/model/weapon/mp5sd.x",    // 25
    "./data/sky/sky.x",               // 26
    "./data/model/arm00.x",           // 27
    "./data/model/weapon/m249.x",     // 28
    "./data/model/weapon/m4.x",       // 29
    "./data/model/weapon/ump.x",      // 30
    "./data/model/up1.x",             // 31
    "./data/model/weapon/case.x",     // 32
    "./data/model/up2.x",             // 33
    "./data/model/weapon/cg.x",       // 34
    "./data/model/up3.x",             // 35
    "./data/model/up4.x",             // 36
    "./data/article/can.x",           // 37
    "./data/model/up5.x",             // 38
    "./data/article/pc.x",            // 39
    "./data/article/pc2.x",           // 40
    "./data/article/pc3.x",           // 41
    "./data/article/pc_w.x",          // 42
    "./data/article/pc2_w.x",         // 43
    "./data/article/pc3_w.x",         // 44
    "./data/article/isu.x",           // 45
    "./data/article/dan.x",           // 46
    nullptr,                          // 47 to 56: in-between frames
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "./data/model/weapon/m1.x",      // 57
    "./data/model/weapon/famas.x",   // 58
    "./data/model/weapon/mk23.x",    // 59
    "./data/model/weapon/mk23sd.x",  // 60
    "./data/article/cone.x",         // 61
};

// Every source slot lies below 47 and has a file, so no blend depends on another blend, but the
// key frames must be loaded first. Slots 47 to 50 go round the four walk frames and 51 to 56 round
// the six run frames; the last entry of each group, 20 with 17 and 7 with 2, closes the loop.
const InBetweenFrame InBetweenFrames[InBetweenFrameCount] = {
    {47, 17, 18}, {48, 18, 19}, {49, 19, 20}, {50, 20, 17}, {51, 2, 3},
    {52, 3, 4},   {53, 4, 5},   {54, 5, 6},   {55, 6, 7},   {56, 7, 2},
};

// Add-on missions: the .mif files of the "addon" folder, found at start-up
// and sorted by their list names; the .mif format (list name, title, block-
// and point-data paths, sky, flags, resource file, pictures, briefing text);
// the add-on resource file that gives the add-on article (row 12) its model,
// texture, size, hit points, sound and debris lift; and the small text
// helpers of the add-on paths.
//
// Add-on files are untrusted: every path in them must stay inside the
// game's folder (relative, no drive letter, no ".." part; backslashes are
// separators), an over-long field is refused rather than spilled into the
// next one, and the numbers are range-checked. An add-on that breaks any of
// this is left out of the list with a line on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/article_table.h"
#include "data/config_data.h"
#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"
#include "platform/sound_library.h"

constexpr int MaxAddonMissions = 64;
constexpr std::size_t AddonNameSize = 32;    // 31 characters
constexpr std::size_t AddonFieldSize = 128;  // title, block and point paths: 127
constexpr std::size_t AddonLongSize = 256;   // resource file, pictures: 255
constexpr std::size_t AddonTextSize = 800;   // briefing text: 799
// The file paths of the list: "./addon/" and a file name.
constexpr std::size_t AddonListPathSize = 300;
constexpr int AddonMaxSky = 5;
// The add-on article's slots.
constexpr int AddonMeshSlot = 62;
constexpr int AddonTextureSlot = 58;
constexpr int AddonSoundSample = 14;

// What a .mif says. Paths are already made safe (see AddonFilePath); an
// empty resource or second picture means "!" (none).
struct AddonMission {
    char listName[AddonNameSize] = {};
    char title[AddonFieldSize] = {};
    char blockPath[AddonFieldSize] = {};
    char pointPath[AddonFieldSize] = {};
    int32_t sky = 0;
    int32_t flags = 0;  // bit 0: knee and chest probes; bit 1: night
    char resourcePath[AddonLongSize] = {};
    char picture1[AddonLongSize] = {};
    char picture2[AddonLongSize] = {};
    char briefingText[AddonTextSize] = {};
};

// What an add-on resource file says.
struct AddonResources {
    char model[AddonLongSize] = {};
    char texture[AddonLongSize] = {};
    int32_t sizeCm = 0;
    int32_t hp = 0;
    char sound[AddonLongSize] = {};
    int32_t lift = 0;
};

struct AddonList {
    int32_t count = 0;
    char names[MaxAddonMissions][AddonNameSize] = {};
    char paths[MaxAddonMissions][AddonListPathSize] = {};
};

// The offline article rows, of which row 12 the last resource file filled.
struct AddonArticleRows {
    ArticleSpec rows[OfflineArticleKindCount] = {};
    ArticleTable table{rows, OfflineArticleKindCount};
    AddonArticleRows();
    AddonArticleRows(const AddonArticleRows&) = delete;
    AddonArticleRows& operator=(const AddonArticleRows&) = delete;
};

// What the resource loader works on.
struct AddonAssets {
    GfxDevice& device;
    TextureTable& textures;
    MeshTable& meshes;
    const SoundLibrary& sound;
    const ConfigData& config;  // `sound` tells whether sound runs
    AddonArticleRows& articles;
};

// A path from an add-on file made safe to open: backslashes become "/";
// false for an empty or absolute path, a drive letter, a ".." part, or one
// that does not fit `room`.
bool AddonFilePath(const char* raw, char* out, std::size_t room);

// Null when the file is a good .mif, else why not.
const char* DecodeMif(const uint8_t* bytes, std::size_t size, AddonMission& mission);
const char* DecodeAddonResources(const uint8_t* bytes, std::size_t size, AddonResources& res);
// The same from files (at most a few kilobytes are read).
const char* ReadMif(const char* path, AddonMission& mission);

// Fills the list from the .mif files of `folder` ("./addon"; each path is
// the folder, "/" and the file name), matched without
// regard to case, taken in byte order of their file names, at most 64 good
// ones; a bad one is named on standard error and left out.
void ScanAddonMissions(AddonList& list, const char* folder);
// Sorts the list by CompareNoCase of the names; equal names keep their order.
void SortAddonMissions(AddonList& list);

// Releases the add-on model, texture and sound and loads those of the
// resource file `path`; an unreadable or bad file leaves them empty and the
// article's size, hit points and lift 0 (it then never stands).
void LoadAddonResources(AddonAssets& assets, const char* path);

// Removes one trailing "\n" (a CR before it stays).
void StripNewline(char* text);
// Splits at the last "\" or "/": the folder before it (empty when none), the
// file name after it (the whole path when none). Either output may be null.
void SplitPath(const char* path, std::string* folder, std::string* fileName);
// 0 equal, 1 a sorts first, 2 b sorts first: byte by byte as signed values
// after A-Z become a-z, so double-byte names sort before plain letters.
int CompareNoCase(const char* a, const char* b);

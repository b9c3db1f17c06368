// Add-on missions: the scan, the sort, the two file formats and the loader
// of the add-on article.
#include "offline/mission/addons.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/map/block_data.h"
#include "engine/util/file_prefix.h"
#include "offline/mission/text_lines.h"

namespace {

// A .mif is nine short lines and a briefing; a resource file six lines.
constexpr std::size_t MaxAddonFileRead = 8192;

// One line of an add-on file; false when the file ended or the line was too
// long for its field.
bool Field(ByteReader& r, char* out, std::size_t room) {
    return ReadTextLine(r, out, room, LongLines::RefuseLong) == TextLineResult::Line;
}

// A decimal number alone on its line (spaces around it allowed).
bool Number(const char* text, int32_t lowest, int32_t highest, int32_t& out) {
    // strtol reports overflow only through errno and never clears it, so an old error would
    // otherwise refuse a good number.
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // An end still at the start means no digits were read, as on an empty line or one that starts
    // with a letter.
    if (end == text || errno != 0) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // The range is checked on the long, before the narrowing, so a huge value cannot wrap into
    // range. With limits 0 to 5, "3 " gives 3, while "3x" and "6" are refused.
    if (*end != 0 || v < lowest || v > highest) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool NumberLine(ByteReader& r, int32_t lowest, int32_t highest, int32_t& out) {
    // A line of more than 127 characters is refused here before any digit is looked at.
    char line[AddonFieldSize];
    return Field(r, line, sizeof line) && Number(line, lowest, highest, out);
}

// A path line into `out` (made safe); "!" at its start means none when
// `optional`.
const char* PathLine(ByteReader& r, char* out, std::size_t room, bool optional, const char* what) {
    // Success is a null return and failure is the caller's text `what`, so callers pass a non-null
    // result straight on as their own error.
    char raw[AddonLongSize];
    // The smaller of the two sizes is the limit, so a line too long for `out` already fails at
    // reading.
    if (!Field(r, raw, room < sizeof raw ? room : sizeof raw)) return what;
    // This must come before AddonFilePath, which would take "!" for an ordinary file name. Only
    // the first character counts, so "!none" means none as well.
    if (optional && raw[0] == '!') {
        out[0] = 0;
        return nullptr;
    }
    return AddonFilePath(raw, out, room) ? nullptr : what;
}

bool ReadAddonFile(const char* path, std::vector<uint8_t>& bytes) {
    return ReadFilePrefix(path, MaxAddonFileRead, bytes);
}

// Setting bit 0x20 turns an ASCII capital into its small letter, so "A.MIF" and "a.Mif" match.
// Only the last four characters count: "a.mif.txt" does not.
bool HasMifExtension(const std::string& name) {
    if (name.size() < 4) return false;
    const char* ext = name.c_str() + name.size() - 4;
    return ext[0] == '.' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 'i' &&
           (ext[3] | 0x20) == 'f';
}

// The block data opens folder + "/" + file within the loader's path limit.
bool FitsBlockLoader(const char* path) {
    // The longest path let through has BlockPathSize - 2 characters.
    return std::strlen(path) + 1 < static_cast<std::size_t>(BlockPathSize);
}

}  // namespace

// The rows are copied because LoadAddonResources overwrites the add-on row, and the built-in table
// must stay as it is. `table` points into this object's own `rows`, which is why the type cannot
// be copied.
AddonArticleRows::AddonArticleRows() {
    const ArticleTable& built = OfflineArticleTable();
    for (int i = 0; i < OfflineArticleKindCount; ++i)
        rows[i] = built.rows[i];
}

// `out` is written before the checks are done, so after a false return its contents must not be
// used.
bool AddonFilePath(const char* raw, char* out, std::size_t room) {
    const std::size_t n = std::strlen(raw);
    if (n == 0 || n >= room) return false;
    // The loop runs to n inclusive to copy the ending NUL too.
    for (std::size_t i = 0; i <= n; ++i)
        out[i] = raw[i] == '\\' ? '/' : raw[i];
    // The test reads the converted text, so a leading backslash counts as absolute too.
    if (out[0] == '/') return false;
    if (n >= 2 && out[1] == ':') return false;  // a drive letter
    // No ".." part anywhere.
    for (std::size_t start = 0; start <= n;) {
        std::size_t end = start;
        while (end < n && out[end] != '/')
            ++end;
        // Only a whole part of exactly two dots is refused. In "a/../b" the part from 2 to 4 is
        // ".." and fails; "a..b/c" has the parts "a..b" and "c" and passes.
        if (end - start == 2 && out[start] == '.' && out[start + 1] == '.') return false;
        start = end + 1;
    }
    return true;
}

// Reads the fields strictly in file order, since each call takes the next line from the same
// reader. The first bad line ends the decoding and leaves `m` partly filled, so `m` counts only
// when null is returned.
const char* DecodeMif(const uint8_t* bytes, std::size_t size, AddonMission& m) {
    // The scan decodes many files into one object; the reset keeps one file's fields out of the
    // next.
    m = AddonMission{};
    ByteReader r(bytes, size);
    if (!Field(r, m.listName, sizeof m.listName) || m.listName[0] == 0)
        return "list name missing or over 31 characters";
    if (!Field(r, m.title, sizeof m.title)) return "title missing or over 127 characters";
    if (const char* e = PathLine(r, m.blockPath, sizeof m.blockPath, false, "bad block-data path"))
        return e;
    if (const char* e = PathLine(r, m.pointPath, sizeof m.pointPath, false, "bad point-data path"))
        return e;
    // This limit is tested apart from PathLine, because the block loader's own path buffer sets it
    // and not the size of the field.
    if (!FitsBlockLoader(m.blockPath)) return "block-data path too long";
    if (!NumberLine(r, 0, AddonMaxSky, m.sky)) return "sky number not 0 to 5";
    if (!NumberLine(r, 0, 0xFF, m.flags)) return "flags not a number of 0 to 255";
    if (const char* e =
            PathLine(r, m.resourcePath, sizeof m.resourcePath, true, "bad resource-file path"))
        return e;
    if (const char* e = PathLine(r, m.picture1, sizeof m.picture1, true, "bad picture path"))
        return e;
    if (const char* e = PathLine(r, m.picture2, sizeof m.picture2, true, "bad picture path"))
        return e;
    // The result is not looked at, so a file that ends after the picture lines is still a good
    // add-on.
    ReadTextRest(r, m.briefingText, sizeof m.briefingText);
    return nullptr;
}

const char* DecodeAddonResources(const uint8_t* bytes, std::size_t size, AddonResources& res) {
    res = AddonResources{};
    ByteReader r(bytes, size);
    if (const char* e = PathLine(r, res.model, sizeof res.model, false, "bad model path")) return e;
    if (const char* e = PathLine(r, res.texture, sizeof res.texture, false, "bad texture path"))
        return e;
    // Stored as signed bytes: a size or hit points of 0 would never stand.
    if (!NumberLine(r, 1, 127, res.sizeCm)) return "size not 1 to 127";
    if (!NumberLine(r, 1, 127, res.hp)) return "hit points not 1 to 127";
    if (const char* e = PathLine(r, res.sound, sizeof res.sound, false, "bad sound path")) return e;
    // A lift of 0 is allowed, unlike the size and hit points above.
    if (!NumberLine(r, 0, 127, res.lift)) return "lift not 0 to 127";
    return nullptr;
}

const char* ReadMif(const char* path, AddonMission& mission) {
    std::vector<uint8_t> bytes;
    if (!ReadAddonFile(path, bytes)) return "cannot be opened";
    return DecodeMif(bytes.data(), bytes.size(), mission);
}

void ScanAddonMissions(AddonList& list, const char* folder) {
    namespace fs = std::filesystem;
    // The count is cleared first, so a folder that cannot be opened gives an empty list: `ec` is
    // then set and the loop never starts.
    list.count = 0;
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code forms do not throw on a file system error. A failure midway ends the scan and
    // keeps the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // This drops a folder named like "x.mif", and also an entry whose type cannot be read.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (HasMifExtension(name)) names.push_back(name);
    }
    // Byte order, so the list is the same whatever order the folder gives.
    std::sort(names.begin(), names.end());
    auto mission = std::make_unique<AddonMission>();
    for (const std::string& name : names) {
        // Only good missions raise the count, so a bad file does not use up one of the 64 places.
        if (list.count == MaxAddonMissions) break;
        const std::string path = std::string(folder) + "/" + name;
        // The length is checked before reading, so the copy into `paths` below never cuts a path
        // short.
        const char* error = path.size() < AddonListPathSize ? ReadMif(path.c_str(), *mission)
                                                            : "file name too long";
        if (error) {
            std::fprintf(stderr, "add-on %s left out: %s\n", path.c_str(), error);
            continue;
        }
        std::snprintf(list.names[list.count], AddonNameSize, "%s", mission->listName);
        std::snprintf(list.paths[list.count], AddonListPathSize, "%s", path.c_str());
        ++list.count;
    }
}

void SortAddonMissions(AddonList& list) {
    const int n = list.count;
    int order[MaxAddonMissions];
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // An insertion sort on indices, so the long rows move only once, below. An entry moves forward
    // only while it sorts strictly first, which keeps equal names in order: "b", "A", "a" gives
    // the order 1, 2, 0.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && CompareNoCase(list.names[order[j]], list.names[order[j - 1]]) == 1;
             --j)
            std::swap(order[j], order[j - 1]);
    // The rows are gathered in a second list, because copying within the same one would overwrite
    // rows still to be read.
    auto sorted = std::make_unique<AddonList>();
    sorted->count = n;
    for (int k = 0; k < n; ++k) {
        std::memcpy(sorted->names[k], list.names[order[k]], AddonNameSize);
        std::memcpy(sorted->paths[k], list.paths[order[k]], AddonListPathSize);
    }
    list = *sorted;
}

void LoadAddonResources(AddonAssets& a, const char* path) {
    // Everything old goes before the new file is even opened, so each early return below leaves
    // the slots empty and the row at 0.
    ReleaseMeshSlot(a.device, a.meshes, AddonMeshSlot);
    ReleaseTextureSlot(a.textures, a.device, AddonTextureSlot);
    const bool soundRuns = a.config.sound != 0;
    // The sound library's functions are pointers that may be null, so each is tested before its
    // call.
    if (soundRuns && a.sound.DSrelease) a.sound.DSrelease(AddonSoundSample);
    ArticleSpec& row = a.articles.rows[ArticleAddon];
    row.sizeCm = 0;
    row.hp = 0;
    row.lift = 0;
    std::vector<uint8_t> bytes;
    if (!path || !ReadAddonFile(path, bytes)) return;
    auto res = std::make_unique<AddonResources>();
    // The whole file is decoded before anything is loaded, so a bad last line cannot leave half an
    // article behind.
    if (const char* error = DecodeAddonResources(bytes.data(), bytes.size(), *res)) {
        std::fprintf(stderr, "add-on resources %s not loaded: %s\n", path, error);
        return;
    }
    LoadXMesh(a.device, a.meshes, res->model, AddonMeshSlot, FormatXyzTex1);
    LoadTextureSlot(a.textures, a.device, AddonTextureSlot, res->texture, 0);
    if (soundRuns && a.sound.DSload) a.sound.DSload(res->sound, AddonSoundSample);
    // The decoder has capped these three at 127, so the casts to int8_t lose nothing.
    row.sizeCm = static_cast<int8_t>(res->sizeCm);
    row.hp = static_cast<int8_t>(res->hp);
    row.lift = static_cast<int8_t>(res->lift);
}

void StripNewline(char* text) {
    const std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == '\n') text[n - 1] = 0;
}

void SplitPath(const char* path, std::string* folder, std::string* fileName) {
    const char* last = nullptr;
    // The last separator goes into neither output: "map/a.bd1" gives "map" and "a.bd1", and "map/"
    // gives an empty file name.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') last = p;
    if (fileName) *fileName = last ? last + 1 : path;
    if (folder) *folder = last ? std::string(path, last) : std::string();
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // The cast to a signed type fixes the order whether plain char is signed or not: byte 0x82
        // becomes -126 and sorts before 'a', which is 97.
        int8_t x = static_cast<int8_t>(*a), y = static_cast<int8_t>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<int8_t>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<int8_t>(y + 32);
        if (x != y) return x < y ? 1 : 2;
        // The end is tested only once both bytes are equal, so neither string is read past its
        // NUL. "ab" against "abc" compares 0 with 99 and returns 1.
        if (x == 0) return 0;
    }
}

// make_sample_data: writes the project's own sample data folder.
//   make_sample_data <data folder> <TrueType font for the glyph font>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sample_data/addons.h"
#include "tools/sample_data/bd1_writer.h"
#include "tools/sample_data/byte_writer.h"
#include "tools/sample_data/glyph_font.h"
#include "tools/sample_data/map_points.h"
#include "tools/sample_data/maps.h"
#include "tools/sample_data/missions.h"
#include "tools/sample_data/models.h"
#include "tools/sample_data/sounds.h"
#include "tools/sample_data/textures.h"

// Creates the folder tree, then writes the shared sounds, models, textures and font, and after
// them the files of each map: blocks, points and briefing. The map list is built once and also
// feeds the add-ons and the missions. Once the fixed folders exist, a failure is reported and
// remembered but doesn't stop the run, so one run shows all the problems. The exit code is 2 for
// missing arguments, 1 for a failure and 0 for success.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_sample_data <data folder> <font.ttf>\n");
        return 2;
    }
    const std::string data = argv[1];
    namespace fs = std::filesystem;
    // The empty entry is the data folder itself. Folders that already exist are no error, so the
    // tool can run again over old output.
    for (const char* sub : {"", "/sound", "/model", "/model/weapon", "/article", "/sky", "/tex"}) {
        std::error_code ec;
        fs::create_directories(data + sub, ec);
        if (ec) {
            std::fprintf(stderr, "make_sample_data: cannot create %s%s\n", data.c_str(), sub);
            return 1;
        }
    }
    struct Step {
        const char* what;
        bool ok;
    };
    // The writers run here, in the order listed, while the array is initialised; their results are
    // reported at the end of main. The folders must therefore exist by now.
    const Step steps[] = {
        {"sounds", WriteSounds(data + "/sound")},
        {"models", WriteModels(data)},
        {"textures", WriteTextures(data)},
        {"glyph font", WriteGlyphFont(data + "/char.dds", argv[2])},
    };
    int failed = 0;
    if (!WriteBlockTextures(data + "/tex")) {
        std::fprintf(stderr, "make_sample_data: writing the block textures failed\n");
        failed = 1;
    }
    const std::vector<SampleMap> maps = BuildSampleMaps();
    for (const SampleMap& map : maps) {
        const std::string folder = data + "/" + map.folder;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (map.layout.blocks.size() > 160 || !WriteBlockData(folder + "/temp.bd1", map.layout)) {
            std::fprintf(stderr, "make_sample_data: map %s (%zu blocks) cannot be written\n",
                         map.folder, map.layout.blocks.size());
            failed = 1;
        }
        // Points are worked out from the same layout that was just written, so spawns and items
        // fit its blocks. An empty result means an unknown folder name or too few spawn places.
        const std::vector<PointRecord> points = BuildMapPoints(map.folder, map.layout);
        if (points.empty() || !WritePointData(folder + "/temp.pd1", points)) {
            std::fprintf(stderr, "make_sample_data: map %s has no point data\n", map.folder);
            failed = 1;
        }
        const std::string briefing = BriefingFile(map.folder);
        if (briefing.empty() ||
            !WriteFileBytes(folder + "/temp.txt",
                            std::vector<uint8_t>(briefing.begin(), briefing.end()))) {
            std::fprintf(stderr, "make_sample_data: map %s has no briefing\n", map.folder);
            failed = 1;
        }
    }
    // The add-on folder lies beside the data folder, not inside it.
    if (!WriteAddons(data + "/../addon", maps)) {
        std::fprintf(stderr, "make_sample_data: writing the add-on missions failed\n");
        failed = 1;
    }
    if (!WriteMissionData(data, maps)) {
        std::fprintf(stderr, "make_sample_data: writing the missions failed\n");
        failed = 1;
    }
    for (const Step& s : steps) {
        if (!s.ok) {
            std::fprintf(stderr, "make_sample_data: writing the %s failed\n", s.what);
            failed = 1;
        }
    }
    return failed;
}

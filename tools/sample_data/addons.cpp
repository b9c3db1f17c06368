// The sample add-on missions.
#include "tools/sample_data/addons.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/map/point_data.h"
#include "tools/sample_data/bd1_writer.h"
#include "tools/sample_data/byte_writer.h"
#include "tools/sample_data/image_writer.h"
#include "tools/sample_data/map_points.h"
#include "tools/sample_data/mission_scripts.h"
#include "tools/sample_data/missions.h"
#include "tools/sample_data/pd1_writer.h"
#include "tools/sample_data/wav_writer.h"
#include "tools/sample_data/x_writer.h"

namespace {

// Builds two add-on missions from data the sample tools already have and writes each as a mission
// file in the add-on folder plus a subfolder of its own files. WriteAddons makes the folder, then
// runs the night yard and the crate depot in that order. The writes are chained with &&, so the
// first failure stops the rest and leaves the earlier files in place. Folder errors are not
// reported by themselves; the result comes from the writes that follow.
constexpr int8_t ArticleAddonKind = 12;
// The night yard is lost sooner than the training yard.
constexpr int NightYardSeconds = 10;

bool WriteText(const std::string& path, const std::string& text) {
    return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A layout whose block textures are named from an add-on's own folder
// (addon/<name>/), two levels below the working folder.
MapLayout FromAddonFolder(MapLayout layout) {
    // Only names that start with the 7 characters "../tex/" change: "../tex/a.bmp" becomes
    // "../../data/tex/a.bmp". The layout is taken by value, so the caller's copy keeps its names.
    for (std::string& name : layout.textureNames)
        if (name.rfind("../tex/", 0) == 0) name = "../../data/tex/" + name.substr(7);
    return layout;
}

Image CrateTexture() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool edge = x < 4 || y < 4 || x > 59 || y > 59 || std::abs(x - y) < 3;
            const uint32_t g = edge ? 60u : static_cast<uint32_t>(120 + (x * 7 + y * 3) % 30);
            // Red is green plus 40 and blue half of green. At x = 10, y = 20 green is 120 + 130 %
            // 30 = 130, giving red 170 and blue 65. Green stays below 150, so no channel spills
            // into the next.
            img.At(x, y) = 0xFF000000u | (g + 40) << 16 | g << 8 | (g / 2);
        }
    return img;
}

// A short, falling knock.
std::vector<int16_t> CrateSound() {
    std::vector<int16_t> s(SampleRate / 5);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // A 180 Hz tone that lasts 0.2 seconds and fades to about exp(-6), or 22 of 9000, by its
        // end, so it stops without a loud click.
        s[i] = static_cast<int16_t>(9000.0 * std::exp(-t * 30.0) * std::sin(t * 2 * 3.14159 * 180));
    }
    return s;
}

bool WriteNightYard(const std::string& dir) {
    const std::string own = dir + "/yard_night";
    std::error_code ec;
    std::filesystem::create_directories(own, ec);
    // The paths in the mission text must match the files written here, and its "ten seconds" must
    // match NightYardSeconds. The escaped bytes reach the file unchanged, whatever the encoding of
    // this source.
    return WriteBlockData(own + "/temp.bd1", FromAddonFolder(TrainingYard())) &&
           WritePointData(own + "/night.pd1", TrainingYardPoints(NightYardSeconds)) &&
           WriteText(own + "/night.msg", TrainingYardMessages()) &&
           WriteText(
               dir + "/yard_night.mif",
               "NIGHT YARD\r\nTraining yard at night\r\n"
               "addon\\yard_night\\temp.bd1\r\naddon\\yard_night\\night.pd1\r\n0\r\n2\r\n!\r\n"
               "data\\briefing\\map9.jpg\r\n!\r\n"
               "The practice yard after dark. Walk to the\r\nmarker within ten seconds.\r\n"
               "\x91\x4F\x95\xFB\x82\xCC\x83\x7D\x81\x5B\x83\x4A\x81\x5B\x82\xDC\x82\xC5\x95"
               "\xE0\x82\xA2\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42\r\n");
}

bool WriteCrateDepot(const std::string& dir, const std::vector<SampleMap>& maps) {
    const SampleMap* duel = nullptr;
    for (const SampleMap& m : maps)
        if (std::strcmp(m.folder, "map9") == 0) duel = &m;
    // The depot is played on map9, so without that map nothing of it is written.
    if (!duel) return false;
    const std::string own = dir + "/crates";
    std::error_code ec;
    std::filesystem::create_directories(own, ec);
    std::vector<PointRecord> points = OfflinePoints(BuildMapPoints("map9", duel->layout), 1);
    // Every article of the arena is the add-on's crate.
    for (PointRecord& p : points)
        if (p.kind == PointArticle) p.param1 = ArticleAddonKind;
    AddMissionEvents(points, MissionKind::Destroy);
    ModelBuilder crate;
    crate.AxisBox(-0.35f, 0.0f, -0.35f, 0.35f, 0.7f, 0.35f, UvRect{0, 0, 1, 1});
    // No block file is written: the mission text names data/map9/temp.bd1, which has to come from
    // the same layout as these points. It also names crate.txt, which in turn lists the model,
    // texture and sound, so a renamed file must be changed in those texts too.
    return WritePointData(own + "/crates.pd1", points) &&
           WriteText(own + "/crates.msg", MissionMessageFile(MissionKind::Destroy)) &&
           WriteXModel(own + "/crate.x", crate) && WriteBmp(own + "/crate.jpg", CrateTexture()) &&
           WriteWav(own + "/crate.wav", CrateSound()) &&
           WriteText(own + "/crate.txt",
                     "addon/crates/crate.x\r\naddon/crates/crate.jpg\r\n40\r\n60\r\n"
                     "addon/crates/crate.wav\r\n6\r\n") &&
           WriteText(dir + "/crates.mif",
                     "CRATE DEPOT\nThe crate depot\ndata/map9/temp.bd1\naddon/crates/crates.pd1\n"
                     "1\n0\naddon/crates/crate.txt\ndata/briefing/map9.jpg\n!\n"
                     "Smuggled goods in crates of their own make.\nShoot them to pieces.\n");
}

}  // namespace

bool WriteAddons(const std::string& dir, const std::vector<SampleMap>& maps) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return WriteNightYard(dir) && WriteCrateDepot(dir, maps);
}

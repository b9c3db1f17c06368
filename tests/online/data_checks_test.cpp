// The data-file checks: the model-size table of a fixture model and of
// changed copies, the server's comparison with its limit, and the map token
// of a fixture point data file and of changed copies.
#include "online/data_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string FixtureDir = std::string(KESTRANE_TEST_DIR) + "/fixtures/data_checks/";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DataChecksTest : public ::testing::Test {
  protected:
    GfxDevice* device = CreateNullDevice();
    MeshTable meshes;
    fs::path dir;

    void SetUp() override { dir = MakeScratchFolder("kestrane_checks_"); }
    void TearDown() override {
        ReleaseMeshes(*device, meshes);
        DestroyDevice(device);
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The fixture model with one text replaced.
    std::string Crate(const std::string& from = "", const std::string& to = "") {
        std::string text = ReadFile(FixtureDir + "crate.x");
        if (!from.empty()) text.replace(text.find(from), from.size(), to);
        return text;
    }
    MeshExtents Load(const std::string& text, MeshSlot slot = 7) {
        EXPECT_TRUE(LoadXMesh(*device, meshes, Write("m.x", text).c_str(), slot, FormatXyzTex1));
        MeshExtents e;
        ComputeAllMeshExtents(meshes, e);
        return e;
    }
};

TEST_F(DataChecksTest, ModelExtentsAreTheLargestAbsoluteCoordinates) {
    MeshExtents e = Load(Crate());
    EXPECT_EQ(e.extent[7][0], 1.5f);
    EXPECT_EQ(e.extent[7][1], 3.0f);
    EXPECT_EQ(e.extent[7][2], 4.5f);
    // Every other slot is empty.
    for (int s = 0; s < NetMeshSlots; ++s) {
        if (s == 7) continue;
        for (float v : e.extent[s])
            EXPECT_EQ(v, 0.0f) << s;
    }

    // A changed vertex changes the table; a change within the maxima does not.
    e = Load(Crate("1.0;1.0;-4.5", "1.0;3.25;-4.5"));
    EXPECT_EQ(e.extent[7][1], 3.25f);
    e = Load(Crate("0.5;-3.0;0.0", "0.5;-2.0;0.0"));
    EXPECT_EQ(e.extent[7][1], 2.0f);
    e = Load(Crate("0.0;0.0;0.0", "-1.0;0.0;0.0"));
    EXPECT_EQ(e.extent[7][0], 1.5f);

    // A slot beyond a smaller table counts as empty.
    Load(Crate(), NetMeshSlots - 1);
    meshes.slotCount = NetMeshSlots - 1;
    ComputeAllMeshExtents(meshes, e);
    for (float v : e.extent[NetMeshSlots - 1])
        EXPECT_EQ(v, 0.0f);
}

TEST(MeshExtentsCompare, OnlyModelsMoreThanTwiceTheServersAreCaught) {
    MeshExtents server;
    for (int s = 0; s < NetMeshSlots; ++s)
        for (int a = 0; a < 3; ++a)
            server.extent[s][a] = s % 5 == 0 ? 0.0f : 0.1f * static_cast<float>(s) + 0.37f * a;
    struct Case {
        const char* name;
        int slot;  // -1: every value
        float scale;
        float ratio;
        bool caught;
    };
    const Case cases[] = {
        {"identical tables", -1, 1.0f, 1.0f, false},
        {"every model twice as large", -1, 2.0f, 2.0f, false},
        {"one model 2.01 times as large", 13, 2.01f, 2.01f, true},
        {"every model smaller", -1, 0.25f, 0.25f, false},
        {"a model where the server's slot is empty", 10, 100.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        MeshExtents client = server;
        for (int s = 0; s < NetMeshSlots; ++s)
            for (int a = 0; a < 3; ++a) {
                if (c.slot == -1 || c.slot == s) client.extent[s][a] *= c.scale;
                if (c.slot == 10 && s == 10) client.extent[s][a] = 50.0f;
            }
        const float ratio = CompareMeshExtents(server, client);
        EXPECT_FLOAT_EQ(ratio, c.ratio) << c.name;
        EXPECT_EQ(ratio > MeshExtentsRatioLimit, c.caught) << c.name;
    }
    // Equal values give exactly 1 and doubled ones exactly 2, whatever they are.
    MeshExtents doubled = server;
    for (auto& slot : doubled.extent)
        for (float& v : slot)
            v *= 2.0f;
    EXPECT_EQ(CompareMeshExtents(server, server), 1.0f);
    EXPECT_EQ(CompareMeshExtents(server, doubled), 2.0f);
    // An empty server table catches nothing.
    EXPECT_EQ(CompareMeshExtents(MeshExtents{}, doubled), 0.0f);
}

TEST_F(DataChecksTest, MapTokenSumsThePointDataAndTheMapChecksum) {
    const std::string fixture = ReadFile(FixtureDir + "arena.pd1");
    const std::string folder = dir.string() + "/";
    const std::vector<MapEntry> rows = {
        {folder.c_str(), "same", "0", "0", "A", "A"},
        {folder.c_str(), "even", "0", "0", "B", "B"},
        {folder.c_str(), "odd", "0", "0", "C", "C"},
        {folder.c_str(), "missing", "0", "0", "D", "D"},
    };
    std::string even = fixture, odd = fixture;
    even[4] = static_cast<char>(even[4] + 1);
    odd[5] = static_cast<char>(odd[5] - 1);
    Write("same.pd1", fixture);
    Write("even.pd1", even);
    Write("odd.pd1", odd);
    const int n = static_cast<int>(rows.size());
    // The fixture's alternating byte sum is 368.
    EXPECT_EQ(ComputeMapToken(rows.data(), n, 0, 1000), 1368);
    EXPECT_EQ(ComputeMapToken(rows.data(), n, 1, 1000), 1369);
    EXPECT_EQ(ComputeMapToken(rows.data(), n, 2, 1000), 1369);
    // A changed block map (its checksum) changes the token; the sum wraps.
    EXPECT_EQ(ComputeMapToken(rows.data(), n, 0, 1001), 1369);
    EXPECT_EQ(ComputeMapToken(rows.data(), n, 0, 65535), 367);
    // A missing point data file, or a row outside the table, adds nothing.
    EXPECT_EQ(ComputeMapToken(rows.data(), n, 3, 1000), 1000);
    EXPECT_EQ(ComputeMapToken(rows.data(), n, -1, 1000), 1000);
    EXPECT_EQ(ComputeMapToken(rows.data(), n, n, 1000), 1000);
}

}  // namespace

// Texture files and .x model text, cut at every length and with seeded byte
// changes: no read leaves the input (the sanitizers watch), a file cut short
// is refused, and what decodes has the size it claims.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/image_decode.h"
#include "platform/x_mesh_file.h"
#include "tests/mutation_harness.h"

namespace {

// Feeds damaged copies of sample files to DecodeImage and ParseXMesh through
// ForEveryPrefixAndMutation, whose callback gets each input as a pointer and a length and returns
// whether it was accepted. The texture tests share ExpectEveryCutRefused, which demands that
// shorter input fails. The model test only demands that an accepted mesh is consistent in itself.
// The sample files must be present under KESTRANE_RUN_DIR, otherwise the size checks stop the
// tests.
const std::string Data = std::string(KESTRANE_RUN_DIR) + "/data/";

void ExpectEveryCutRefused(const std::vector<uint8_t>& valid, uint32_t seed) {
    DecodedImage image;
    // The undamaged input must decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeImage(valid.data(), valid.size(), image, nullptr));
    ForEveryPrefixAndMutation(valid, seed, [&](const uint8_t* p, size_t n) {
        // Set to null again for each input, so a message from an earlier refusal cannot satisfy
        // the check below.
        const char* error = nullptr;
        const bool ok = DecodeImage(p, n, image, &error);
        // Input of full length with changed bytes may decode or fail; only a shorter one has to be
        // refused.
        if (n < valid.size()) {
            EXPECT_FALSE(ok) << n << " bytes";
        }
        if (ok) {
            EXPECT_GE(image.width, 1);
            EXPECT_GE(image.height, 1);
            EXPECT_EQ(image.argb.size(), static_cast<size_t>(image.width) * image.height);
        } else {
            EXPECT_NE(error, nullptr);
        }
        return ok;
    });
}

TEST(MalformedTextureFiles, UncompressedDdsEveryPrefixAndSeededChanges) {
    const std::vector<uint8_t> valid = ReadFileBytes(Data + "yakkyou.dds");
    ASSERT_GT(valid.size(), 128u) << "no sample DDS";
    ExpectEveryCutRefused(valid, 1171);
}

TEST(MalformedTextureFiles, CompressedDdsEveryPrefixAndSeededChanges) {
    // The sample's header made a DXT1 and a DXT5 picture of 8 x 4 texels.
    std::vector<uint8_t> valid = ReadFileBytes(Data + "yakkyou.dds");
    // The copy of the first 128 bytes below needs at least that many.
    ASSERT_GT(valid.size(), 128u) << "no sample DDS";
    for (const char* code : {"DXT1", "DXT5"}) {
        SCOPED_TRACE(code);
        std::vector<uint8_t> dxt(valid.begin(), valid.begin() + 128);
        const uint8_t size[8] = {4, 0, 0, 0, 8, 0, 0, 0};  // height, width
        std::memcpy(dxt.data() + 12, size, 8);
        const uint8_t flags[4] = {0x4, 0, 0, 0};
        std::memcpy(dxt.data() + 80, flags, 4);
        std::memcpy(dxt.data() + 84, code, 4);
        // A block covers 4 x 4 texels, so 8 x 4 texels take two blocks: 16 bytes for DXT1, 32 for
        // DXT5. The file ends right after them, with no spare bytes, so even a cut of one byte
        // loses picture data.
        const size_t blockBytes = code[3] == '1' ? 8 : 16;
        for (size_t i = 0; i < 2 * blockBytes; ++i)
            dxt.push_back(static_cast<uint8_t>(i * 37 + 5));
        ExpectEveryCutRefused(dxt, 1172);
    }
}

TEST(MalformedTextureFiles, BmpEveryPrefixAndSeededChanges) {
    const std::vector<uint8_t> valid = ReadFileBytes(Data + "model/bullet.bmp");
    ASSERT_GT(valid.size(), 54u) << "no sample BMP";
    ExpectEveryCutRefused(valid, 1173);
}

TEST(MalformedModelText, EveryPrefixAndSeededChangesStayInsideTheMesh) {
    const std::vector<uint8_t> valid = ReadFileBytes(Data + "model/bullet.x");
    ASSERT_GT(valid.size(), 16u) << "no sample model";
    XMeshData mesh;
    std::string error;
    ASSERT_TRUE(
        ParseXMesh(reinterpret_cast<const char*>(valid.data()), valid.size(), &mesh, &error))
        << error;
    // A model text cut short may still parse, so nothing is demanded of the result unless
    // ParseXMesh accepts it.
    ForEveryPrefixAndMutation(valid, 1118, [&](const uint8_t* p, size_t n) {
        XMeshData m;
        std::string why;
        const bool ok = ParseXMesh(reinterpret_cast<const char*>(p), n, &m, &why);
        if (ok) {
            EXPECT_EQ(m.indices.size() % 3, 0u);
            // One material number per triangle: 12 indices need 4 entries.
            EXPECT_EQ(m.triangleMaterials.size(), m.indices.size() / 3);
            for (const uint32_t t : m.triangleMaterials)
                if (t >= m.materialCount) {
                    ADD_FAILURE() << "material " << t << " of " << m.materialCount;
                    // One report per input is enough; a bad mesh could otherwise print a line for
                    // each index.
                    break;
                }
            for (const uint32_t i : m.indices)
                if (i >= m.vertices.size()) {
                    ADD_FAILURE() << "index " << i << " of " << m.vertices.size();
                    break;
                }
        }
        return ok;
    });
}

}  // namespace

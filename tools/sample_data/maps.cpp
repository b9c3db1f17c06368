// Thirteen distinct arenas: each a ground slab inside outer walls, with its
// own cover, heights and textures.
#include "tools/sample_data/maps.h"

#include <cmath>

#include "tools/sample_data/synth.h"
#include "tools/sample_data/textures.h"

namespace {

// Shared block textures in data/tex/, named from the map folders as "../tex/<name>.bmp".
struct TexturePaint {
    const char* name;
    int r, g, b;
    int noise;
    int pattern;  // 0 plain, 1 bricks, 2 planks, 3 tiles, 4 stripes
};
constexpr TexturePaint BlockTextures[] = {
    {"concrete", 128, 128, 124, 14, 0}, {"brick", 140, 70, 50, 12, 1},
    {"sand", 196, 170, 120, 16, 0},     {"stone", 110, 105, 98, 22, 3},
    {"snow", 225, 230, 238, 8, 0},      {"metal", 95, 100, 108, 8, 4},
    {"wood", 130, 88, 50, 10, 2},       {"tile", 180, 180, 170, 6, 3},
    {"carpet", 70, 80, 110, 12, 0},     {"plaster", 200, 192, 175, 8, 0},
    {"dirt", 105, 82, 60, 20, 0},       {"grass", 70, 110, 50, 20, 0},
    {"crate", 150, 115, 60, 10, 2},     {"asphalt", 60, 60, 64, 12, 0},
    {"rock", 120, 110, 100, 26, 3},     {"darkmetal", 50, 54, 60, 8, 4},
};

std::string Tex(const char* name) {
    return std::string("../tex/") + name + ".bmp";
}

MapLayout WithTextures(std::initializer_list<const char*> names) {
    MapLayout m;
    for (const char* n : names)
        m.textureNames.push_back(Tex(n));
    return m;
}

// Crates and pillars scattered on a grid, from a seed, avoiding the middle
// lane so that the teams' starting ends see each other only past cover.
void ScatterCover(MapLayout& m, float halfX, float halfZ, int count, float size, float height,
                  int side, int top, uint32_t seed) {
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>((n.Unit() * 2 - 1) * (halfX - size * 2));
        float z = static_cast<float>((n.Unit() * 2 - 1) * (halfZ - size * 3));
        float h = height * static_cast<float>(0.6 + 0.6 * n.Unit());
        m.Box(x - size, 0, z - size, x + size, h, z + size, side, top);
    }
}

// A room with a doorway in each wall and an optional flat roof.
void Room(MapLayout& m, float cx, float cz, float half, float height, float door, int wall,
          int roofTex, bool roof) {
    const float t = 6;
    float x0 = cx - half, x1 = cx + half, z0 = cz - half, z1 = cz + half;
    // Each wall in two pieces round a doorway, with a lintel above it.
    m.Box(x0, 0, z0, cx - door, height, z0 + t, wall, wall);
    m.Box(cx + door, 0, z0, x1, height, z0 + t, wall, wall);
    m.Box(cx - door, 26, z0, cx + door, height, z0 + t, wall, wall);
    m.Box(x0, 0, z1 - t, cx - door, height, z1, wall, wall);
    m.Box(cx + door, 0, z1 - t, x1, height, z1, wall, wall);
    m.Box(cx - door, 26, z1 - t, cx + door, height, z1, wall, wall);
    m.Box(x0, 0, z0 + t, x0 + t, height, cz - door, wall, wall);
    m.Box(x0, 0, cz + door, x0 + t, height, z1 - t, wall, wall);
    m.Box(x1 - t, 0, z0 + t, x1, height, cz - door, wall, wall);
    m.Box(x1 - t, 0, cz + door, x1, height, z1 - t, wall, wall);
    if (roof) m.Box(x0, height, z0, x1, height + 6, z1, wall, roofTex);
}

MapLayout Building() {  // map1
    MapLayout m = WithTextures({"concrete", "brick", "tile", "metal", "asphalt"});
    m.Arena(260, 260, 60, 4, 0);
    // The building: a two-storey block with an upper floor reached by stairs.
    Room(m, 0, 0, 90, 40, 14, 1, 2, false);
    m.Box(-84, 40, -84, 84, 46, 84, 1, 2);  // upper floor over the ground-floor room
    m.Stairs(96, -60, 126, 0, 0, 46, 15, 1, 0, 2);
    m.Box(90, 0, 0, 126, 46, 30, 0, 2);      // landing
    m.Box(-90, 46, -90, 90, 56, -84, 1, 1);  // parapets
    m.Box(-90, 46, 84, 90, 56, 90, 1, 1);
    m.Box(-90, 46, -84, -84, 56, 84, 1, 1);
    ScatterCover(m, 250, 250, 14, 9, 20, 3, 3, 1);
    return m;
}

MapLayout DesertTown() {  // map3
    MapLayout m = WithTextures({"sand", "plaster", "wood", "stone"});
    m.Arena(300, 220, 50, 0, 3);
    Room(m, -150, -80, 50, 34, 12, 1, 1, true);
    Room(m, 140, 90, 55, 34, 12, 1, 1, true);
    Room(m, -40, 120, 40, 30, 11, 1, 1, true);
    Room(m, 60, -120, 45, 30, 11, 1, 1, true);
    for (int i = 0; i < 6; ++i) {  // low mud walls
        float x = -250.0f + i * 100.0f;
        m.Wall(x, -20 + (i % 2) * 40, x + 40, -20 + (i % 2) * 40, 5, 12, 1);
    }
    ScatterCover(m, 280, 200, 10, 7, 14, 2, 2, 3);
    return m;
}

MapLayout Underground() {  // map5
    MapLayout m = WithTextures({"concrete", "darkmetal", "stone", "metal"});
    m.Arena(200, 200, 40, 0, 2);
    m.Box(-210, 40, -210, 210, 50, 210, 2, 2);  // the ceiling
    // A grid of thick pillars and corridor walls.
    for (int ix = -1; ix <= 1; ++ix) {
        for (int iz = -1; iz <= 1; ++iz) {
            if (ix == 0 && iz == 0) continue;
            m.Box(ix * 110.0f - 30, 0, iz * 110.0f - 30, ix * 110.0f + 30, 40, iz * 110.0f + 30, 1,
                  1);
        }
    }
    m.Box(-15, 0, -15, 15, 40, 15, 3, 3);
    ScatterCover(m, 190, 190, 10, 6, 14, 3, 3, 5);
    return m;
}

MapLayout Duel() {  // map9
    MapLayout m = WithTextures({"tile", "stone", "rock"});
    m.Arena(120, 160, 45, 0, 1);
    m.Box(-50, 0, -20, -30, 45, 0, 1, 1);
    m.Box(30, 0, 0, 50, 45, 20, 1, 1);
    m.Box(-12, 0, -70, 12, 12, -60, 2, 2);
    m.Box(-12, 0, 60, 12, 12, 70, 2, 2);
    m.Ramp(-120, -40, -80, 40, 0, 0, 18, 0, 1, 0);
    m.Ramp(80, -40, 120, 40, 0, 18, 0, 0, 1, 0);
    return m;
}

MapLayout SnowBase() {  // map2
    MapLayout m = WithTextures({"snow", "metal", "concrete", "wood"});
    m.Arena(280, 280, 50, 0, 2);
    Room(m, -160, -160, 45, 28, 12, 1, 1, true);
    Room(m, 160, 160, 45, 28, 12, 1, 1, true);
    // A raised platform in the middle with a ramp on each side.
    m.Box(-60, 0, -60, 60, 24, 60, 2, 0);
    m.Ramp(-60, 60, 60, 130, 0, 24, 0, 1, 2, 0);
    m.Ramp(-60, -130, 60, -60, 0, 0, 24, 1, 2, 0);
    m.Box(-60, 24, -60, -50, 32, 60, 2, 2);
    m.Box(50, 24, -60, 60, 32, 60, 2, 2);
    ScatterCover(m, 260, 260, 12, 8, 16, 3, 3, 7);
    return m;
}

MapLayout Ruins() {  // map14
    MapLayout m = WithTextures({"dirt", "stone", "rock", "grass"});
    m.Arena(260, 260, 40, 3, 2);
    Noise n(14);
    for (int i = 0; i < 26; ++i) {  // broken walls of varying height
        float x = static_cast<float>((n.Unit() * 2 - 1) * 220);
        float z = static_cast<float>((n.Unit() * 2 - 1) * 220);
        float len = static_cast<float>(30 + n.Unit() * 50);
        float ang = static_cast<float>(n.Unit() * 3.14159);
        float h = static_cast<float>(10 + n.Unit() * 30);
        m.Wall(x, z, x + std::cos(ang) * len, z + std::sin(ang) * len, 7, h, 1);
    }
    for (int i = 0; i < 12; ++i) {  // columns, some standing, some fallen short
        float a = i * 3.14159f * 2 / 12;
        float h = i % 3 == 0 ? 12.0f : 42.0f;
        m.Box(std::cos(a) * 110 - 6, 0, std::sin(a) * 110 - 6, std::cos(a) * 110 + 6, h,
              std::sin(a) * 110 + 6, 2, 2);
    }
    return m;
}

MapLayout Alley() {  // map10
    MapLayout m = WithTextures({"asphalt", "brick", "plaster", "crate", "concrete"});
    m.Arena(60, 340, 70, 0, 1);
    // Building fronts with doorways cut as recesses, both sides of the street.
    for (int i = 0; i < 8; ++i) {
        float z = -320.0f + i * 85;
        m.Box(-60, 0, z, -40, 70, z + 60, i % 2 ? 1 : 2, 2);
        m.Box(40, 0, z + 30, 60, 70, z + 90, i % 2 ? 2 : 1, 2);
    }
    ScatterCover(m, 40, 320, 16, 6, 14, 3, 3, 10);
    m.Box(-20, 0, -8, 20, 20, 8, 4, 4);  // a skip in the middle of the street
    return m;
}

MapLayout Office() {  // map15
    MapLayout m = WithTextures({"carpet", "plaster", "tile", "wood", "metal"});
    m.Arena(220, 160, 36, 0, 1);
    m.Box(-230, 36, -170, 230, 44, 170, 1, 2);  // ceiling
    // Cubicle rows: low partitions with desks.
    for (int row = -2; row <= 2; ++row) {
        for (int col = -3; col <= 3; ++col) {
            if ((row + col) % 3 == 0) continue;
            float x = col * 55.0f, z = row * 55.0f;
            m.Box(x - 22, 0, z - 2, x + 22, 14, z + 2, 4, 4);
            m.Box(x - 2, 0, z - 22, x + 2, 14, z - 2, 4, 4);
            m.Box(x + 4, 0, z + 4, x + 20, 8, z + 16, 3, 3);  // desk
        }
    }
    Room(m, 170, 0, 40, 36, 12, 1, 1, false);  // the manager's office
    return m;
}

MapLayout Tunnel() {  // map12
    MapLayout m = WithTextures({"concrete", "rock", "metal", "darkmetal"});
    m.Arena(70, 360, 40, 0, 1);
    m.Box(-80, 40, -370, 80, 50, 370, 1, 1);  // roof
    // Ribs along the tunnel and side alcoves.
    for (int i = 0; i < 9; ++i) {
        float z = -320.0f + i * 80;
        m.Box(-70, 0, z, -50, 40, z + 8, 2, 2);
        m.Box(50, 0, z + 40, 70, 40, z + 48, 2, 2);
        m.Box(-70, 30, z, 70, 40, z + 8, 3, 3);
    }
    ScatterCover(m, 50, 340, 12, 7, 12, 2, 2, 12);
    return m;
}

MapLayout Maze() {  // map13
    MapLayout m = WithTextures({"stone", "brick", "grass"});
    m.Arena(200, 200, 34, 2, 1);
    // Walls on a 50-unit grid: a seeded spanning pattern that always leaves gaps.
    Noise n(13);
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            float x = i * 50.0f, z = j * 50.0f;
            if (n.Unit() < 0.55)
                m.Wall(x, z, x + 50, z, 6, 34, 0);
            else if (n.Unit() < 0.7)
                m.Wall(x, z, x, z + 50, 6, 34, 0);
        }
    }
    return m;
}

MapLayout Warehouse() {  // map7d
    MapLayout m = WithTextures({"concrete", "metal", "crate", "darkmetal", "wood"});
    m.Arena(300, 240, 80, 0, 1);
    m.Box(-310, 80, -250, 310, 88, 250, 1, 1);  // the hall's roof
    // Stacks of crates in rows.
    for (int i = -2; i <= 2; ++i) {
        for (int j = -1; j <= 1; ++j) {
            float x = i * 110.0f, z = j * 140.0f;
            m.Box(x - 20, 0, z - 20, x + 20, 20, z + 20, 2, 2);
            if ((i + j) % 2 == 0) m.Box(x - 16, 20, z - 16, x + 12, 38, z + 12, 2, 2);
        }
    }
    // A catwalk along the north wall with stairs up to it.
    m.Box(-280, 40, 200, 280, 44, 240, 3, 3);
    m.Stairs(-280, 80, -250, 200, 0, 40, 14, 1, 3, 3);
    m.Box(-280, 44, 196, 280, 54, 200, 3, 3);
    return m;
}

MapLayout MilitaryBase() {  // map4d
    MapLayout m = WithTextures({"dirt", "concrete", "metal", "wood", "sand"});
    m.Arena(320, 320, 50, 0, 1);
    // Watchtowers: a platform on a block with a ramp up.
    for (int k = 0; k < 2; ++k) {
        float s = k == 0 ? -1.0f : 1.0f;
        m.Box(s * 200 - 25, 0, s * 200 - 25, s * 200 + 25, 36, s * 200 + 25, 1, 3);
        m.Ramp(s * 200 - 25, s * 200 + (s > 0 ? -135 : 25), s * 200 + 25,
               s * 200 + (s > 0 ? -25 : 135), 0, s > 0 ? 0 : 36, s > 0 ? 36 : 0, 1, 1, 3);
    }
    // Sandbag lines.
    for (int i = 0; i < 10; ++i) {
        float x = -270.0f + i * 60;
        float z = (i % 2 ? 60.0f : -60.0f);
        m.Box(x, 0, z - 4, x + 40, 10, z + 4, 4, 4);
    }
    Room(m, 0, 0, 50, 30, 12, 1, 2, true);
    ScatterCover(m, 300, 300, 10, 8, 18, 2, 2, 4);
    return m;
}

MapLayout Relic() {  // map16
    MapLayout m = WithTextures({"sand", "stone", "rock", "grass"});
    m.Arena(260, 260, 45, 0, 2);
    // A stepped pyramid in the middle: each tier one climbable step.
    for (int tier = 0; tier < 5; ++tier) {
        float h = 3.0f * (tier + 1), w = 90.0f - tier * 16;
        m.Box(-w, 0, -w, w, h, w, 1, 1);
    }
    // Colonnades on two sides.
    for (int i = 0; i < 8; ++i) {
        float x = -175.0f + i * 50;
        m.Box(x - 7, 0, -180, x + 7, 40, -166, 1, 1);
        m.Box(x - 7, 0, 166, x + 7, 40, 180, 1, 1);
    }
    m.Box(-185, 40, -185, 185, 46, -160, 2, 2);
    m.Box(-185, 40, 160, 185, 46, 185, 2, 2);
    ScatterCover(m, 240, 240, 8, 9, 12, 2, 2, 16);
    return m;
}

Image PaintBlockTexture(const TexturePaint& p, uint32_t seed) {
    Image img = NoiseFill(64, 64, Argb(255, p.r, p.g, p.b), p.noise, seed);
    auto darken = [&](int x, int y, double f) {
        uint32_t c = img.At(x, y);
        img.At(x, y) =
            Argb(255, static_cast<int>(((c >> 16) & 0xFF) * f),
                 static_cast<int>(((c >> 8) & 0xFF) * f), static_cast<int>((c & 0xFF) * f));
    };
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            switch (p.pattern) {
                case 1:  // bricks: mortar lines, every other row shifted
                    if (y % 16 == 0 || (x + (y / 16 % 2) * 16) % 32 == 0) darken(x, y, 0.55);
                    break;
                case 2:  // planks
                    if (x % 16 == 0) darken(x, y, 0.6);
                    break;
                case 3:  // tiles or flagstones
                    if (x % 32 == 0 || y % 32 == 0) darken(x, y, 0.7);
                    break;
                case 4:  // ribbed metal
                    if (x % 8 < 2) darken(x, y, 0.8);
                    break;
                default:
                    break;
            }
        }
    }
    return img;
}

}  // namespace

MapLayout TrainingYard() {
    MapLayout m = WithTextures({"grass", "brick", "wood"});
    m.Arena(TrainingYardHalfX, TrainingYardHalfZ, 40, 0, 1);
    // The pen: four walls too high to climb or jump, low enough to shoot
    // over from the yard.
    const float h = TrainingPenHalf, t = 4, y = TrainingPenWallHeight;
    m.Box(-h - t, 0, -h - t, h + t, y, -h, 2, 2);
    m.Box(-h - t, 0, h, h + t, y, h + t, 2, 2);
    m.Box(-h - t, 0, -h, -h, y, h, 2, 2);
    m.Box(h, 0, -h, h + t, y, h, 2, 2);
    return m;
}

std::vector<SampleMap> BuildSampleMaps() {
    return {
        {"map1", Building()}, {"map3", DesertTown()}, {"map5", Underground()},
        {"map9", Duel()},     {"map2", SnowBase()},   {"map14", Ruins()},
        {"map10", Alley()},   {"map15", Office()},    {"map12", Tunnel()},
        {"map13", Maze()},    {"map7d", Warehouse()}, {"map4d", MilitaryBase()},
        {"map16", Relic()},
    };
}

bool WriteBlockTextures(const std::string& texDir) {
    bool ok = true;
    uint32_t seed = 500;
    for (const TexturePaint& p : BlockTextures) {
        ok = WriteBmp(texDir + "/" + p.name + ".bmp", PaintBlockTexture(p, seed++)) && ok;
    }
    return ok;
}

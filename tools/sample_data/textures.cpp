// Procedural painters for every picture of the data folder.
#include "tools/sample_data/textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sample_data/synth.h"

namespace {

// Paints small pictures in memory by formula and saves them as DDS or BMP. Most painters lay noisy
// rectangles with FillRect or compute alpha per pixel with Spot, and colours are packed by Argb,
// which also limits out-of-range channels. WriteTextures runs the painters, hands each result to a
// writer and gathers the outcome in one flag. Randomness comes from Noise objects with fixed
// seeds, so the same code gives the same pictures; a running seed links the weapon and skin
// tables, which makes their order matter.
constexpr double Pi = 3.14159265358979323846;

int Channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

// Keeps alpha and multiplies the colour channels: 0.6 turns 225 into 135. A factor above 1 is
// capped at 255 by Argb.
uint32_t Scale(uint32_t c, double f) {
    return Argb(Channel(c, 24), static_cast<int>(Channel(c, 16) * f),
                static_cast<int>(Channel(c, 8) * f), static_cast<int>(Channel(c, 0) * f));
}

// Fills columns x0 to x1 - 1 and rows y0 to y1 - 1, clipped to the image, so callers may pass
// rectangles that stick out. Pixels are replaced, not blended, alpha included; later calls
// therefore cover earlier ones.
void FillRect(Image& img, int x0, int y0, int x1, int y1, uint32_t colour, uint32_t seed,
              int noise) {
    Noise n(seed);
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            // One offset serves all three channels, so the grain changes brightness and leaves the
            // hue nearly alone. A noise of 12 gives -12 to 12, and 0 gives a flat colour whatever
            // the seed.
            int d = static_cast<int>(n.Signed() * noise);
            img.At(x, y) = Argb(Channel(colour, 24), Channel(colour, 16) + d,
                                Channel(colour, 8) + d, Channel(colour, 0) + d);
        }
    }
}

// Round soft-edged spot of alpha: 1 in the middle, 0 at radius r.
double Spot(double dx, double dy, double r) {
    double d = std::sqrt(dx * dx + dy * dy) / r;
    // The slope is zero at both the middle and the rim, so no ring shows at the edge. Halfway out,
    // d = 0.5 gives 0.75 * 0.75 = 0.5625. The radius must not be zero.
    return d >= 1 ? 0 : (1 - d * d) * (1 - d * d);
}

Image Scope() {
    const int s = 128;
    Image img(s, s, Argb(255, 0, 0, 0));
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            // The half pixel puts the centre between columns 63 and 64, which makes the circle
            // symmetric in an even-sized image.
            double dx = x - s / 2 + 0.5, dy = y - s / 2 + 0.5;
            double d = std::sqrt(dx * dx + dy * dy);
            // Clear inside radius 60, opaque black from 63 on, with a linear ramp between to
            // smooth the rim; d = 61.5 gives alpha 127.
            int a = d < 60 ? 0 : d < 63 ? static_cast<int>((d - 60) / 3 * 255) : 255;
            // Offsets are halves, so 0.6 selects those of -0.5 and 0.5: each line of the cross is
            // two pixels wide.
            bool reticle = (std::fabs(dx) < 0.6 || std::fabs(dy) < 0.6) && d < 60;
            img.At(x, y) = reticle ? Argb(255, 0, 0, 0) : Argb(a, 0, 0, 0);
        }
    }
    return img;
}

Image Puff(uint32_t rgb, double r, uint32_t seed) {
    const int s = 64;
    Image img(s, s, 0);
    Noise n(seed);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            // The noise removes at most a quarter of the alpha, which roughens the puff without
            // punching holes in it.
            double a = Spot(x - 31.5, y - 31.5, r) * (0.75 + 0.25 * n.Unit());
            // The colour is stored even where alpha is 0, so filtering between neighbouring pixels
            // does not pull in a dark fringe. The product stays within 0..255 and needs no clamp
            // before the shift.
            img.At(x, y) = (static_cast<uint32_t>(a * 255) << 24) | (rgb & 0xFFFFFF);
        }
    }
    return img;
}

Image MuzzleFlash() {
    const int s = 64;
    Image img(s, s, 0);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            double dx = x - 31.5, dy = y - 31.5;
            double ang = std::atan2(dy, dx);
            // The cosine of three times the angle has six extremes in a turn, so there are six
            // rays. The eighth power makes them narrow; the reach runs from 0.55 between rays to 1
            // on them, or about 17 to 31 pixels.
            double rays = 0.55 + 0.45 * std::pow(std::fabs(std::cos(ang * 3)), 8);
            double a = Spot(dx, dy, 31 * rays);
            double core = Spot(dx, dy, 10);
            // The core shifts the colour from orange (255, 170, 60) at the outside to pale yellow
            // (255, 255, 210) in the middle.
            int g = static_cast<int>(170 + 85 * core), b = static_cast<int>(60 + 150 * core);
            // The factor 1.4 with the cap widens the fully opaque middle of the flash.
            img.At(x, y) = Argb(static_cast<int>(std::min(1.0, a * 1.4) * 255), 255, g, b);
        }
    }
    return img;
}

Image BloodSplat() {
    const int s = 64;
    Image img(s, s, 0);
    Noise n(31);
    // Flat triples, read back below in steps of 3.
    std::vector<double> blobs;  // x, y, r
    for (int i = 0; i < 9; ++i) {
        // An evenly spread distance, rather than an evenly spread area, crowds the blobs towards
        // the middle.
        double a = n.Unit() * 2 * Pi, d = n.Unit() * 18;
        // The largest reach is 18 + 14 = 32 pixels from the centre, which keeps the splat about
        // within the 64-pixel picture.
        blobs.insert(blobs.end(),
                     {31.5 + std::cos(a) * d, 31.5 + std::sin(a) * d, 5 + n.Unit() * 9});
    }
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            double a = 0;
            for (size_t k = 0; k < blobs.size(); k += 3) {
                // The strongest blob wins instead of a sum, so overlaps keep the outline of round
                // drops.
                a = std::max(a, Spot(x - blobs[k], y - blobs[k + 1], blobs[k + 2]));
            }
            // Amplifying and capping turns the soft spots into solid ones with a thin edge: a
            // value of 0.4 is already full strength, which becomes alpha 230.
            a = std::min(1.0, a * 2.5);
            img.At(x, y) = Argb(static_cast<int>(a * 230), 120, 8, 8);
        }
    }
    return img;
}

Image ShellCase() {
    Image img(16, 16, 0);
    FillRect(img, 5, 1, 11, 15, Argb(255, 200, 160, 60), 41, 12);
    // Painted second, because it darkens the top two rows of the body just filled.
    FillRect(img, 5, 1, 11, 3, Argb(255, 150, 110, 40), 42, 6);
    return img;
}

Image Title() {
    // Block letters of the game's name over a dark band.
    static const char* const letters[] = {
        // 5 x 7 patterns for K E S T R A N
        "10001100101010011000101001001010001",  // K
        "11111100001000011110100001000011111",  // E
        "01111100001000001110000010000111110",  // S
        "11111001000010000100001000010000100",  // T
        "11110100011000111110101001001010001",  // R
        "01110100011000111111100011000110001",  // A
        "10001110011010110011100011000110001",  // N
    };
    // Indices into letters; the pattern for E is used twice.
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 1};  // K E S T R A N E
    Image img(256, 64, Argb(0, 0, 0, 0));
    FillRect(img, 0, 8, 256, 56, Argb(170, 10, 14, 20), 51, 4);
    // A letter takes 6 cells of 5 pixels, 5 drawn and 1 gap, so eight letters need 240 pixels. The
    // start is 8 + 2 = 10: the extra half cell makes up for the empty gap after the last letter
    // and leaves margins of 10 and 11.
    const int px = 5, startX = (256 - 8 * 6 * px) / 2 + px / 2, startY = 15;
    for (int i = 0; i < 8; ++i) {
        const char* p = letters[order[i]];
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (p[r * 5 + c] != '1') continue;
                int x = startX + (i * 6 + c) * px, y = startY + r * px;
                // The seed depends on the letter alone, so all cells of one letter carry the same
                // grain.
                FillRect(img, x, y, x + px, y + px, Argb(255, 230, 200, 120), 60 + i, 20);
            }
        }
    }
    return img;
}

// Describes one skin as four base colours and a pattern that Skin paints over them. The table in
// WriteTextures fills it by position, so the field order matters.
struct SkinStyle {
    const char* name;
    uint32_t shirt, trousers, hair, skin;
    int pattern;  // 0 plain, 1 camouflage, 2 tie, 3 torn
};

// Lays out a 64 x 64 sheet: shirt above trousers in the left half; face, hair, a second shirt
// area, boots and hands down the right half. These rectangles cover the whole image, and the
// details are painted over them, so the base fills must come first.
Image Skin(const SkinStyle& s, uint32_t seed) {
    Image img(64, 64, 0xFF000000u);
    FillRect(img, 0, 0, 32, 32, s.shirt, seed, 10);
    FillRect(img, 32, 0, 64, 16, s.skin, seed + 1, 6);
    FillRect(img, 32, 16, 64, 32, s.hair, seed + 2, 10);
    FillRect(img, 0, 32, 32, 64, s.trousers, seed + 3, 10);
    FillRect(img, 32, 32, 64, 48, s.shirt, seed + 4, 10);
    FillRect(img, 32, 48, 64, 56, Argb(255, 35, 30, 28), seed + 5, 6);  // boots
    FillRect(img, 32, 56, 64, 64, s.skin, seed + 6, 6);                 // hands
    // Eyes and mouth on the face.
    FillRect(img, 40, 5, 43, 7, Argb(255, 20, 20, 20), seed, 0);
    FillRect(img, 53, 5, 56, 7, Argb(255, 20, 20, 20), seed, 0);
    // Eyes and mouth are placed evenly about column 48, the middle of the face area; zero noise
    // keeps them crisp.
    FillRect(img, 44, 11, 52, 12, Scale(s.skin, 0.6), seed, 0);
    // A separate stream for positions and sizes; the grain inside a patch comes from the seed
    // given to FillRect.
    Noise n(seed * 7 + 3);
    if (s.pattern == 1) {
        for (int i = 0; i < 22; ++i) {
            int x = static_cast<int>(n.Unit() * 32), y = static_cast<int>(n.Unit() * 64);
            int w = 3 + static_cast<int>(n.Unit() * 6), h = 2 + static_cast<int>(n.Unit() * 4);
            // Patches alternate between darkened shirt and trousers colours wherever they land, so
            // both garments show both tones. A patch may run past the left half or the bottom;
            // FillRect clips it at the image border.
            uint32_t c = Scale(i % 2 ? s.shirt : s.trousers, 0.65);
            FillRect(img, x, y, x + w, y + h, c, seed + i, 6);
        }
    } else if (s.pattern == 2) {
        // The front must precede the tie, which covers its columns 15 and 16.
        FillRect(img, 12, 0, 20, 32, Argb(255, 235, 235, 230), seed, 4);  // shirt front
        FillRect(img, 15, 2, 17, 26, Argb(255, 140, 20, 30), seed, 4);    // tie
    } else if (s.pattern == 3) {
        for (int i = 0; i < 14; ++i) {
            int x = static_cast<int>(n.Unit() * 32), y = static_cast<int>(n.Unit() * 64);
            FillRect(img, x, y, x + 3, y + 2, Argb(255, 90, 20, 15), seed + i, 10);
        }
    }
    return img;
}

Image WeaponPicture(uint32_t base, uint32_t accent, uint32_t seed) {
    Image img = NoiseFill(32, 32, base, 10, seed);
    FillRect(img, 0, 20, 32, 32, accent, seed + 1, 12);
    // Dark lines one pixel wide at columns 0, 8, 16 and 24 stop at row 20, where the accent band
    // begins.
    for (int x = 0; x < 32; x += 8)
        FillRect(img, x, 0, x + 1, 20, Scale(base, 0.7), seed, 0);
    return img;
}

// Brightens from the top row to the bottom one. The given colour is a base, not the result:
// without cloud, a red of 60 becomes 60 * 0.55 * 2 = 66 at the top and 60 * 1.45 * 2 = 174 at the
// bottom.
Image Sky(int r, int g, int b, bool stars, uint32_t seed) {
    const int w = 128, h = 64;
    Image img(w, h);
    Noise n(seed);
    for (int y = 0; y < h; ++y) {
        double t = double(y) / (h - 1);  // 0 at the zenith
        double f = 0.55 + 0.9 * t;
        for (int x = 0; x < w; ++x) {
            // The product of two slanted waves gives soft blotches between 0.25 and 0.75, which
            // changes brightness by at most 7.5 percent either way. Starry skies skip this.
            double cloud = 0.5 + 0.25 * std::sin(x * 0.2 + y * 0.35) * std::sin(x * 0.07 - y * 0.2);
            double v = stars ? 1.0 : 0.85 + 0.3 * cloud;
            // Bright bases can pass 255 near the bottom row; Argb caps them.
            img.At(x, y) = Argb(255, static_cast<int>(r * f * v * 2),
                                static_cast<int>(g * f * v * 2), static_cast<int>(b * f * v * 2));
        }
    }
    if (stars) {
        for (int i = 0; i < 60; ++i) {
            // The factor 0.7 keeps stars out of the brighter lower part: 64 * 0.7 = 44.8, so row
            // 44 is the last.
            int x = static_cast<int>(n.Unit() * w), y = static_cast<int>(n.Unit() * h * 0.7);
            int l = 150 + static_cast<int>(n.Unit() * 105);
            img.At(x, y) = Argb(255, l, l, l);
        }
    }
    return img;
}

}  // namespace

// Packs alpha into the top byte, then red, green and blue. Limiting comes before the shifts, since
// a negative or too large value would spill into the other channels; the noise in FillRect and the
// factors in Sky rely on this.
uint32_t Argb(int a, int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// FillRect replaces every pixel, so the result depends on nothing but the arguments.
Image NoiseFill(int w, int h, uint32_t base, int amount, uint32_t seed) {
    Image img(w, h);
    FillRect(img, 0, 0, w, h, base, seed, amount);
    return img;
}

bool WriteTextures(const std::string& data) {
    bool ok = true;
    auto dds = [&](const std::string& name, const Image& img) {
        // The write stands left of && so that it still runs after an earlier failure; swapped, one
        // failed file would skip all later ones.
        ok = WriteDds(data + "/" + name, img) && ok;
    };
    auto bmp = [&](const std::string& name, const Image& img) {
        ok = WriteBmp(data + "/" + name, img) && ok;
    };

    dds("scope.dds", Scope());
    dds("smoke.dds", Puff(0xB0B0B0, 30, 11));
    dds("mflash.dds", MuzzleFlash());
    dds("blood.dds", BloodSplat());
    dds("yakkyou.dds", ShellCase());
    dds("title.dds", Title());

    struct Pic {
        const char* file;
        uint32_t base, accent;
    };
    const uint32_t gun = Argb(255, 52, 54, 58), black = Argb(255, 30, 30, 32),
                   wood = Argb(255, 120, 72, 36), tan = Argb(255, 150, 130, 95),
                   olive = Argb(255, 70, 78, 52);
    const Pic weapons[] = {
        {"model/weapon/psg1.bmp", gun, black},
        {"model/weapon/mp5.bmp", black, gun},
        {"model/weapon/glock18.bmp", black, gun},
        {"model/weapon/m92f.bmp", gun, black},
        {"model/weapon/grenade.bmp", olive, gun},
        {"model/weapon/ak47.bmp", gun, wood},
        {"model/weapon/mp5sd.bmp", black, gun},
        {"model/weapon/p90.bmp", black, tan},
        {"model/weapon/m249.bmp", black, olive},
        {"model/weapon/m4.bmp", black, gun},
        {"model/weapon/ump.bmp", black, black},
        {"model/weapon/mac10.bmp", gun, black},
        {"model/weapon/case.bmp", Argb(255, 90, 60, 40), Argb(255, 60, 40, 25)},
        {"model/weapon/cg.bmp", gun, wood},
        {"model/weapon/glock17.bmp", black, black},
        {"model/weapon/de.bmp", Argb(255, 150, 150, 155), gun},
        {"model/weapon/aug.bmp", olive, black},
        {"model/weapon/m1.bmp", gun, wood},
        {"model/weapon/famas.bmp", black, tan},
        {"model/weapon/mk23.bmp", black, gun},
        {"model/bullet.bmp", Argb(255, 200, 160, 70), Argb(255, 170, 120, 50)},
        {"article/can.bmp", Argb(255, 170, 40, 30), Argb(255, 200, 200, 205)},
        {"article/pc.bmp", Argb(255, 200, 195, 180), Argb(255, 40, 60, 80)},
        {"article/isu.bmp", Argb(255, 110, 70, 40), Argb(255, 60, 40, 25)},
        {"article/dan.bmp", Argb(255, 170, 130, 80), Argb(255, 150, 110, 65)},
        {"article/pc_sw.bmp", Argb(255, 180, 175, 160), Argb(255, 20, 80, 40)},
        {"article/pc_d.bmp", Argb(255, 90, 88, 80), Argb(255, 30, 30, 30)},
        {"article/cone.bmp", Argb(255, 240, 110, 20), Argb(255, 235, 235, 235)},
    };
    // Runs on through both tables. Adding or removing an entry changes the grain of those after
    // it; with 28 pictures here, the skins start at 128.
    uint32_t seed = 100;
    for (const Pic& p : weapons) {
        const Image picture = WeaponPicture(p.base, p.accent, seed++);
        bmp(p.file, picture);
        // The offline program's copy, ".jpg" by name and BMP inside like the
        // skins below.
        std::string offline = p.file;
        // Swaps the last four characters, so a name in the table must end in a three-letter
        // extension: mp5.bmp becomes mp5.jpg.
        offline.replace(offline.size() - 4, 4, ".jpg");
        bmp(offline, picture);
    }

    const uint32_t tone = Argb(255, 225, 180, 145);
    const SkinStyle skins[] = {
        {"soldier_black", Argb(255, 40, 40, 44), Argb(255, 35, 35, 38), Argb(255, 30, 30, 30), tone,
         0},
        {"soldier_green", Argb(255, 80, 100, 60), Argb(255, 70, 85, 50), Argb(255, 60, 75, 45),
         tone, 1},
        {"soldier_white", Argb(255, 215, 215, 220), Argb(255, 190, 190, 195),
         Argb(255, 230, 230, 235), tone, 1},
        {"hage", Argb(255, 110, 90, 70), Argb(255, 60, 55, 50), tone, tone, 0},
        {"soldier_violet", Argb(255, 100, 70, 120), Argb(255, 80, 60, 95), Argb(255, 70, 50, 80),
         tone, 1},
        {"soldier_blue", Argb(255, 60, 80, 140), Argb(255, 50, 65, 110), Argb(255, 40, 55, 90),
         tone, 1},
        {"robot", Argb(255, 150, 155, 165), Argb(255, 120, 125, 135), Argb(255, 170, 175, 185),
         Argb(255, 230, 60, 40), 0},
        {"gs", Argb(255, 90, 95, 100), Argb(255, 60, 62, 66), Argb(255, 40, 35, 30), tone, 0},
        {"soldier0", Argb(255, 120, 110, 80), Argb(255, 100, 90, 65), Argb(255, 90, 85, 60), tone,
         1},
        {"police", Argb(255, 40, 50, 90), Argb(255, 30, 35, 60), Argb(255, 30, 35, 60), tone, 0},
        {"riiman", Argb(255, 70, 70, 75), Argb(255, 60, 60, 65), Argb(255, 30, 25, 20), tone, 2},
        {"syatu", Argb(255, 230, 230, 225), Argb(255, 60, 60, 70), Argb(255, 40, 30, 25), tone, 0},
        {"islam", Argb(255, 210, 200, 180), Argb(255, 190, 180, 160), Argb(255, 220, 215, 200),
         Argb(255, 190, 140, 100), 0},
        {"woman", Argb(255, 170, 60, 80), Argb(255, 60, 60, 90), Argb(255, 90, 50, 25), tone, 0},
        {"civ1", Argb(255, 60, 120, 160), Argb(255, 70, 70, 110), Argb(255, 50, 35, 20), tone, 0},
        {"civ2", Argb(255, 180, 140, 60), Argb(255, 80, 70, 60), Argb(255, 30, 25, 20), tone, 0},
        {"civ3", Argb(255, 90, 140, 90), Argb(255, 100, 90, 80), Argb(255, 120, 100, 60), tone, 0},
        {"soldier1", Argb(255, 140, 120, 90), Argb(255, 120, 100, 75), Argb(255, 100, 90, 70), tone,
         1},
        {"soldier2", Argb(255, 70, 75, 70), Argb(255, 55, 60, 55), Argb(255, 50, 55, 50), tone, 1},
        {"zombie1", Argb(255, 90, 100, 80), Argb(255, 70, 65, 60), Argb(255, 50, 55, 40),
         Argb(255, 130, 160, 110), 3},
        {"zombie2", Argb(255, 120, 100, 90), Argb(255, 60, 60, 70), Argb(255, 60, 50, 40),
         Argb(255, 140, 150, 120), 3},
        {"zombie3", Argb(255, 150, 150, 140), Argb(255, 90, 80, 70), Argb(255, 40, 40, 35),
         Argb(255, 120, 150, 130), 3},
        {"zombie4", Argb(255, 80, 60, 60), Argb(255, 50, 45, 45), Argb(255, 30, 30, 30),
         Argb(255, 150, 160, 120), 3},
        {"riiman_g", Argb(255, 100, 100, 105), Argb(255, 85, 85, 90), Argb(255, 30, 25, 20), tone,
         2},
        {"riiman_k", Argb(255, 120, 100, 70), Argb(255, 100, 85, 60), Argb(255, 30, 25, 20), tone,
         2},
        {"islam2", Argb(255, 80, 70, 60), Argb(255, 70, 60, 50), Argb(255, 40, 35, 30),
         Argb(255, 190, 140, 100), 0},
        {"riiman_b", Argb(255, 30, 30, 35), Argb(255, 25, 25, 30), Argb(255, 30, 25, 20), tone, 2},
        {"syatu2", Argb(255, 150, 190, 220), Argb(255, 70, 60, 50), Argb(255, 60, 40, 25), tone, 0},
        {"soldier3", Argb(255, 90, 90, 60), Argb(255, 80, 75, 50), Argb(255, 60, 60, 40), tone, 1},
        {"ferrow", Argb(255, 200, 120, 40), Argb(255, 70, 60, 50), Argb(255, 140, 90, 40), tone, 0},
    };
    for (const SkinStyle& s : skins) {
        // Painted once and saved under two names, so both copies match.
        const Image skin = Skin(s, seed++);
        bmp(std::string("model/") + s.name + ".bmp", skin);
        // The offline program names its pictures ".jpg"; the game's loader
        // decodes by content, so the sample keeps them BMP inside.
        bmp(std::string("model/") + s.name + ".jpg", skin);
    }

    // Sky pictures 1 to 5, in the colours of their fog.
    const Image skies[] = {Sky(60, 90, 80, false, 1), Sky(25, 25, 30, true, 2),
                           Sky(10, 20, 30, true, 3), Sky(30, 10, 10, false, 4),
                           Sky(90, 55, 40, false, 5)};
    // The file number is the index plus one; the limit must match the length of skies.
    for (int k = 0; k < 5; ++k) {
        const std::string name = "sky/sky" + std::to_string(k + 1);
        bmp(name + ".bmp", skies[k]);
        bmp(name + ".jpg", skies[k]);
    }
    return ok;
}

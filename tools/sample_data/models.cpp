// Models built from boxes. Units are world units; a model faces -z (the game
// turns it by half a turn), its origin is the feet for bodies and legs, the
// shoulder for arms and the grip for weapons.
//
// Human proportions: drawn at scale 0.9, legs reach 1.05 above the feet, the
// body 1.75 and the head 2.04, the heights at which hits change zone.
#include "tools/sample_data/models.h"

#include <cmath>
#include <vector>

#include "tools/sample_data/x_writer.h"

namespace {

constexpr float Pi = 3.14159265f;
constexpr float HumanScale = 0.9f;
constexpr float HipY = 1.05f / HumanScale;
constexpr float NeckY = 1.75f / HumanScale;
constexpr float CrownY = 2.04f / HumanScale;

// Regions of the 64 x 64 skin picture (see the skin painter).
constexpr UvRect SkinShirt{0.0f, 0.0f, 0.5f, 0.5f};
constexpr UvRect SkinFace{0.5f, 0.0f, 1.0f, 0.25f};
constexpr UvRect SkinHair{0.5f, 0.25f, 1.0f, 0.5f};
constexpr UvRect SkinTrousers{0.0f, 0.5f, 0.5f, 1.0f};
constexpr UvRect SkinSleeve{0.5f, 0.5f, 1.0f, 0.75f};
constexpr UvRect SkinBoots{0.5f, 0.75f, 1.0f, 1.0f};
constexpr UvRect Whole{0.0f, 0.0f, 1.0f, 1.0f};

// Legs: two legs hanging from the hip, each a thigh box and a boot box. Every
// pose has the same vertices in the same order, so in-between frames blend.
ModelBuilder Legs(float leftSwing, float rightSwing, float leftKnee, float rightKnee) {
    ModelBuilder m;
    const float swing[2] = {leftSwing, rightSwing};
    const float knee[2] = {leftKnee, rightKnee};
    for (int side = 0; side < 2; ++side) {
        float x0 = side == 0 ? -0.26f : 0.04f;
        float x1 = x0 + 0.22f;
        int leg = static_cast<int>(m.vertices.size());
        m.AxisBox(x0, 0.55f, -0.11f, x1, HipY, 0.11f, SkinTrousers);
        int shin = static_cast<int>(m.vertices.size());
        m.AxisBox(x0, 0.12f, -0.1f, x1, 0.58f, 0.1f, SkinTrousers);
        m.AxisBox(x0 - 0.01f, 0.0f, -0.2f, x1 + 0.01f, 0.14f, 0.1f, SkinBoots);
        // Bend the knee (shin and boot swing back), then the whole leg at the hip.
        m.RotateX(shin, -knee[side], 0.57f, 0.0f);
        m.RotateX(leg, swing[side], HipY, 0.0f);
    }
    m.AxisBox(-0.27f, HipY - 0.08f, -0.13f, 0.27f, HipY + 0.04f, 0.13f, SkinTrousers);  // belt
    return m;
}

enum class Headgear { Helmet, Cap, Bald, Hood, Robot, Hair };

ModelBuilder Body(Headgear gear, float bulk) {
    ModelBuilder m;
    float w = 0.27f * bulk;
    m.AxisBox(-w, HipY - 0.02f, -0.15f, w, NeckY - 0.1f, 0.15f, SkinShirt);  // chest
    m.AxisBox(-w - 0.02f, NeckY - 0.22f, -0.16f, w + 0.02f, NeckY - 0.04f, 0.16f, SkinShirt);
    m.AxisBox(-0.07f, NeckY - 0.06f, -0.07f, 0.07f, NeckY + 0.02f, 0.07f, SkinFace);  // neck
    float headTop = CrownY - (gear == Headgear::Helmet || gear == Headgear::Cap ? 0.06f : 0.0f);
    if (gear == Headgear::Robot) {
        m.AxisBox(-0.17f, NeckY + 0.02f, -0.17f, 0.17f, CrownY, 0.17f, SkinHair);
        m.AxisBox(-0.12f, NeckY + 0.12f, -0.19f, 0.12f, NeckY + 0.2f, -0.17f, SkinFace);  // visor
        return m;
    }
    m.AxisBox(-0.13f, NeckY + 0.02f, -0.14f, 0.13f, headTop, 0.13f, SkinFace);
    switch (gear) {
        case Headgear::Helmet:
            m.AxisBox(-0.16f, headTop - 0.1f, -0.17f, 0.16f, CrownY, 0.16f, SkinHair);
            break;
        case Headgear::Cap:
            m.AxisBox(-0.14f, headTop - 0.03f, -0.14f, 0.14f, CrownY, 0.14f, SkinHair);
            m.AxisBox(-0.12f, headTop - 0.03f, -0.26f, 0.12f, headTop, -0.14f, SkinHair);  // peak
            break;
        case Headgear::Hood:
            m.AxisBox(-0.15f, NeckY + 0.02f, -0.05f, 0.15f, CrownY + 0.02f, 0.16f, SkinHair);
            break;
        case Headgear::Hair:
            m.AxisBox(-0.14f, headTop - 0.07f, -0.1f, 0.14f, headTop + 0.02f, 0.15f, SkinHair);
            break;
        default:
            break;
    }
    return m;
}

// Arms from the shoulder point; the hands meet where the weapon's grip is.
// `reach` is how far forward the forward hand goes, `drop` how far below the
// shoulder the hands are.
ModelBuilder Arms(float rightReach, float leftReach, float leftX, float drop) {
    ModelBuilder m;
    struct Arm {
        float shoulderX, handX, reach;
    };
    const Arm arms[2] = {{-0.3f, -0.04f, rightReach}, {0.3f, leftX, leftReach}};
    for (const Arm& a : arms) {
        // An upper arm and a forearm as one slanted box each, from shoulder to elbow to hand.
        float ex = (a.shoulderX + a.handX) * 0.5f - (a.shoulderX < 0 ? 0.06f : -0.06f);
        float ey = -drop * 0.6f - 0.12f, ez = -a.reach * 0.5f;
        float hx = a.handX, hy = -drop, hz = -a.reach;
        const float t = 0.06f;
        const float upper[8][3] = {{a.shoulderX - t, -t, t}, {a.shoulderX + t, -t, t},
                                   {ex + t, ey - t, ez},     {ex - t, ey - t, ez},
                                   {a.shoulderX - t, t, t},  {a.shoulderX + t, t, t},
                                   {ex + t, ey + t, ez},     {ex - t, ey + t, ez}};
        m.Box(upper, SkinSleeve);
        const float fore[8][3] = {{ex - t, ey - t, ez}, {ex + t, ey - t, ez}, {hx + t, hy - t, hz},
                                  {hx - t, hy - t, hz}, {ex - t, ey + t, ez}, {ex + t, ey + t, ez},
                                  {hx + t, hy + t, hz}, {hx - t, hy + t, hz}};
        m.Box(fore, SkinSleeve);
        m.AxisBox(hx - 0.05f, hy - 0.05f, hz - 0.05f, hx + 0.05f, hy + 0.05f, hz + 0.05f,
                  SkinBoots);
    }
    return m;
}

enum class WeaponKind { Pistol, Smg, Rifle, Bullpup, Sniper, MachineGun, Shotgun };

struct WeaponModel {
    const char* file;
    WeaponKind kind;
    float forward;  // grip to muzzle along -z
    float up;       // muzzle above the grip
    bool suppressor;
    bool scope;
};

ModelBuilder Weapon(const WeaponModel& w) {
    ModelBuilder m;
    const float bodyH = w.kind == WeaponKind::Pistol ? 0.07f : 0.1f;
    const float bodyW = w.kind == WeaponKind::Pistol ? 0.035f : 0.045f;
    const float y = w.up;
    float barrelStart;
    switch (w.kind) {
        case WeaponKind::Pistol:
            m.AxisBox(-bodyW, y - bodyH, -w.forward * (w.suppressor ? 0.45f : 1.0f), bodyW,
                      y + 0.02f, 0.08f, Whole);                                 // slide
            m.AxisBox(-0.03f, y - 0.2f, 0.0f, 0.03f, y - bodyH, 0.07f, Whole);  // grip
            barrelStart = -w.forward * 0.45f;
            break;
        case WeaponKind::Bullpup:
            m.AxisBox(-bodyW, y - 0.16f, -w.forward * 0.55f, bodyW, y + 0.03f, 0.45f, Whole);
            m.AxisBox(-0.03f, y - 0.3f, -0.05f, 0.03f, y - 0.16f, 0.04f, Whole);  // grip
            m.AxisBox(-0.03f, y - 0.28f, 0.12f, 0.03f, y - 0.16f, 0.22f, Whole);  // magazine
            barrelStart = -w.forward * 0.55f;
            break;
        default: {
            float receiver = w.kind == WeaponKind::Smg ? 0.32f : 0.4f;
            m.AxisBox(-bodyW, y - bodyH, -receiver, bodyW, y + 0.02f, 0.1f, Whole);  // receiver
            m.AxisBox(-0.03f, y - 0.24f, 0.0f, 0.03f, y - bodyH, 0.06f, Whole);      // grip
            float magLen = w.kind == WeaponKind::MachineGun ? 0.16f : 0.07f;
            m.AxisBox(-0.03f, y - (w.kind == WeaponKind::MachineGun ? 0.2f : 0.28f), -0.2f, 0.03f,
                      y - bodyH, -0.2f + magLen, Whole);  // magazine
            float stock = w.kind == WeaponKind::Smg ? 0.25f : 0.38f;
            m.AxisBox(-0.03f, y - 0.12f, 0.1f, 0.03f, y, 0.1f + stock, Whole);  // stock
            barrelStart = -receiver;
            break;
        }
    }
    float muzzle = -w.forward;
    if (barrelStart > muzzle) {
        float r = w.kind == WeaponKind::Shotgun ? 0.03f : 0.018f;
        m.AxisBox(-r, y - 0.03f - r, muzzle, r, y - 0.03f + r, barrelStart, Whole);
    }
    if (w.suppressor) {
        m.AxisBox(-0.03f, y - 0.06f, muzzle, 0.03f, y, muzzle + 0.2f, Whole);
    }
    if (w.scope) {
        m.AxisBox(-0.03f, y + 0.02f, -0.2f, 0.03f, y + 0.08f, 0.1f, Whole);
    }
    return m;
}

ModelBuilder Cylinder(float radius, float y0, float y1, int sides, const UvRect& uv) {
    ModelBuilder m;
    const float inside[3] = {0, (y0 + y1) * 0.5f, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * Pi * i / sides, a1 = 2 * Pi * (i + 1) / sides;
        float u0 = uv.u0 + (uv.u1 - uv.u0) * i / sides;
        float u1 = uv.u0 + (uv.u1 - uv.u0) * (i + 1) / sides;
        const float side[4][3] = {{radius * std::sin(a0), y1, radius * std::cos(a0)},
                                  {radius * std::sin(a1), y1, radius * std::cos(a1)},
                                  {radius * std::sin(a1), y0, radius * std::cos(a1)},
                                  {radius * std::sin(a0), y0, radius * std::cos(a0)}};
        m.Quad(side, {u0, uv.v0, u1, uv.v1}, inside);
    }
    // Top and bottom as fans of quads (a degenerate corner at the axis).
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? y1 : y0;
        const float in[3] = {0, cap == 0 ? y - 1.0f : y + 1.0f, 0};
        for (int i = 0; i < sides; i += 2) {
            float a0 = 2 * Pi * i / sides, a1 = 2 * Pi * (i + 1) / sides,
                  a2 = 2 * Pi * (i + 2) / sides;
            const float q[4][3] = {{0, y, 0},
                                   {radius * std::sin(a0), y, radius * std::cos(a0)},
                                   {radius * std::sin(a1), y, radius * std::cos(a1)},
                                   {radius * std::sin(a2), y, radius * std::cos(a2)}};
            m.Quad(q, {uv.u0, uv.v0, uv.u0 + 0.1f, uv.v0 + 0.1f}, in);
        }
    }
    return m;
}

// A dome seen from inside: the upper half of a sphere and a short skirt below
// the horizon. u runs round the horizon, v from the zenith down.
ModelBuilder SkyDome() {
    ModelBuilder m;
    const float radius = 3.5f;
    const int around = 16, rows = 6;
    for (int r = 0; r < rows; ++r) {
        // Elevations from the zenith down to 20 degrees below the horizon.
        float e0 = Pi / 2 - (Pi / 2 + 0.35f) * r / rows;
        float e1 = Pi / 2 - (Pi / 2 + 0.35f) * (r + 1) / rows;
        for (int i = 0; i < around; ++i) {
            float a0 = 2 * Pi * i / around, a1 = 2 * Pi * (i + 1) / around;
            auto point = [&](float e, float a, float* p) {
                p[0] = radius * std::cos(e) * std::sin(a);
                p[1] = radius * std::sin(e);
                p[2] = radius * std::cos(e) * std::cos(a);
            };
            float q[4][3];
            point(e0, a0, q[0]);
            point(e0, a1, q[1]);
            point(e1, a1, q[2]);
            point(e1, a0, q[3]);
            // Seen from inside: the "inside" point lies beyond the dome.
            float beyond[3] = {(q[0][0] + q[2][0]) * 2, (q[0][1] + q[2][1]) * 2,
                               (q[0][2] + q[2][2]) * 2};
            m.Quad(q,
                   {float(i) / around, float(r) / rows, float(i + 1) / around, float(r + 1) / rows},
                   beyond);
        }
    }
    return m;
}

}  // namespace

bool WriteModels(const std::string& data) {
    const std::string model = data + "/model/";
    const std::string weapon = model + "weapon/";
    const std::string article = data + "/article/";
    bool ok = true;
    auto write = [&ok](const std::string& path, const ModelBuilder& m) {
        ok = WriteXModel(path, m) && ok;
    };

    // Legs: standing, six running frames, four walking frames.
    write(model + "leg.x", Legs(0, 0, 0, 0));
    for (int i = 0; i < 6; ++i) {
        float phase = 2 * Pi * i / 6;
        float s = std::sin(phase);
        write(model + "run0" + std::to_string(i + 1) + ".x",
              Legs(0.7f * s, -0.7f * s, 0.9f * std::max(0.0f, -std::cos(phase)) + 0.2f,
                   0.9f * std::max(0.0f, std::cos(phase)) + 0.2f));
    }
    for (int i = 0; i < 4; ++i) {
        float phase = 2 * Pi * i / 4;
        float s = std::sin(phase);
        write(model + "walk0" + std::to_string(i + 1) + ".x",
              Legs(0.35f * s, -0.35f * s, 0.3f * std::max(0.0f, -std::cos(phase)),
                   0.3f * std::max(0.0f, std::cos(phase))));
    }

    // Upper bodies of the human types.
    write(model + "up0.x", Body(Headgear::Helmet, 1.0f));
    write(model + "up1.x", Body(Headgear::Cap, 1.0f));
    write(model + "up2.x", Body(Headgear::Bald, 1.05f));
    write(model + "up3.x", Body(Headgear::Robot, 1.15f));
    write(model + "up4.x", Body(Headgear::Hair, 0.92f));
    write(model + "up5.x", Body(Headgear::Hood, 1.0f));

    // Arms: no weapon, the two-handed pose, the one-handed pose.
    write(model + "arm00.x", Arms(0.25f, 0.25f, 0.25f, 0.45f));
    write(model + "arm01.x", Arms(0.35f, 0.62f, 0.04f, 0.15f));
    write(model + "arm02.x", Arms(0.58f, 0.55f, -0.02f, 0.12f));

    const WeaponModel weapons[] = {
        {"psg1", WeaponKind::Sniper, 0.8f, 0.06f, false, true},
        {"mp5", WeaponKind::Smg, 0.44f, 0.08f, false, false},
        {"m92f", WeaponKind::Pistol, 0.23f, 0.11f, false, false},
        {"mac10", WeaponKind::Smg, 0.35f, 0.2f, false, false},
        {"p90", WeaponKind::Bullpup, 0.45f, 0.03f, false, false},
        {"glock18", WeaponKind::Pistol, 0.28f, 0.1f, false, false},
        {"de", WeaponKind::Pistol, 0.2f, 0.03f, false, false},
        {"aug", WeaponKind::Bullpup, 0.51f, 0.03f, false, true},
        {"ak47", WeaponKind::Rifle, 0.78f, 0.0f, false, false},
        {"mp5sd", WeaponKind::Smg, 0.65f, 0.05f, true, false},
        {"m249", WeaponKind::MachineGun, 0.77f, 0.01f, false, false},
        {"m4", WeaponKind::Rifle, 0.79f, 0.1f, false, false},
        {"ump", WeaponKind::Smg, 0.6f, 0.12f, false, false},
        {"cg", WeaponKind::Pistol, 0.2f, 0.1f, false, false},
        {"m1", WeaponKind::Shotgun, 0.64f, 0.05f, false, false},
        {"famas", WeaponKind::Bullpup, 0.48f, 0.03f, false, false},
        {"mk23", WeaponKind::Pistol, 0.28f, 0.08f, false, false},
        {"mk23sd", WeaponKind::Pistol, 0.72f, 0.08f, true, false},
    };
    for (const WeaponModel& w : weapons)
        write(weapon + w.file + ".x", Weapon(w));

    {
        ModelBuilder grenade;
        grenade.AxisBox(-0.06f, -0.08f, -0.06f, 0.06f, 0.08f, 0.06f, Whole);
        grenade.AxisBox(-0.03f, 0.08f, -0.03f, 0.03f, 0.12f, 0.05f, Whole);
        write(weapon + "grenade.x", grenade);
        ModelBuilder suitcase;  // the carried case
        suitcase.AxisBox(-0.08f, -0.3f, -0.3f, 0.08f, 0.1f, 0.3f, Whole);
        suitcase.AxisBox(-0.02f, 0.1f, -0.1f, 0.02f, 0.16f, 0.1f, Whole);
        write(weapon + "case.x", suitcase);
        ModelBuilder bullet;
        bullet.AxisBox(-0.01f, -0.01f, -0.12f, 0.01f, 0.01f, 0.12f, Whole);
        write(model + "bullet.x", bullet);
    }

    // Articles, standing on their origin.
    write(article + "can.x", Cylinder(0.25f, 0.0f, 0.8f, 12, Whole));
    {
        ModelBuilder pc;  // a monitor on its foot
        pc.AxisBox(-0.3f, 0.1f, -0.25f, 0.3f, 0.55f, 0.2f, Whole);
        pc.AxisBox(-0.1f, 0.0f, -0.1f, 0.1f, 0.1f, 0.1f, Whole);
        write(article + "pc.x", pc);
        ModelBuilder pc2;  // a tower case
        pc2.AxisBox(-0.15f, 0.0f, -0.35f, 0.15f, 0.7f, 0.35f, Whole);
        write(article + "pc2.x", pc2);
        ModelBuilder pc3;  // a flat keyboard and screen
        pc3.AxisBox(-0.35f, 0.0f, -0.3f, 0.35f, 0.05f, 0.0f, Whole);
        pc3.AxisBox(-0.32f, 0.05f, 0.0f, 0.32f, 0.45f, 0.06f, Whole);
        write(article + "pc3.x", pc3);
        // The broken forms: the same shapes knocked lower and askew.
        ModelBuilder pcw;
        pcw.AxisBox(-0.3f, 0.0f, -0.25f, 0.3f, 0.3f, 0.2f, Whole);
        pcw.RotateX(0, 0.5f, 0.0f, 0.0f);
        write(article + "pc_w.x", pcw);
        ModelBuilder pc2w;
        pc2w.AxisBox(-0.35f, 0.0f, -0.15f, 0.35f, 0.3f, 0.15f, Whole);
        write(article + "pc2_w.x", pc2w);
        ModelBuilder pc3w;
        pc3w.AxisBox(-0.35f, 0.0f, -0.3f, 0.35f, 0.05f, 0.05f, Whole);
        pc3w.AxisBox(-0.32f, 0.0f, 0.05f, 0.32f, 0.06f, 0.45f, Whole);
        write(article + "pc3_w.x", pc3w);
        ModelBuilder chair;
        chair.AxisBox(-0.25f, 0.4f, -0.25f, 0.25f, 0.48f, 0.25f, Whole);  // seat
        chair.AxisBox(-0.25f, 0.48f, 0.2f, 0.25f, 1.0f, 0.25f, Whole);    // back
        for (int i = 0; i < 4; ++i) {
            float x = i % 2 ? 0.2f : -0.25f, z = i / 2 ? 0.2f : -0.25f;
            chair.AxisBox(x, 0.0f, z, x + 0.05f, 0.4f, z + 0.05f, Whole);
        }
        write(article + "isu.x", chair);
        ModelBuilder box;  // a cardboard box
        box.AxisBox(-0.35f, 0.0f, -0.35f, 0.35f, 0.6f, 0.35f, Whole);
        write(article + "dan.x", box);
    }
    {
        ModelBuilder cone = Cylinder(0.08f, 0.05f, 0.75f, 8, Whole);
        // Taper the sides: every vertex above the base moves towards the axis.
        for (ModelVertex& v : cone.vertices) {
            float t = (v.y - 0.05f) / 0.7f;
            v.x *= 3.0f * (1 - t) + t;
            v.z *= 3.0f * (1 - t) + t;
        }
        cone.AxisBox(-0.3f, 0.0f, -0.3f, 0.3f, 0.05f, 0.3f, Whole);
        write(article + "cone.x", cone);
    }

    write(data + "/sky/sky.x", SkyDome());
    return ok;
}

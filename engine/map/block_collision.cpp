// Block collision queries: linear passes over the blocks, most of them
// rejected by the band filter before any per-face work.
#include "engine/map/block_collision.h"

#include <cassert>
#include <cmath>
#include <initializer_list>

namespace {

// A little below a right angle (the single-precision constant): a point on a
// face's plane is not behind it.
constexpr float BehindAngle = 1.570796f;
// How far past a segment's crossing of a face plane the inside test looks.
constexpr float EntryNudge = 0.001f;

// The inside test is the inner loop of every query. acos is monotone, so
// AngleBetween(d, n) <= BehindAngle holds exactly when the dot product it
// takes the arc cosine of is at least `cosine`: the smallest double whose arc
// cosine does not exceed the angle, found once by bisection. `sureSquared`
// bounds the squared cosine above which the answer cannot depend on the
// rounding of a normalised direction (see IsBehindFace).
struct BehindLimits {
    double cosine;
    double sureSquared;
};

const BehindLimits& Limits() {
    static const BehindLimits limits = [] {
        double lo = 0.0, hi = 0.001;  // acos(lo) > BehindAngle >= acos(hi)
        for (;;) {
            double mid = lo + (hi - lo) / 2;
            if (mid == lo || mid == hi) break;
            (std::acos(mid) <= BehindAngle ? hi : lo) = mid;
        }
        return BehindLimits{hi, (hi + 2e-7) * (hi + 2e-7)};
    }();
    return limits;
}

float Length(const Vector3& v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v.x) * v.x +
                                        static_cast<double>(v.y) * v.y +
                                        static_cast<double>(v.z) * v.z));
}

Vector3 Difference(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Same terms in the same order as AngleBetween.
double Dot(const Vector3& a, const Vector3& b) {
    return static_cast<double>(a.z) * b.z + static_cast<double>(a.y) * b.y +
           static_cast<double>(a.x) * b.x;
}

// d = Normalize(centre - p); behind when AngleBetween(d, normal) <= BehindAngle.
//
// Normalising rounds each component by at most 2^-24 of itself, which moves
// the dot product by at most 6e-8, well inside the margins below: a
// direction clearly on one side of the limit is decided without the square
// root, and only the narrow band around it is normalised and compared as
// AngleBetween would.
bool IsBehindFace(const BlockMap& map, int b, int f, const Vector3& p) {
    const Vector3& n = map.faceNormal[b][f];
    Vector3 d = Difference(map.faceCenter[b][f], p);
    double dn = Dot(d, n);
    if (dn <= 0.0) return false;
    const BehindLimits& limits = Limits();
    if (dn * dn >= limits.sureSquared * Dot(d, d)) return true;
    Normalize(d);
    return Dot(d, n) >= limits.cosine;
}

bool IsInsideBlock(const BlockMap& map, int b, const Vector3& p) {
    for (int f = 0; f < BlockFaceCount; f++) {
        if (!IsBehindFace(map, b, f, p)) return false;
    }
    return true;
}

struct Bands {
    int x, z;
};

Bands BandsOf(const BlockMap& map, const Vector3& p) {
    return {BandOf(p.x, map.bandThresholdX), BandOf(p.z, map.bandThresholdZ)};
}

bool PassesBands(const BlockMap& map, int b, Bands bands) {
    return (map.bandMaskX[b] >> bands.x & 1) && (map.bandMaskZ[b] >> bands.z & 1);
}

// The segment and what every face test of it needs.
struct Segment {
    Vector3 start, end;
    float length;
    double farSquared;  // squared distances above this mean longer than length
    double scale;       // 1 + the largest coordinate magnitude of the ends
    Vector3 nudge;
    bool filtered;  // start and end share their bands: only those blocks
    Bands bands;
};

Segment MakeSegment(const BlockMap& map, const Vector3& start, const Vector3& end) {
    Vector3 along = Difference(end, start);
    double lengthSquared = Dot(along, along);
    // The bound holds while lengths round with single precision's relative
    // error, that is above the denormal range.
    double farSquared = lengthSquared > 1e-60 ? lengthSquared * (1.0 + 1e-6) : HUGE_VAL;
    double scale = 1.0;
    for (float c : {start.x, start.y, start.z, end.x, end.y, end.z}) {
        scale = std::fmax(scale, 1.0 + std::fabs(c));
    }
    Segment s{start, end, Length(along), farSquared, scale, along, false, {}};
    Normalize(s.nudge);
    s.nudge = {s.nudge.x * EntryNudge, s.nudge.y * EntryNudge, s.nudge.z * EntryNudge};
    Bands a = BandsOf(map, start);
    Bands b = BandsOf(map, end);
    s.filtered = a.x == b.x && a.z == b.z;
    s.bands = a;
    return s;
}

double PlaneValue(const Plane& p, const Vector3& v) {
    return static_cast<double>(p.a) * v.x + static_cast<double>(p.b) * v.y +
           static_cast<double>(p.c) * v.z + p.d;
}

// True when the segment lies clearly in front of one of block b's face
// planes. A point inside b is behind every face, so no point of the segment
// nor 0.001 past either end (where an entry is checked) can be inside b: the
// segment enters none of its faces. The margin covers the nudge and the
// rounding of the crossing points and of the planes many times over.
bool SegmentMissesBlock(const BlockMap& map, const Segment& s, int b) {
    for (int f = 0; f < BlockFaceCount; f++) {
        const Plane& p = map.facePlane[b][f];
        double margin = EntryNudge * 1.01 + 1e-5 * (s.scale + std::fabs(p.d));
        if (PlaneValue(p, s.start) > margin && PlaneValue(p, s.end) > margin) return true;
    }
    return false;
}

// Where the segment enters block b through face f, with its distance from the
// start; false when it does not enter there.
bool EntersThroughFace(const BlockMap& map, const Segment& s, int b, int f, Vector3& hit,
                       float& distance) {
    Float3 h;
    if (!PlaneIntersectLine(map.facePlane[b][f], {s.start.x, s.start.y, s.start.z},
                            {s.end.x, s.end.y, s.end.z}, &h)) {
        return false;
    }
    hit = {h.x, h.y, h.z};
    Vector3 fromStart = Difference(s.start, hit), fromEnd = Difference(s.end, hit);
    // Most crossings lie far off the segment: squared lengths beyond this
    // bound round to lengths above len for sure, without the square roots.
    if (Dot(fromStart, fromStart) > s.farSquared || Dot(fromEnd, fromEnd) > s.farSquared) {
        return false;
    }
    distance = Length(fromStart);
    if (distance > s.length || Length(fromEnd) > s.length) return false;
    Vector3 ahead{hit.x + s.nudge.x, hit.y + s.nudge.y, hit.z + s.nudge.z};
    return IsInsideBlock(map, b, ahead);
}

// Calls visit(b, f, hit, distance) for every entry in block and face order
// until it returns false.
template <typename Visit>
void ForEachEntry(const BlockMap& map, const Vector3& start, const Vector3& end, Visit visit) {
    Segment s = MakeSegment(map, start, end);
    for (int b = 0; b < map.blockCount; b++) {
        if (s.filtered && !PassesBands(map, b, s.bands)) continue;
        if (SegmentMissesBlock(map, s, b)) continue;
        for (int f = 0; f < BlockFaceCount; f++) {
            Vector3 hit;
            float distance;
            if (EntersThroughFace(map, s, b, f, hit, distance) && !visit(b, f, hit, distance)) {
                return;
            }
        }
    }
}

}  // namespace

int IsPointInBlock(const BlockMap& map, float x, float y, float z) {
    Vector3 p{x, y, z};
    Bands bands = BandsOf(map, p);
    for (int b = 0; b < map.blockCount; b++) {
        if (PassesBands(map, b, bands) && IsInsideBlock(map, b, p)) return 1;
    }
    return 0;
}

int FindBlockContaining(BlockMap& map, float x, float y, float z, int id, int8_t& face) {
    assert(id >= 0 && id < CollisionObjectIds);
    Vector3 p{x, y, z};
    Bands bands = BandsOf(map, p);
    int result = -1;
    for (int b = 0; b < map.blockCount; b++) {
        if (!PassesBands(map, b, bands)) continue;
        int8_t& cached = map.entryFaceCache[b][id];
        // Starting at the face that separated the point last time rejects an
        // outside point at once, and keeps the cache on the face it crossed.
        int f = cached;
        bool inside = true;
        for (int i = 0; i < BlockFaceCount; i++) {
            if (!IsBehindFace(map, b, f, p)) {
                cached = static_cast<int8_t>(f);
                inside = false;
                break;
            }
            f = f == BlockFaceCount - 1 ? 0 : f + 1;
        }
        if (inside) {
            face = cached;
            result = b;
        }
    }
    return result;
}

int SegmentNearestBlockHit(const BlockMap& map, const Vector3& start, const Vector3& end,
                           Vector3* hit) {
    int best = -1;
    float bestDistance = 0.0f;
    ForEachEntry(map, start, end, [&](int b, int f, const Vector3& h, float distance) {
        if (best == -1 || distance < bestDistance) {
            best = b * BlockFaceCount + f;
            bestDistance = distance;
            if (hit) *hit = h;
        }
        return true;
    });
    return best;
}

int SegmentHitsBlock(const BlockMap& map, const Vector3& start, const Vector3& end) {
    int hits = 0;
    ForEachEntry(map, start, end, [&](int, int, const Vector3&, float) {
        hits = 1;
        return false;
    });
    return hits;
}

int SlideAgainstBlock(BlockMap& map, float probeX, float probeY, float probeZ, float& x, float& y,
                      float& z, float oldX, float oldY, float oldZ, int id, int8_t mode) {
    int8_t face = 0;
    int b = FindBlockContaining(map, probeX, probeY, probeZ, id, face);
    if (b == -1) return 0;
    float y0 = y;
    Vector3 d{x - oldX, y - oldY, z - oldZ};
    float length = Length(d);
    Normalize(d);
    const Vector3& n = map.faceNormal[b][face];
    double alpha = AngleBetween(d, n);
    // 0 for a move straight back out, about 1 along the face, about 0 (just
    // below, as 3.141592 is) head-on.
    float t = alpha == 0.0 ? 0.0f : static_cast<float>(3.141592f / alpha - 1.0);
    Vector3 w{d.x + n.x, d.y + n.y, d.z + n.z};
    Normalize(w);
    Vector3 v{t * d.x + (1.0f - t) * w.x, t * d.y + (1.0f - t) * w.y, t * d.z + (1.0f - t) * w.z};
    if (v.x == 0.0f && v.y == 0.0f) v = n;
    Normalize(v);
    float step = t * length;
    x = oldX + step * v.x;
    y = oldY + step * v.y;
    z = oldZ + step * v.z;
    if (IsPointInBlock(map, x, y, z)) {
        x = oldX;
        y = oldY;
        z = oldZ;
    }
    if (mode == 1) {
        if (y0 < y) y = y0;
    } else if (mode == 2) {
        y = y0;
    }
    return 1;
}

// The five questions every moving thing asks the block map: is a point inside
// a block, which block holds it and through which face did it come in, where
// does a segment first enter a block, does it enter any, and where should a
// point that has just moved into a block be put instead.
//
// All coordinates are world units. A point is behind a face when the angle
// between the face normal and the direction from the point to the face centre
// is at most 1.570796 (a little below a right angle); it is inside a block
// when it is behind all six faces, so a point on a face is outside. Faces are
// named across the map by their global index, block * 6 + face.
#pragma once

#include <cstdint>

#include "engine/map/block_data.h"

// 1 when the point lies inside some block, else 0.
int IsPointInBlock(const BlockMap& map, float x, float y, float z);

// The highest-numbered block that holds the point, or -1. `face` receives the
// block's entry face: the face that last separated this object's point from
// the block (0 for an object never seen outside it); untouched on -1.
// `id` is the caller's object id, 0 to 199. Updates the entry-face cache.
int FindBlockContaining(BlockMap& map, float x, float y, float z, int id, int8_t& face);

// Global face index of the entry into a block nearest to start, or -1. A hit
// counts only where the segment enters a block (0.001 further along is
// inside it); of equal distances the lowest index wins. `hit` (may be null)
// is written only on a hit.
int SegmentNearestBlockHit(const BlockMap& map, const Vector3& start, const Vector3& end,
                           Vector3* hit);

// 1 when the segment enters any block, else 0.
int SegmentHitsBlock(const BlockMap& map, const Vector3& start, const Vector3& end);

// When the probe point lies inside a block, bends the move from old to
// (x, y, z) along the face it came in through and returns 1; the result is
// put back to old when it would still be inside a block. Mode 1 never lets
// the slide raise y above the height given, mode 2 keeps that height, mode 0
// leaves y as computed. Returns 0 and changes nothing when the probe is free.
int SlideAgainstBlock(BlockMap& map, float probeX, float probeY, float probeZ, float& x, float& y,
                      float& z, float oldX, float oldY, float oldZ, int id, int8_t mode);

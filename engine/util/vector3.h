// Vector3: the three-float vector of the world (positions, directions, normals).
#pragma once

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

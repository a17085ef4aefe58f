// Lights, materials and the lighting equation (lighting.cpp).
#pragma once

#include "matrix.h"

namespace gl11 {

struct Light {
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 position{0, 0, 1, 0}; // in eye coordinates, as placed by glLightfv
    float spotDirection[3] = {0, 0, -1}; // in eye coordinates too
    float spotExponent = 0;
    float spotCutoff = 180;
    float attenuation[3] = {1, 0, 0}; // constant, linear, quadratic
    bool enabled = false;

    // Worked out from the above when glLight changes it, rather than for every vertex:
    float point[3] = {0, 0, 0};     // a positional light's place: position over its w
    float toward[3] = {0, 0, 1};    // a directional light's direction, normalised
    float spotUnit[3] = {0, 0, -1}; // spotDirection, normalised
    float spotCosCutoff = -1;       // the cosine of spotCutoff
};

struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
    Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    float shininess = 0;
};

// A part of a material, as a bit of State::materialWritten.
enum MaterialPart : unsigned {
    kAmbientPart = 1,
    kDiffusePart = 2,
    kSpecularPart = 4,
    kEmissionPart = 8,
    kShininessPart = 16,
};

// Lights one vertex (eye position and eye normal) with a material; the result is clamped.
Vec4 lightVertex(const Vec4 &eye, const float normal[3], const Material &material);

} // namespace gl11

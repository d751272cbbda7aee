/*
 * Holds the GLSL ES sources of four programs as string literals, which live as long as the process
 * and need no freeing. The vertex and fragment function of a pair must agree on their out and in
 * variables, and attribute locations and uniform names must match what GlRenderer sets. Mesh and
 * background shaders compute in linear light and end with toSrgb, using the functions of the
 * macro, which the compiler joins in as neighbouring literals. The version directive has to be the
 * very first line, so it stands before the macro and directly after an opening bracket.
 */
#include "engine/gl/GlShaders.h"

namespace Engine {

namespace {
// Shared by the fragment shaders: sRGB transfer functions and the tone curve.
#define LAPIDARY_COLOUR_FUNCTIONS                                                                     \
    "vec3 toLinear(vec3 c) {\n"                                                                       \
    "    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));\n"       \
    "}\n"                                                                                             \
    "vec3 toSrgb(vec3 c) {\n"                                                                         \
    "    c = clamp(c, 0.0, 1.0);\n"                                                                   \
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));\n" \
    "}\n"                                                                                             \
    "vec3 toneMap(vec3 c) { return c / (1.0 + 0.25 * max(c - 0.8, 0.0)); }\n"
}  // namespace

// Locations 0 and 1 are the position and normal laid out by GpuMesh. The untransformed position is
// handed on as vLocal so that the stone's grain sticks to the mesh when the model moves. The
// normal is not normalised here, since interpolation would shorten it again.
const char* GlShaders::MeshVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";
}

// Picks a normal, then one of five looks by uShading, whose numbers come from ShadingIndex. Light
// stays linear and may exceed 1 until the last line: toneMap leaves values up to 0.8 alone and
// bends higher ones, 1.0 to about 0.95, and toSrgb clamps the rest.
const char* GlShaders::MeshFragment() {
    // The flat normal comes from screen derivatives of the world position, so it is constant
    // across a triangle and needs no vertex data. Gems and ghosts use it even on smooth meshes.
    // Turning N towards the viewer makes the sign of the cross product irrelevant. The fresnel
    // term runs from 0.04 head-on to 1 at grazing angles; a gem with alpha 0.5 thus goes from 0.52
    // to fully opaque at its edges.
    return "#version 300 es\nprecision highp float;\n" LAPIDARY_COLOUR_FUNCTIONS R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform vec3 uEye;
uniform int uShading;
uniform int uSmooth;
out vec4 fragColor;

const vec3 kKey = vec3(-0.45, 0.75, -0.5);
const vec3 kFill = vec3(0.7, 0.15, -0.6);
const vec3 kRim = vec3(0.1, 0.35, 1.0);

// A studio around the stage: dark floor, a soft sky, two soft boxes and a strip light.
vec3 environment(vec3 d) {
    vec3 c = mix(vec3(0.02, 0.02, 0.03), vec3(0.55, 0.6, 0.72), smoothstep(-0.35, 0.7, d.y));
    c += vec3(7.0) * smoothstep(0.93, 0.975, dot(d, normalize(vec3(-0.55, 0.6, -0.6))));
    c += vec3(4.0) * smoothstep(0.95, 0.985, dot(d, normalize(vec3(0.75, 0.35, -0.45))));
    c += vec3(2.5) * smoothstep(0.985, 0.995, dot(d, normalize(vec3(0.0, 0.98, 0.2))));
    c += vec3(1.5) * smoothstep(0.9, 0.97, dot(d, normalize(vec3(0.2, 0.1, 1.0))));
    return c;
}

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

void main() {
    vec3 albedo = toLinear(uColor.rgb);
    vec3 V = normalize(uEye - vWorld);
    vec3 flatNormal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 N = (uSmooth == 1 && uShading != 1 && uShading != 4) ? normalize(vNormal) : flatNormal;
    if (dot(N, V) < 0.0) {
        N = -N;  // lit from the viewer's side: two-sided surfaces and back-face passes
    }
    float NdotV = clamp(dot(N, V), 0.0, 1.0);
    vec3 L1 = normalize(kKey);
    vec3 L2 = normalize(kFill);
    vec3 L3 = normalize(kRim);
    vec3 R = reflect(-V, N);
    float fresnel = 0.04 + 0.96 * pow(1.0 - NdotV, 5.0);
    vec3 colour;
    float alpha = uColor.a;
    if (uShading == 0) {
        // Rough stone: grain in the albedo, soft wrapped diffuse light, a faint broad sheen.
        float grain = noise(vLocal * 18.0) * 0.6 + noise(vLocal * 55.0) * 0.4;
        vec3 base = albedo * (0.75 + 0.5 * grain);
        float diffuse = max(dot(N, L1), 0.0) * 1.6 + max(dot(N, L2), 0.0) * 0.45 + 0.18 + 0.12 * N.y;
        float sheen = pow(max(dot(R, L1), 0.0), 6.0) * 0.08;
        colour = base * diffuse + vec3(sheen) + albedo * pow(max(dot(N, L3), 0.0), 2.0) * 0.25;
        alpha = 1.0;
    } else if (uShading == 1) {
        // Faceted gem: the body colour glows through, the facets mirror the studio.
        vec3 reflected = environment(R);
        float diffuse = max(dot(N, L1), 0.0) * 0.6 + 0.35;
        vec3 body = albedo * diffuse + albedo * environment(refract(-V, N, 0.6)) * 0.45;
        float sparkle = pow(max(dot(R, L1), 0.0), 180.0) * 12.0 + pow(max(dot(R, L2), 0.0), 120.0) * 5.0;
        float mirror = mix(0.08, 0.9, fresnel);
        colour = body * (1.0 - mirror * 0.5) + reflected * mirror * mix(vec3(1.0), albedo, 0.6) + vec3(sparkle);
        alpha = mix(uColor.a, 1.0, fresnel);
    } else if (uShading == 2) {
        // Polished metal: the studio tinted by the metal, white towards grazing angles.
        vec3 F = mix(albedo, vec3(1.0), pow(1.0 - NdotV, 5.0));
        float highlight = pow(max(dot(R, L1), 0.0), 90.0) * 6.0 + pow(max(dot(R, L2), 0.0), 60.0) * 2.0;
        colour = F * (environment(R) * 0.9 + highlight) + albedo * 0.05;
        alpha = 1.0;
    } else if (uShading == 3) {
        colour = albedo;
    } else {
        // See-through ghost: faint body, bright rim.
        float rim = pow(1.0 - NdotV, 1.5);
        colour = albedo * (0.6 + 1.4 * rim);
        alpha = clamp(uColor.a * 0.8 + rim * 0.65, 0.0, 1.0);
    }
    fragColor = vec4(toSrgb(toneMap(colour)), alpha);
}
)";
}

// Derives the positions from gl_VertexID, so no buffer is needed. Vertices 0, 1 and 2 get the
// corners (0, 0), (2, 0) and (0, 2), which become (-1, -1), (3, -1) and (-1, 3) in clip space: one
// triangle that covers the whole viewport, with no diagonal seam.
const char* GlShaders::BackgroundVertex() {
    return R"(#version 300 es
out float vHeight;
out float vAcross;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y * 0.5;
    vAcross = corner.x * 0.5;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Both colours are made linear before mixing and the result is converted back at the end, so the
// blend is one of light, not of sRGB numbers. toneMap is not used here; the clamp in toSrgb
// catches what the glow lifts above 1.
const char* GlShaders::BackgroundFragment() {
    return "#version 300 es\nprecision highp float;\n" LAPIDARY_COLOUR_FUNCTIONS R"(
in float vHeight;
in float vAcross;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0));
    vec3 c = mix(toLinear(uBottom), toLinear(uTop), t);
    // A soft light behind the stage, above the middle, and a vignette darkening the corners.
    c *= 1.0 + 0.25 * exp(-pow(vHeight - 0.62, 2.0) * 12.0);
    vec2 fromMiddle = vec2((vAcross - 0.5) * 1.2, (vHeight - 0.55) * 1.4);
    c *= 1.0 - 0.35 * smoothstep(0.55, 1.0, length(fromMiddle));
    fragColor = vec4(toSrgb(c), 1.0);
}
)";
}

// DrawParticles has already placed the corners in world space, so there is no model matrix. The
// corner runs from -1 to 1 across the square and is interpolated for the fragment shader.
const char* GlShaders::ParticleVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Makes a soft disc of the square: full strength up to 0.55 from the centre, half at 0.775,
// nothing from 1 on. The square's corners, about 1.41 away, therefore vanish. The colour is
// written as given, without a transfer function.
const char* GlShaders::ParticleFragment() {
    return R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float falloff = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * falloff);
}
)";
}

// End points arrive in world space, seven floats per vertex as DrawLines packs them.
const char* GlShaders::LineVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// DrawLines gives both ends the same colour, so interpolation leaves it constant; its alpha takes
// part in blending.
const char* GlShaders::LineFragment() {
    return R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

}  // namespace Engine

/*
 * Supplies the GLSL source text for four programs: meshes, the gradient background, particles and
 * lines. Each program is a vertex and a fragment function whose out and in variables must agree in
 * name and type, or the pair fails to link. Vertex inputs have fixed layout locations, so the
 * attribute setup has to follow those numbers. The shared colour functions are a macro so that the
 * preprocessor can paste them between neighbouring string literals of the mesh and background
 * fragment shaders; particles and lines pass their colours through unconverted. The functions keep
 * no state and touch no GL object, so they can be called in any order and without a context.
 */
#include "engine/gl/GlShaders.h"

#include <string>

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

// Positions go through world space so that the fragment stage can light there, while vLocal keeps
// noise, sparkles and facet patterns fixed to the mesh as it turns. uNormalMatrix has to be the
// inverse transpose of the model's 3x3, because its transpose is used here as the inverse: with a
// uniform scale of 2 it is 0.5 times the identity, and a world offset of (0, 0, 4) to the eye
// becomes (0, 0, 2). A plain rotation there would bend vLocalView under uneven scaling. Neither
// vNormal nor vLocalView is normalised here, since interpolation would change the length again;
// the fragment shader does it per pixel.
const char* GlShaders::MeshVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uEye;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalView;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vNormal = uNormalMatrix * aNormal;
    // The inverse of the model's 3x3 is the normal matrix transposed: the way to the eye in mesh space.
    vLocalView = transpose(uNormalMatrix) * (uEye - world.xyz);
    gl_Position = uViewProjection * world;
}
)";
}

namespace {
// The mesh fragment shader after its header; SHADING (Shading's order) picks the lighting.
const char* const kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalView;
uniform vec4 uColor;
uniform vec3 uEye;
uniform int uSmooth;
uniform vec3 uOptics;   // refractive index, dispersion, sparkle
uniform vec3 uCrystal;  // grain, translucency, depth
uniform float uTime;
out vec4 fragColor;

const vec3 kKey = vec3(-0.45, 0.75, -0.5);
const vec3 kFill = vec3(0.7, 0.15, -0.6);
const vec3 kRim = vec3(0.1, 0.35, 1.0);

// A soft box: a lit rectangle seen in direction `centre`, `across` and `up` its axes (the three
// orthonormal), `halfSize` the tangents of its half angles, its border `edge` wide; brightest in the
// middle, so that a flat mirror shows a gradient across it.
float softBox(vec3 d, vec3 centre, vec3 across, vec3 up, vec2 halfSize, float edge) {
    float facing = dot(d, centre);
    vec2 q = abs(vec2(dot(d, across), dot(d, up))) / max(facing, 0.05);
    vec2 inside = smoothstep(halfSize + edge, halfSize - edge, q);
    return step(0.05, facing) * inside.x * inside.y * (1.0 - 0.3 * q.y / halfSize.y);
}

// The studio around the stage: a dark floor, a horizon, a cool sky, soft boxes in front of the stage and
// behind it, and a strip light overhead. Sharp-edged enough that refraction splits colours at the edges.
vec3 studio(vec3 d) {
    vec3 c = mix(vec3(0.012, 0.011, 0.016), vec3(0.13, 0.12, 0.14), smoothstep(-0.5, 0.0, d.y));
    c = mix(c, vec3(0.3, 0.34, 0.44), smoothstep(0.05, 0.9, d.y));
    c += vec3(0.22, 0.2, 0.18) * exp(-abs(d.y) * 16.0);
    c += vec3(7.0, 6.8, 6.4) * softBox(d, vec3(-0.5495, 0.5495, -0.6294), vec3(0.754, 0.0017, -0.6568),
                                       vec3(0.3599, 0.8355, 0.4152), vec2(0.42, 0.3), 0.03);
    c += vec3(3.6, 3.8, 4.2) * softBox(d, vec3(0.6991, 0.2996, -0.6492), vec3(0.6806, -0.0004, 0.7327),
                                       vec3(-0.2192, 0.9541, 0.2042), vec2(0.22, 0.5), 0.03);
    c += vec3(3.0) * softBox(d, vec3(0.0, 1.0, 0.0), vec3(1.0, 0.0, 0.0), vec3(0.0, 0.0, 1.0), vec2(0.12, 0.9), 0.02);
    c += vec3(2.6, 2.4, 2.2) * softBox(d, vec3(0.144, 0.24, 0.96), vec3(0.9896, -0.0349, -0.1397),
                                       vec3(0.0, -0.9701, 0.2425), vec2(0.6, 0.16), 0.03);
    c += vec3(1.8, 2.0, 2.4) * softBox(d, vec3(-0.8197, 0.1025, 0.5635), vec3(0.5666, 0.0005, 0.824),
                                       vec3(-0.0841, -0.9947, 0.0585), vec2(0.1, 0.45), 0.02);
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

// Value noise (x) and its gradient (yzw), from one lattice lookup.
vec4 noiseGradient(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    vec3 u = f * f * (3.0 - 2.0 * f);
    vec3 du = 6.0 * f * (1.0 - f);
    float a = hash(i);
    float b = hash(i + vec3(1, 0, 0));
    float c = hash(i + vec3(0, 1, 0));
    float d = hash(i + vec3(1, 1, 0));
    float e = hash(i + vec3(0, 0, 1));
    float g = hash(i + vec3(1, 0, 1));
    float h = hash(i + vec3(0, 1, 1));
    float k = hash(i + vec3(1, 1, 1));
    float k1 = b - a;
    float k2 = c - a;
    float k3 = e - a;
    float k4 = a - b - c + d;
    float k5 = a - c - e + h;
    float k6 = a - b - e + g;
    float k7 = -a + b + c - d + e - g - h + k;
    float value = a + k1 * u.x + k2 * u.y + k3 * u.z + k4 * u.x * u.y + k5 * u.y * u.z + k6 * u.z * u.x +
                  k7 * u.x * u.y * u.z;
    vec3 gradient = du * vec3(k1 + k4 * u.y + k6 * u.z + k7 * u.y * u.z, k2 + k5 * u.z + k4 * u.x + k7 * u.z * u.x,
                              k3 + k6 * u.x + k5 * u.y + k7 * u.x * u.y);
    return vec4(value, gradient);
}

// Three smooth values in [-1, 1] of a facet's direction in mesh space: the same on the whole facet
// however the object turns, different from facet to facet.
vec3 facetRandom(vec3 localNormal) {
    return sin(vec3(dot(localNormal, vec3(9.1, 5.3, 7.7)), dot(localNormal, vec3(4.9, 8.3, 6.1)),
                    dot(localNormal, vec3(7.3, 3.7, 9.9))) * 3.0);
}

// Bright colours keep their hue: scaled by a soft knee of their largest channel rather than clipped
// per channel, so that a bright reflection still shows its gradient.
vec3 keepHue(vec3 c) {
    float peak = max(c.r, max(c.g, c.b));
    float knee = 0.7;
    float rolled = knee + (1.0 - knee) * (1.0 - exp(-(peak - knee) / (1.0 - knee)));
    return peak > knee ? c * (rolled / peak) : c;
}

float schlick(float f0, float cosine) {
    return f0 + (1.0 - f0) * pow(1.0 - cosine, 5.0);
}

// Brief flashes at points fixed to the mesh, each on its own beat.
float pointSparkles(vec3 local, float scale, float t) {
    vec3 p = local * scale;
    vec3 cell = floor(p);
    vec3 spot = vec3(hash(cell + 1.7), hash(cell + 3.1), hash(cell + 5.3));
    vec3 offset = fract(p) - spot;
    float beat = max(sin(t * (1.3 + hash(cell) * 1.7) + hash(cell + 9.1) * 40.0), 0.0);
    return exp(-dot(offset, offset) * 60.0) * pow(beat, 24.0);
}

// A gem's facet: the studio mirrored, and refracted per colour channel through a body that bends each
// channel by its own index and turns the light back at a facet-dependent angle.
vec3 gemFacet(vec3 albedo, vec3 N, vec3 V, vec3 localNormal, out float fresnel) {
    float NdotV = clamp(dot(N, V), 0.0, 1.0);
    float ior = max(uOptics.x, 1.01);
    float f0 = pow((ior - 1.0) / (ior + 1.0), 2.0);
    fresnel = schlick(min(f0 * 1.6, 0.5), NdotV);
    vec3 tilt = facetRandom(localNormal);
    vec3 back = normalize(N + 1.1 * tilt);
    vec3 I = -V;
    // The spread is drawn larger than a real stone's so that the fringes read on a phone's screen.
    float spread = uOptics.y * 5.0;
    vec3 dirR = reflect(refract(I, N, 1.0 / (ior - spread)), back);
    vec3 dirG = reflect(refract(I, N, 1.0 / ior), back);
    vec3 dirB = reflect(refract(I, N, 1.0 / (ior + spread)), back);
    vec3 inside = vec3(studio(dirR).r, studio(dirG).g, studio(dirB).b);
    // Light gathered by the other facets: each facet its own brightness, never dark on a large cap.
    float gathered = 0.5 + 0.25 * tilt.x + 0.1 * tilt.y * tilt.z;
    vec3 body = albedo * (min(inside, vec3(3.0)) * 1.3 + gathered * 0.9) + inside * 0.008;
    vec3 mirrored = studio(reflect(I, N)) * fresnel;
    return keepHue(body) * (1.0 - fresnel) + mirrored;
}

void main() {
    vec3 albedo = toLinear(uColor.rgb);
    vec3 V = normalize(uEye - vWorld);
    vec3 flatNormal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    bool faceted = SHADING == 1 || SHADING == 4 || SHADING == 5;
    vec3 N = (uSmooth == 1 && !faceted) ? normalize(vNormal) : flatNormal;
    if (dot(N, V) < 0.0) {
        N = -N;  // lit from the viewer's side: two-sided surfaces and back-face passes
    }
    float NdotV = clamp(dot(N, V), 0.0, 1.0);
    vec3 L1 = normalize(kKey);
    vec3 L2 = normalize(kFill);
    vec3 L3 = normalize(kRim);
    vec3 R = reflect(-V, N);
    vec3 colour;
    float alpha = uColor.a;
#if SHADING == 0
        // Rough stone: grain in the albedo, soft wrapped diffuse light, a faint broad sheen.
        float grain = noise(vLocal * 18.0) * 0.6 + noise(vLocal * 55.0) * 0.4;
        vec3 base = albedo * (0.75 + 0.5 * grain);
        float diffuse = max(dot(N, L1), 0.0) * 1.6 + max(dot(N, L2), 0.0) * 0.45 + 0.18 + 0.12 * N.y;
        float sheen = pow(max(dot(R, L1), 0.0), 6.0) * 0.08;
        colour = base * diffuse + vec3(sheen) + albedo * pow(max(dot(N, L3), 0.0), 2.0) * 0.25;
        alpha = 1.0;
#elif SHADING == 1
        vec3 localNormal = normalize(cross(dFdx(vLocal), dFdy(vLocal)));
        float fresnel;
#if INSIDE
            // The far side seen through the body: deeper colour, the studio behind bent through it.
            vec3 inside = studio(refract(-V, N, 1.0 / max(uOptics.x, 1.01)) * vec3(1.0, 1.0, -1.0));
            vec3 tilt = facetRandom(localNormal);
            float cloud = noise(vLocal * 5.0 - normalize(vLocalView) * 0.3);
            colour = keepHue(albedo * (inside * 1.2 + 0.45 + 0.25 * tilt.x + 0.5 * cloud) * (0.8 + 0.5 * (1.0 - NdotV)));
            alpha = 1.0;
#else
            colour = gemFacet(albedo, N, V, localNormal, fresnel);
            // Glints: a light wandering over the front of the stage caught by whole facets, and points
            // that flash on their own beats where a facet faces the key light.
            float t = uTime;
            vec3 wander = normalize(vec3(sin(t * 0.9) * 0.8, 0.7, -0.55 + 0.35 * cos(t * 0.6)));
            float facetGlint = pow(max(dot(R, wander), 0.0), 220.0) * 6.0;
            float points = pointSparkles(vLocal, 7.0, t) * (0.3 + 2.0 * pow(max(dot(R, L1), 0.0), 4.0));
            colour += vec3(uOptics.z * (facetGlint + points * 9.0));
            colour += vec3(pow(max(dot(R, L1), 0.0), 160.0) * 4.0 + pow(max(dot(R, L2), 0.0), 120.0) * 2.0);
            alpha = mix(uColor.a, 1.0, fresnel);
#endif
#elif SHADING == 2
        // Polished metal: the studio tinted by the metal, white towards grazing angles.
        vec3 F = mix(albedo, vec3(1.0), pow(1.0 - NdotV, 5.0));
        float highlight = pow(max(dot(R, L1), 0.0), 90.0) * 4.0 + pow(max(dot(R, L2), 0.0), 60.0) * 1.5;
        // Bright reflections keep the metal's tint; only the sharpest highlights go white.
        colour = keepHue(F * (studio(R) + highlight) * 1.2) + albedo * 0.04 + vec3(highlight * 0.15);
        alpha = 1.0;
#elif SHADING == 3
        colour = albedo;
#elif SHADING == 4
        // See-through ghost: faint body, bright rim.
        float rim = pow(1.0 - NdotV, 1.5);
        colour = albedo * (0.6 + 1.4 * rim);
        alpha = clamp(uColor.a * 0.8 + rim * 0.65, 0.0, 1.0);
#else
        // Rough crystal: a frosted surface with a few sharp glints; the body lit through where the stone
        // is thin (towards its outline as seen) and deep where it is thick; a cloudy layer with fine
        // fractures under the surface, shifted against it by the view.
        float grain = uCrystal.x;
        vec4 surface = noiseGradient(vLocal * 16.0);
        vec4 speckle = noiseGradient(vLocal * 46.0);
        vec3 bump = surface.yzw * 0.45 + speckle.yzw * 0.3;
        float fine = speckle.x;
        vec3 Nm = normalize(N + grain * bump);
        if (dot(Nm, V) < 0.05) {
            Nm = N;
        }
        vec3 Rm = reflect(-V, Nm);
        vec3 toEye = normalize(vLocalView);
        vec3 across = vLocal - dot(vLocal, toEye) * toEye;
        float outline = smoothstep(0.2, 0.62, length(across));
        float thickness = mix(1.0, 0.25, outline) * mix(0.45, 1.0, NdotV);
        vec3 deep = pow(max(albedo, vec3(0.0005)), vec3(0.6 + 1.5 * thickness));
        vec3 layer = vLocal - toEye * uCrystal.z;
        float cloud = noise(layer * 4.5);
        float fracture = 1.0 - smoothstep(0.0, 0.04, abs(noise(layer * 3.2 + 5.0) - 0.5));
        float diffuse = max(dot(Nm, L1), 0.0) * 0.9 + max(dot(Nm, L2), 0.0) * 0.3 + 0.25 + 0.1 * N.y;
        // The light behind, seen through the body: brighter from above.
        float through = 0.15 + 0.5 * smoothstep(-0.3, 0.8, refract(-V, N, 0.7).y);
        vec3 body = deep * (diffuse * (0.4 + 1.0 * cloud) + through * 0.5);
        body += sqrt(albedo) * albedo * fracture * 0.9;
        float rim = pow(1.0 - NdotV, 2.0);
        body += uCrystal.y * (outline * 0.35 + rim) * (albedo * 1.5 + sqrt(albedo) * 0.15);
        // The frosted surface mirrors the studio softly, through a gentler bump than the glints see.
        vec3 Nf = normalize(N + grain * bump * 0.25);
        float fresnel = schlick(0.05, max(dot(Nf, V), 0.0));
        vec3 mirrored = mix(min(studio(reflect(-V, Nf)), vec3(1.2)), vec3(0.3), 0.5) * fresnel;
        float glints = pow(max(dot(Rm, L1), 0.0), 900.0) * 10.0 + pow(max(dot(Rm, L2), 0.0), 600.0) * 4.0;
        glints += pointSparkles(vLocal, 18.0, uTime) * pow(max(dot(Rm, L1), 0.0), 2.0) * uOptics.z * 6.0;
        colour = keepHue(body * (0.92 + 0.16 * fine)) + mirrored + mix(vec3(1.0), sqrt(albedo), 0.35) * glints * grain;
        alpha = uColor.a;
#endif
    fragColor = vec4(toSrgb(toneMap(colour)), alpha);
}
)";
}  // namespace

// The pieces must stay in this order: the version line has to come first, the defines before the
// body's preprocessor tests, and the float precision before the colour functions. It must be
// highp, because uEye is also a uniform of the vertex shader, where floats default to highp, and
// both declarations must match to link. SHADING is the enumerator's integer, so reordering the
// enum changes which lighting is compiled, and a value outside 0 to 4 takes the last branch.
// INSIDE matters only for SHADING 1. Variants may drop uniforms they don't use, whose locations
// are then -1. The final toneMap leaves channels up to 0.8 alone and reaches full white at about
// 1.07.
std::string GlShaders::MeshFragment(Shading shading, bool inside) {
    // One program per variant: a software rasteriser runs every branch of a shader, taken or not.
    return "#version 300 es\n#define SHADING " + std::to_string(static_cast<int>(shading)) +
           "\n#define INSIDE " + (inside ? "1" : "0") +
           "\nprecision highp float;\n" LAPIDARY_COLOUR_FUNCTIONS + kMeshFragmentBody;
}

// Builds one triangle from gl_VertexID alone, so the draw needs three vertices and no attribute
// data. The bit operations give corners (0, 0), (2, 0) and (0, 2) for ids 0, 1 and 2, which become
// clip positions (-1, -1), (3, -1) and (-1, 3). The parts beyond 1 are clipped away and what
// remains covers the whole viewport, without the inner diagonal edge that two triangles would
// have. The winding is counter-clockwise. Depth is a constant 0 in clip space, 0.5 in the default
// depth range, so if this draw wrote depth, later fragments farther than that would fail an
// ordinary less-than test.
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

// Blends the two colours in linear light, hence toLinear on both before the mix and toSrgb at the
// end: halfway between black and white is 0.5 linear, written as about 0.74. The smoothstep
// flattens the gradient near both ends; a clamped height of 0.25 gives t of about 0.16. The glow
// multiplies the colour by at most 1.25 and the vignette by no less than 0.65, so both scale the
// given colours and leave black black. toneMap is not applied, so a bright colour lifted above 1
// is cut off by the clamp in toSrgb. Alpha is a constant 1.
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

// Applies only the view-projection, with no model matrix, so aPosition must already be the world
// position of each vertex, with the particle's size and its turn towards the camera worked in
// before upload. aCorner doesn't move the vertex; it is handed on so that ParticleFragment can
// measure how far a pixel lies from the particle's centre, where it should be (0, 0). Locations 0
// and 1 hold position and colour as in LineVertex, but location 1 is the normal in MeshVertex, so
// a mesh's vertex layout can't be reused here.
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

// Makes a soft round spot out of flat geometry. The interpolated corner's length is the distance
// from the centre: up to 0.55 the colour keeps its full alpha, at 0.775 it keeps half, and from 1
// outwards nothing, so the corners of a square running from -1 to 1, at a length of about 1.41,
// vanish. Only alpha fades while the colour stays at full strength, so the blend function must
// weight the source by its alpha; without that the whole square would show. Fragment shaders have
// no default float precision, so the precision line is required.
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

// Takes world-space vertices like ParticleVertex, since there is no model matrix: points given
// relative to an object must be transformed before upload. The colour belongs to the vertex, so
// one draw can hold lines of many colours, and ends that differ blend along the way: from (1, 0,
// 0, 1) to (0, 0, 1, 1) the middle is (0.5, 0, 0.5, 1) when both ends are equally deep. Both
// inputs must be supplied at locations 0 and 1.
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

// Writes the interpolated colour as it is, without toLinear, toneMap or toSrgb, so vertex colours
// must already be display values. That also sets lines apart from an unlit mesh (SHADING 3) of the
// same colour: white stays 1.0 here, whereas the mesh path's tone curve brings it down to about
// 0.98. Alpha passes through as well and has an effect only while blending is enabled.
const char* GlShaders::LineFragment() {
    return R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

}  // namespace Engine

/*
 * Draws a RenderFrame with OpenGL ES 3 into a multisampled target and then copies the result to
 * the surface. Submit sizes the target, draws the cameras in turn (items, then particles, then
 * lines) and then the user interface with its previews. Resolve must follow a Submit that returned
 * true, as it reads the target and size left there; Draw does both. Meshes are uploaded when first
 * drawn and kept in a cache by address, owner and revision, and Resolve drops those whose mesh has
 * died. The surface's context must be current throughout, including in the destructor.
 */
#include "engine/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/gl/GlProgram.h"
#include "engine/gl/GlShaders.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiState.h"

namespace Engine {

// --- [SECTION] Programs ------------------------------------------------------------------------------

namespace {
// An upper limit: the constructor lowers it to what the driver supports, so a maximum of 2 gives 2
// samples.
constexpr int kWantedSamples = 4;

// The shading's slot in Programs::mesh, so the results must stay distinct and below kShadings. A
// value outside the enum falls through to slot 0.
int ShadingIndex(Shading shading) {
    switch (shading) {
        case Shading::LitStone:
            return 0;
        case Shading::FacetedGem:
            return 1;
        case Shading::Metal:
            return 2;
        case Shading::Unlit:
            return 3;
        case Shading::SeeThrough:
            return 4;
        case Shading::RoughCrystal:
            return 5;
    }
    return 0;
}

// Compares the fields that DrawItems sends as uOptics and uCrystal. A field added to those
// uniforms must be added here too, or an item would be drawn with the previous material's value.
bool SameLook(const Material& a, const Material& b) {
    return a.refraction == b.refraction && a.dispersion == b.dispersion && a.sparkle == b.sparkle &&
           a.grain == b.grain && a.translucency == b.translucency && a.depth == b.depth;
}

// The upper 3x3 of the inverse transpose, column-major.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // The inverse transpose keeps normals perpendicular to a surface that is scaled unevenly:
    // under a scale of (2, 1, 1) a normal's x is multiplied by 0.5, not by 2.
    const Matrix4x4 n = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // The source steps by 4 and the result by 3, which leaves out the fourth row and
            // column: m[4] to m[6] become out[3] to out[5].
            out[c * 3 + r] = n.m[c * 4 + r];
        }
    }
}

// One compiled variant of the mesh shader and its uniforms.
struct MeshProgram {
    GLuint id = 0;
    // OpenGL ignores a uniform set at location -1, so a variant that lacks one of these needs no
    // special case in DrawItems.
    GLint model = -1, viewProjection = -1, normal = -1, color = -1, eye = -1, smooth = -1, optics = -1,
          crystal = -1, time = -1;

    MeshProgram(Shading shading, bool inside) {
        id = GlProgram::Link(GlShaders::MeshVertex(), GlShaders::MeshFragment(shading, inside).c_str());
        model = glGetUniformLocation(id, "uModel");
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        normal = glGetUniformLocation(id, "uNormalMatrix");
        color = glGetUniformLocation(id, "uColor");
        eye = glGetUniformLocation(id, "uEye");
        smooth = glGetUniformLocation(id, "uSmooth");
        optics = glGetUniformLocation(id, "uOptics");
        crystal = glGetUniformLocation(id, "uCrystal");
        time = glGetUniformLocation(id, "uTime");
    }
    ~MeshProgram() { glDeleteProgram(id); }
    MeshProgram(const MeshProgram&) = delete;
    MeshProgram& operator=(const MeshProgram&) = delete;
};

constexpr int kShadings = 6;
// The slot just after the shadings' own, which is why Programs::mesh has kShadings + 1 entries.
constexpr int kGemInside = kShadings;  ///< the faceted gem's far faces

// The variant drawing `material`: its shading's, or the gem's inside for a faceted gem's culled front.
int VariantOf(const Material& material) {
    if (material.shading == Shading::FacetedGem && material.cull == CullMode::Front) {
        return kGemInside;
    }
    return ShadingIndex(material.shading);
}
}  // namespace

// The shader programs the renderer itself uses, all built in the constructor so that drawing never
// waits for a compile. GlProgram::Link throws on a bad shader, which makes creating the renderer
// fail.
struct GlRenderer::Programs {
    std::vector<std::unique_ptr<MeshProgram>> mesh;  ///< by VariantOf
    GLuint background = 0;
    GLint backgroundTop = -1, backgroundBottom = -1;
    GLuint particle = 0;
    GLint particleViewProjection = -1;
    GLuint line = 0;
    GLint lineViewProjection = -1;

    Programs() {
        mesh.resize(kShadings + 1);
        for (Shading shading : {Shading::LitStone, Shading::FacetedGem, Shading::Metal, Shading::Unlit,
                                Shading::SeeThrough, Shading::RoughCrystal}) {
            mesh[static_cast<std::size_t>(ShadingIndex(shading))] =
                std::make_unique<MeshProgram>(shading, false);
        }
        mesh[kGemInside] = std::make_unique<MeshProgram>(Shading::FacetedGem, true);
        background = GlProgram::Link(GlShaders::BackgroundVertex(), GlShaders::BackgroundFragment());
        backgroundTop = glGetUniformLocation(background, "uTop");
        backgroundBottom = glGetUniformLocation(background, "uBottom");
        particle = GlProgram::Link(GlShaders::ParticleVertex(), GlShaders::ParticleFragment());
        particleViewProjection = glGetUniformLocation(particle, "uViewProjection");
        line = GlProgram::Link(GlShaders::LineVertex(), GlShaders::LineFragment());
        lineViewProjection = glGetUniformLocation(line, "uViewProjection");
    }
    ~Programs() {
        mesh.clear();
        glDeleteProgram(background);
        glDeleteProgram(particle);
        glDeleteProgram(line);
    }
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
};

// --- [SECTION] Mesh cache ----------------------------------------------------------------------------

struct GlRenderer::GpuMesh {
    // Weak, so the cache does not keep a mesh alive; DropDeadMeshes looks for the ones that have
    // expired.
    std::weak_ptr<const Mesh> owner;
    std::uint64_t revision = 0;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    // Whether the mesh came with normals; DrawItems passes it on as uSmooth.
    bool smooth = false;
    // One submesh's slice of the shared index buffer.
    struct Range {
        std::uint32_t first = 0;  ///< first index
        std::uint32_t count = 0;
        std::uint32_t lowest = 0;  ///< vertex indices used, so the driver need not scan for them
        std::uint32_t highest = 0;
    };
    std::vector<Range> subMeshes;

    // The vertex array remembers the attribute layout and the index buffer, so later code need
    // only bind the vertex array to draw. Each vertex is 6 floats, or 24 bytes, with the position
    // at byte 0 and the normal at byte 12.
    GpuMesh() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
        glBindVertexArray(0);
    }
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
};

namespace {
// Compares ownership rather than addresses, which still works once the weak pointer has expired. A
// new mesh allocated where a dead one stood is therefore recognised as a different one.
bool SameOwner(const std::weak_ptr<const Mesh>& a, const std::shared_ptr<const Mesh>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

// Returns the mesh's GPU copy, filling it first when it is new or out of date. The copy sits
// behind a unique_ptr, so the reference stays good while other meshes are added to the cache.
const GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    std::unique_ptr<GpuMesh>& slot = _meshes[mesh.get()];
    // The address alone is not enough: it may have been reused by another mesh, or the same mesh
    // may have changed since its upload.
    if (slot && SameOwner(slot->owner, mesh) && slot->revision == mesh->revision()) {
        return *slot;
    }
    // An outdated entry keeps its GL objects and only has their contents replaced.
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
    }
    GpuMesh& gpu = *slot;
    gpu.owner = mesh;
    gpu.revision = mesh->revision();
    const auto& positions = mesh->vertices();
    const auto& normals = mesh->normals();
    gpu.smooth = !normals.empty();
    // Position and normal are interleaved to match the layout set in GpuMesh's constructor: vertex
    // 2 starts at float 12, with its normal at 15.
    _scratch.resize(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float* v = &_scratch[i * 6];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        // A mesh without normals gets zeros to keep the layout the same, and its smooth flag tells
        // the shader so.
        const Vector3 n = gpu.smooth ? normals[i] : Vector3::Zero;
        v[3] = n.x;
        v[4] = n.y;
        v[5] = n.z;
    }
    std::vector<std::uint32_t>& indices = _indexScratch;
    // Clearing keeps the capacity, so later uploads can reuse the memory.
    indices.clear();
    indices.reserve(static_cast<std::size_t>(mesh->triangleCount()) * 3);
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& list = mesh->GetTriangles(s);
        GpuMesh::Range range;
        // The submeshes follow one another in a single buffer: with lists of 6 and 3 indices, the
        // second range starts at 6.
        range.first = static_cast<std::uint32_t>(indices.size());
        range.count = static_cast<std::uint32_t>(list.size());
        // Starting from the maximum lets the first index replace it: the list 4, 2, 7 ends with
        // lowest 2 and highest 7. An empty list gets 0 for both, so lowest never exceeds highest.
        range.lowest = list.empty() ? 0 : UINT32_MAX;
        for (int index : list) {
            const auto i = static_cast<std::uint32_t>(index);
            indices.push_back(i);
            range.lowest = std::min(range.lowest, i);
            range.highest = std::max(range.highest, i);
        }
        gpu.subMeshes.push_back(range);
    }
    // This also brings back the mesh's own index buffer, which is why only the vertex buffer is
    // bound by hand below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    // Written once per revision and drawn many times.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    ++_meshUploads;
    return gpu;
}

void GlRenderer::DropDeadMeshes() {
    // Erasing an entry deletes its GL objects. Resolve calls this after the drawing, when no
    // reference returned by Upload is in use any more.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second->owner.expired(); });
}

// --- [SECTION] Targets -------------------------------------------------------------------------------

struct GlRenderer::Target {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    GLuint resolveFramebuffer = 0;  ///< when the surface's size differs
    GLuint resolveColour = 0;

    // Deleting name 0 does nothing in OpenGL. The two resolve objects are created together, so one
    // test covers both.
    ~Target() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        if (resolveFramebuffer != 0) {
            glDeleteFramebuffers(1, &resolveFramebuffer);
            glDeleteRenderbuffers(1, &resolveColour);
        }
    }
};

// Keeps the current target while the drawing size stays the same, so the storage is not allocated
// anew in each frame.
void GlRenderer::EnsureTargets(int width, int height) {
    if (_target && _target->width == width && _target->height == height) {
        return;
    }
    // The old target goes first, so the memory of both is not held at once.
    _target.reset();
    auto target = std::make_unique<Target>();
    target->width = width;
    target->height = height;
    glGenRenderbuffers(1, &target->colour);
    glBindRenderbuffer(GL_RENDERBUFFER, target->colour);
    // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &target->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    // OpenGL ES 3 cannot scale while it resolves samples: both rectangles of such a blit must
    // match. A surface of another size therefore needs a single-sampled copy in between.
    if (width != _surface->FramebufferWidth() || height != _surface->FramebufferHeight()) {
        glGenRenderbuffers(1, &target->resolveColour);
        glBindRenderbuffer(GL_RENDERBUFFER, target->resolveColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &target->resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target->resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target->resolveColour);
    }
    _target = std::move(target);
}

// --- [SECTION] Frame ---------------------------------------------------------------------------------

GlRenderer::GlRenderer(std::unique_ptr<GlSurface> surface) : _surface(std::move(surface)) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::min(kWantedSamples, static_cast<int>(maxSamples));
    _programs = std::make_unique<Programs>();
    glGenVertexArrays(1, &_dynamicVao);
    glGenBuffers(1, &_dynamicBuffer);
    // The background is drawn without vertex data, but a vertex array is bound for it all the
    // same, so that no other array's attributes are read.
    glGenVertexArrays(1, &_emptyVao);
    Log::Info(Log::Format("renderer: {0} ({1}), {2}x multisampling",
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)), _samples));
}

GlRenderer::~GlRenderer() {
    // Released here rather than with the members, so that the surface still exists whatever order
    // the members are declared in.
    _meshes.clear();
    _target.reset();
    _programs.reset();
    glDeleteVertexArrays(1, &_dynamicVao);
    glDeleteBuffers(1, &_dynamicBuffer);
    glDeleteVertexArrays(1, &_emptyVao);
}

// Draws the items in the order given, so any sorting must be done before. The caller sets the
// framebuffer, viewport, scissor and front face; this sets blending, depth, culling and the
// program.
void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection,
                           const Vector3& eye, float time) {
    if (items.empty()) {
        return;
    }
    // Alpha uses a source factor of one so that it adds up as coverage: 0.5 drawn over 0 gives
    // 0.5, where the colour's factor would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Only what changes from one item to the next is set again: states, then the program, then
    // uniforms per object (all of them again after a change of program).
    enum : int { kUnknown = -1 };
    // No wanted value equals kUnknown, so the first item drawn sets each state whatever earlier
    // drawing left behind.
    int blendOn = kUnknown, depthOn = kUnknown, depthWrite = kUnknown, cull = kUnknown;
    int variant = kUnknown, smooth = kUnknown;
    const MeshProgram* program = nullptr;
    // These point into the item list, which must not change during the loop.
    const Matrix4x4* model = nullptr;
    const Material* colored = nullptr;
    const Material* looked = nullptr;
    GLuint vao = 0;
    auto set = [](int& current, int wanted, auto apply) {
        if (current != wanted) {
            current = wanted;
            apply(wanted);
        }
    };
    for (const DrawItem& item : items) {
        const Material& material = *item.material;
        const GpuMesh& gpu = Upload(item.mesh);
        const GpuMesh::Range& range = gpu.subMeshes[static_cast<std::size_t>(item.subMesh)];
        if (range.count == 0) {
            continue;
        }
        // Blended items do not write depth, so they cannot hide something behind them that is
        // drawn later.
        const bool blended = material.Blended();
        // See-through items skip the depth test even if their material asks for it, so they show
        // through whatever stands in front.
        const bool ghost = material.shading == Shading::SeeThrough;
        set(blendOn, blended ? 1 : 0, [](int on) { on != 0 ? glEnable(GL_BLEND) : glDisable(GL_BLEND); });
        set(depthOn, material.depthTest && !ghost ? 1 : 0,
            [](int on) { on != 0 ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); });
        set(depthWrite, !blended && material.depthWrite ? 1 : 0,
            [](int on) { glDepthMask(on != 0 ? GL_TRUE : GL_FALSE); });
        set(cull, static_cast<int>(material.cull), [](int mode) {
            if (mode == static_cast<int>(CullMode::Off)) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(mode == static_cast<int>(CullMode::Back) ? GL_BACK : GL_FRONT);
            }
        });
        const int wanted = VariantOf(material);
        if (wanted != variant) {
            variant = wanted;
            program = _programs->mesh[static_cast<std::size_t>(wanted)].get();
            glUseProgram(program->id);
            glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, viewProjection.m);
            glUniform3f(program->eye, eye.x, eye.y, eye.z);
            glUniform1f(program->time, time);
            // Uniform values belong to a program, so what was sent to the previous one does not
            // count here. Forgetting the last values makes the tests below send them all again.
            model = nullptr;
            colored = nullptr;
            looked = nullptr;
            smooth = kUnknown;
        }
        const MeshProgram& p = *program;
        // Compared by value, so items in a row with equal matrices, such as the submeshes of one
        // object, share one upload and one matrix inverse.
        if (model == nullptr || !item.model.ExactlyEquals(*model)) {
            float normal[9];
            NormalMatrix(item.model, normal);
            glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
            glUniformMatrix3fv(p.normal, 1, GL_FALSE, normal);
            model = &item.model;
        }
        // Colour is tracked apart from the rest of the look, so items that differ only in colour
        // send one uniform.
        if (colored == nullptr || !colored->color.ExactlyEquals(material.color)) {
            glUniform4f(p.color, material.color.r, material.color.g, material.color.b, material.color.a);
            colored = &material;
        }
        if (looked == nullptr || !SameLook(*looked, material)) {
            glUniform3f(p.optics, material.refraction, material.dispersion, material.sparkle);
            glUniform3f(p.crystal, material.grain, material.translucency, material.depth);
            looked = &material;
        }
        set(smooth, gpu.smooth ? 1 : 0, [&](int on) { glUniform1i(p.smooth, on); });
        if (vao != gpu.vao) {
            vao = gpu.vao;
            glBindVertexArray(vao);
        }
        // The last argument is an offset in bytes into the index buffer: a range starting at index
        // 6 begins at byte 24.
        glDrawRangeElements(
            GL_TRIANGLES, range.lowest, range.highest, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    // Particles and lines do not set culling themselves, so it must not stay on for them.
    glDisable(GL_CULL_FACE);
    // Clearing depth obeys the depth mask: left off by a blended item, it would make the next
    // camera's depth clear do nothing.
    glDepthMask(GL_TRUE);
}

// Builds a quad facing the camera for each particle on the CPU and draws them all in one call.
void GlRenderer::DrawParticles(const CameraView& view, const Matrix4x4& viewProjection) {
    if (view.particles.empty()) {
        return;
    }
    // The camera's right and up in world space: the view matrix's first two rows.
    const Vector3 right(view.view.m[0], view.view.m[4], view.view.m[8]);
    const Vector3 up(view.view.m[1], view.view.m[5], view.view.m[9]);
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1). The corners are 2 apart, hence
    // the half size below: a size of 3 reaches 1.5 to each side.
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    _scratch.clear();
    for (const Billboard& b : view.particles) {
        const float half = b.size * 0.5f;
        for (const auto& c : kCorners) {
            const Vector3 p = b.position + right * (c[0] * half) + up * (c[1] * half);
            // Nine floats per vertex: position, colour, then the corner, matching the offsets 0, 3
            // and 7 below.
            _scratch.insert(_scratch.end(),
                            {p.x, p.y, p.z, b.color.r, b.color.g, b.color.b, b.color.a, c[0], c[1]});
        }
    }
    glUseProgram(_programs->particle);
    glUniformMatrix4fv(_programs->particleViewProjection, 1, GL_FALSE, viewProjection.m);
    // DrawLines uses the same vertex array and buffer with another stride, so both methods set the
    // attribute pointers each time.
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(7 * sizeof(float)));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by solid items but write no depth, so overlapping ones do not cut into
    // each other.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(view.particles.size() * 6));
    glDepthMask(GL_TRUE);
    // Lines have no third attribute. Left enabled in the shared vertex array, it would still be
    // read with the particles' layout.
    glDisableVertexAttribArray(2);
    glBindVertexArray(0);
    ++_drawCalls;
}

// Draws the view's debug lines in one call, each as two vertices of seven floats: position, then
// colour.
void GlRenderer::DrawLines(const CameraView& view, const Matrix4x4& viewProjection) {
    if (view.lines.empty()) {
        return;
    }
    _scratch.clear();
    for (const DebugDraw::Line& l : view.lines) {
        for (const Vector3& p : {l.from, l.to}) {
            _scratch.insert(_scratch.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
    }
    glUseProgram(_programs->line);
    glUniformMatrix4fv(_programs->lineViewProjection, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = 7 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    // Lines stay visible through whatever has been drawn before them.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(view.lines.size() * 2));
    glBindVertexArray(0);
    ++_drawCalls;
}

void GlRenderer::Draw(const RenderFrame& frame) {
    // A frame without a size leaves nothing to resolve, and before the first real frame there is
    // no target either.
    if (Submit(frame)) {
        Resolve();
    }
}

// Draws the whole frame into the multisampled target without touching the surface's framebuffer.
// Returns false before any GL call when the frame has no size, which also keeps the divisions
// below from dividing by zero.
bool GlRenderer::Submit(const RenderFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        return false;
    }
    ++_frames;
    _drawCalls = 0;
    // Drawn at the frame's size, or at the surface's when that is smaller (a bot's fixed screen in a
    // small window): the pixels a player sees, without drawing four times as many to scale them down.
    const int outW = _surface->FramebufferWidth();
    const int outH = _surface->FramebufferHeight();
    // A surface size of 0 sets no limit, so the target always has pixels. A 1920x1080 frame on a
    // 960x540 surface is drawn at 960x540, with sx and sy both 0.5.
    const int width = outW > 0 ? std::min(frame.width, outW) : frame.width;
    const int height = outH > 0 ? std::min(frame.height, outH) : frame.height;
    const float sx = static_cast<float>(width) / static_cast<float>(frame.width);
    const float sy = static_cast<float>(height) / static_cast<float>(frame.height);
    auto scaledX = [sx](float x) { return static_cast<int>(std::lround(x * sx)); };
    auto scaledY = [sy](float y) { return static_cast<int>(std::lround(y * sy)); };
    EnsureTargets(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _target->framebuffer);
    glViewport(0, 0, width, height);
    // Clearing obeys both the scissor and the depth mask, so both are reset first to reach the
    // whole target.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The game's meshes wind counter-clockwise seen from outside in left-handed axes, which the view
    // matrix's mirror turns clockwise.
    glFrontFace(GL_CW);

    for (const CameraView& view : frame.cameras) {
        const int x = scaledX(static_cast<float>(view.viewportX));
        const int y = scaledY(static_cast<float>(view.viewportY));
        // The edges are rounded rather than the width, so neighbouring views meet exactly. At
        // scale 0.5, views over 0 to 5 and 5 to 10 become 0 to 3 and 3 to 5; rounding the widths
        // would give 3 and 3, an overlap.
        const int w = scaledX(static_cast<float>(view.viewportX + view.viewportWidth)) - x;
        const int h = scaledY(static_cast<float>(view.viewportY + view.viewportHeight)) - y;
        glViewport(x, y, w, h);
        // The viewport does not limit glClear, so the scissor is what keeps a camera's clear
        // inside its own rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        switch (view.clearFlags) {
            case Camera::ClearFlags::Gradient:
                // With the depth test off the background covers what was there before and writes
                // no depth of its own.
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                glUseProgram(_programs->background);
                glUniform3f(_programs->backgroundTop, view.backgroundTop.r, view.backgroundTop.g,
                            view.backgroundTop.b);
                glUniform3f(_programs->backgroundBottom, view.backgroundBottom.r, view.backgroundBottom.g,
                            view.backgroundBottom.b);
                glBindVertexArray(_emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++_drawCalls;
                // The triangle replaced only the colour, so the depth of earlier cameras still has
                // to go.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::SolidColor:
                glClearColor(view.backgroundTop.r, view.backgroundTop.g, view.backgroundTop.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // Keeps the picture of the earlier cameras and draws on top of it; Nothing keeps their
            // depth as well, so they can still hide this camera's items.
            case Camera::ClearFlags::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::Nothing:
                break;
        }
        // The view matrix is on the right, so it is applied to a point before the projection.
        const Matrix4x4 viewProjection = view.projection * view.view;
        DrawItems(view.items, viewProjection, view.position, frame.time);
        DrawParticles(view, viewProjection);
        DrawLines(view, viewProjection);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // Each preview where the user interface places it: over its rect's background, under what follows.
    auto drawPreview = [&](int index) {
        // The index arrives from the user interface pass, so one without a matching preview draws
        // nothing.
        if (index < 0 || static_cast<std::size_t>(index) >= frame.previews.size()) {
            return;
        }
        const PreviewView& preview = frame.previews[static_cast<std::size_t>(index)];
        const int x = scaledX(preview.rect.x);
        const int y = scaledY(preview.rect.y);
        // At least one pixel, because a small rect can round to nothing and OpenGL rejects a
        // negative size.
        const int w = std::max(1, scaledX(preview.rect.x + preview.rect.width) - x);
        const int h = std::max(1, scaledY(preview.rect.y + preview.rect.height) - y);
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        // Limited by the scissor to the preview's own rect. Without it, depth left by the cameras
        // could hide the preview's items.
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawItems(preview.items, preview.projection * preview.view, preview.position, frame.time);
        glDisable(GL_SCISSOR_TEST);
    };
    // Kept in the order of frame.previews, so that a position in this list is also the index
    // drawPreview looks up.
    _previewObjects.clear();
    for (const PreviewView& preview : frame.previews) {
        _previewObjects.push_back(preview.object);
    }
    if (frame.world != nullptr) {
        UiRenderer::Build(*frame.world, _uiList, UiState::Current().Fonts(), _previewObjects);
        _uiPass.Draw(_uiList, width, height, drawPreview, frame.width, frame.height);
        _drawCalls += _uiPass.drawCalls();
    } else {
        // Without a world there is no user interface to place the previews, so they are drawn in
        // list order.
        for (std::size_t i = 0; i < frame.previews.size(); ++i) {
            drawPreview(static_cast<int>(i));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Kept for Resolve, which must copy the size that was really drawn.
    _drawWidth = width;
    _drawHeight = height;
    return true;
}

// Copies the last submitted frame to the surface. Needs a Submit that returned true before it,
// since it uses the target without checking for one.
void GlRenderer::Resolve() {
    // Resolve the samples, then scale into the surface when the sizes differ.
    const int outW = _surface->FramebufferWidth();
    const int outH = _surface->FramebufferHeight();
    const int width = _drawWidth;
    const int height = _drawHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target->framebuffer);
    // Without an intermediate copy, a single blit resolves the samples straight into the surface.
    if (_target->resolveFramebuffer == 0) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _surface->OutputFramebuffer());
        glBlitFramebuffer(0, 0, width, height, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target->resolveFramebuffer);
        // The first blit keeps the size and only resolves the samples; the second may then scale,
        // with linear filtering to smooth the result.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _target->resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _surface->OutputFramebuffer());
        glBlitFramebuffer(0, 0, width, height, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _surface->OutputFramebuffer());
    DropDeadMeshes();
}

// Waits until the GPU has carried out all commands given so far.
void GlRenderer::Finish() const {
    glFinish();
}

// Reads the surface's framebuffer, not the multisampled target, so a frame shows up here only
// after Resolve. The result is tightly packed RGBA with the top row first.
void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = _surface->FramebufferWidth();
    height = _surface->FramebufferHeight();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _surface->OutputFramebuffer());
    // Rows are packed without padding, as the size computed for the buffer expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // OpenGL returns the bottom row first, so the rows are copied in reverse: with a height of
        // 3, output row 0 comes from row 2.
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
            row, rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
}

}  // namespace Engine

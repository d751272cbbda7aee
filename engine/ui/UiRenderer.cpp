/*
 * Flattens a world's canvases into one list of vertices, indices and draw commands. Each build
 * clears the list, then walks the canvases from lowest to topmost and recurses through their
 * objects, handing down a rectangle in canvas units plus a pixel map and alpha that accumulate on
 * the way. Shapes and glyphs both append to the last command, as they share the atlas texture;
 * only a 3D preview breaks the batch. Drawing order is purely the order of appending, so moving a
 * call in the walk changes what covers what.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiState.h"

namespace Engine {

namespace {

// A 2D affine map of pixels: p' = (a p.x + c p.y + tx, b p.x + d p.y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // This map after a rotation by `radians` about `pivot`.
    Affine RotatedAbout(Vector2 pivot, float radians) const {
        // The translation keeps the pivot in place. For a quarter turn about (10, 0), cs is 0 and
        // sn is 1, so tx is 10 and ty is -10, and (10, 0) maps to (0 + 10, 10 - 10), itself again.
        const float cs = Mathf::Cos(radians);
        const float sn = Mathf::Sin(radians);
        Affine r;
        r.a = cs;
        r.b = sn;
        r.c = -sn;
        r.d = cs;
        r.tx = pivot.x - cs * pivot.x + sn * pivot.y;
        r.ty = pivot.y - sn * pivot.x - cs * pivot.y;
        // The new rotation acts on the point first and the map so far acts on the result, so an
        // element turns in its parent's unturned pixels and the ancestors' maps follow.
        return Then(r);
    }
    // This map after a scaling by (sx, sy) about `pivot`.
    Affine ScaledAbout(Vector2 pivot, float sx, float sy) const {
        Affine r;
        r.a = sx;
        r.d = sy;
        // Holds the pivot still: with pivot.x 10 and sx 2, tx is -10, and 10 maps to 20 - 10 = 10.
        r.tx = pivot.x - sx * pivot.x;
        r.ty = pivot.y - sy * pivot.y;
        return Then(r);
    }
    // This map applied after `r`.
    Affine Then(const Affine& r) const {
        // Written to a separate result because each output needs several of the old coefficients.
        Affine out;
        out.a = a * r.a + c * r.b;
        out.b = b * r.a + d * r.b;
        out.c = a * r.c + c * r.d;
        out.d = b * r.c + d * r.d;
        out.tx = a * r.tx + c * r.ty + tx;
        out.ty = b * r.tx + d * r.ty + ty;
        return out;
    }
};

std::uint32_t Pack(const Color& color) {
    auto byte = [](float v) {
        // NaN is caught before the rounding, since std::lround gives no defined value for it.
        const float clamped = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
        return static_cast<std::uint32_t>(std::lround(clamped * 255.0f));
    };
    // Opaque red packs to 0xff0000ff: alpha in the top byte, red in the bottom one.
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

Color WithAlpha(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

// What a subtree inherits from its ancestors. It is passed down by value, so a change made for one
// object reaches its descendants but not its siblings.
struct Frame {
    Affine map;
    float alpha = 1;
};

// Holds the state of a single build: the list being filled, the pressed object and which previews
// already have their command. It keeps references and a span, so the list, the font atlas and the
// preview array must outlive it.
class Builder {
public:
    Builder(UiDrawList& list, FontAtlas& fonts, const GameObject* pressed,
            std::span<const GameObject* const> previews)
        : _list(list),
          _fonts(fonts),
          _pressed(pressed),
          _previews(previews),
          _placed(previews.size(), false) {
        for (std::size_t i = 0; i < previews.size(); ++i) {
            // Null entries get no command, yet they keep their slot, so the indices still match
            // the caller's array. If an object is listed twice, emplace keeps the first index and
            // the second is left for PlaceFree.
            if (previews[i] != nullptr) {
                _previewAt.emplace(previews[i], static_cast<int>(i));
            }
        }
    }

    // Marks every preview not placed yet that no canvas holds (or, with `all`, every one left).
    void PlaceFree(bool all) {
        // Goes through the previews in the caller's order, which is the order in which their
        // commands are added.
        for (std::size_t i = 0; i < _previews.size(); ++i) {
            if (!_placed[i] && _previews[i] != nullptr && (all || !UnderCanvas(*_previews[i]))) {
                Preview(static_cast<int>(i));
            }
        }
    }

    void DrawCanvas(const Canvas& canvas) {
        const float scale = canvas.ScaleFactor();
        Frame frame;
        // The canvas's own group is applied here because Visit turns back at any object holding a
        // Canvas and so never handles the canvas object itself.
        if (const auto* group = canvas.gameObject().GetComponent<CanvasGroup>(); group && group->enabled) {
            frame.alpha *= Mathf::Clamp01(group->alpha);
        }
        for (const Transform* child : canvas.transform().children()) {
            Visit(child->gameObject(), canvas.ChildRect(child->gameObject()), scale, frame);
        }
    }

private:
    // Draws one object and then its subtree. The parent rectangle is in canvas units and is scaled
    // to pixels only for drawing, while rotation and local scale travel separately in the frame's
    // map.
    void Visit(const GameObject& object, const Rect& parentRect, float scale, Frame frame) {
        // Stopping at a Canvas keeps a nested canvas from being drawn a second time within its
        // parent.
        if (!object.activeSelf() || object.IsDestroyPending() || object.GetComponent<Canvas>() != nullptr) {
            return;
        }
        if (!_previewAt.empty()) {
            // Comes ahead of this object's own image, switch and text, so those are drawn over the
            // preview, while everything its ancestors drew lies beneath it.
            if (const auto found = _previewAt.find(&object); found != _previewAt.end()) {
                Preview(found->second);
            }
        }
        const RectTransform* element = object.GetComponent<RectTransform>();
        // An object without a RectTransform is transparent to layout: its children are laid out in
        // the rectangle it was given.
        const Rect rect = element != nullptr ? element->RectIn(parentRect) : parentRect;
        const Rect pixels = Canvas::Scaled(rect, scale);
        if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled) {
            frame.alpha *= Mathf::Clamp01(group->alpha);
        }
        if (element != nullptr) {
            const Vector2 pivot(pixels.x + pixels.width * element->pivot.x,
                                pixels.y + pixels.height * element->pivot.y);
            // The angle is read off the turned x axis: a quarter turn about z sends (1, 0, 0) to
            // (0, 1, 0), and Atan2(1, 0) is half of pi.
            const Vector3 x = object.transform().localRotation() * Vector3(1, 0, 0);
            const float radians = Mathf::Atan2(x.y, x.x);
            if (std::abs(radians) > 1e-6f) {
                frame.map = frame.map.RotatedAbout(pivot, radians);
            }
            const Vector3 size = object.transform().localScale();
            // Added after the rotation, so it acts on points before it: an element is stretched
            // along its own axes and then turned, both about the same pivot.
            if (size.x != 1 || size.y != 1) {
                frame.map = frame.map.ScaledAbout(pivot, size.x, size.y);
            }
        }

        const auto* button = object.GetComponent<Button>();
        // A switched-off Button component has no say in the look; only an enabled one that is not
        // interactable counts as disabled.
        const bool disabled = button != nullptr && button->enabled && !button->interactable;
        if (const auto* image = object.GetComponent<Image>(); image && image->enabled) {
            Color color = image->color;
            if (disabled) {
                // The image's red, green and blue are replaced outright, while the alphas
                // multiply, so a translucent image stays translucent. This case is tested first,
                // hence a disabled button shows no pressed tint.
                color = Color(button->disabledColor.r, button->disabledColor.g, button->disabledColor.b,
                              color.a * button->disabledColor.a);
            } else if (button != nullptr && button->enabled && &object == _pressed) {
                color = color * button->pressedTint;
            }
            DrawImage(*image, pixels, scale, color, frame);
        }
        if (const auto* toggle = object.GetComponent<Toggle>(); toggle && toggle->enabled) {
            DrawSwitch(*toggle, pixels, frame);
        }
        if (const auto* text = object.GetComponent<Text>(); text && text->enabled) {
            DrawText(*text, pixels, scale, frame);
        }
        if (disabled) {
            // Applied only after the object's own parts are drawn, so the fade reaches the
            // children and not the button's image, which already took disabledColor.
            frame.alpha *= Mathf::Clamp01(button->disabledContentAlpha);
        }
        // Children get the unscaled rectangle, because Visit multiplies by the canvas scale
        // itself; passing the pixel rectangle would scale them twice.
        for (const Transform* child : object.transform().children()) {
            Visit(child->gameObject(), rect, scale, frame);
        }
    }

    // A quad over `quad` (pixels, before the frame's map) in the shape centred in `shape`.
    void ShapeQuad(const Frame& frame, const Rect& quad, const Rect& shape, float radius, float feather,
                   Color top, Color bottom) {
        // The quad is the area rasterised and the shape is what the distance field describes. The
        // quad may be larger, to leave room for a soft edge, or smaller, to cut the shape off.
        const Vector2 centre = shape.Center();
        const Vector2 half = shape.Size() * 0.5f;
        const auto base = static_cast<std::uint32_t>(_list.vertices.size());
        const Vector2 corners[4] = {{quad.x, quad.y},
                                    {quad.x + quad.width, quad.y},
                                    {quad.x + quad.width, quad.y + quad.height},
                                    {quad.x, quad.y + quad.height}};
        for (const Vector2& corner : corners) {
            // The gradient runs over the shape and not the quad: for a shape from y 100 to 150,
            // corners at 99 and 151 clamp to 0 and 1 and take the pure bottom and top colours. A
            // shape without height takes the top colour.
            const float t = shape.height > 0 ? Mathf::Clamp01((corner.y - shape.y) / shape.height) : 1.0f;
            UiVertex v = SolidVertex(frame, corner, Color::LerpUnclamped(bottom, top, t));
            // Taken from the corner before the map is applied, so the shape turns and stretches
            // together with its quad.
            v.shapeX = corner.x - centre.x;
            v.shapeY = corner.y - centre.y;
            v.halfWidth = half.x;
            v.halfHeight = half.y;
            v.radius = radius;
            v.feather = feather;
            _list.vertices.push_back(v);
        }
        Indices({base, base + 1, base + 2, base, base + 2, base + 3});
    }

    UiVertex SolidVertex(const Frame& frame, Vector2 p, const Color& color) const {
        UiVertex v;
        const Vector2 mapped = frame.map.Apply(p);
        v.x = mapped.x;
        v.y = mapped.y;
        // All vertices of a shape point at the same solid texel, so shapes can share a draw
        // command with glyphs.
        v.u = FontAtlas::kSolidTexel;
        v.v = FontAtlas::kSolidTexel;
        v.rgba = Pack(WithAlpha(color, frame.alpha));
        return v;
    }

    static bool UnderCanvas(const GameObject& object) {
        // Starts at the object itself, so one that carries a Canvas counts as being under it.
        for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
            if (t->gameObject().GetComponent<Canvas>() != nullptr) {
                return true;
            }
        }
        return false;
    }

    void Preview(int index) {
        // The walk and both PlaceFree passes may reach the same preview; the first to do so fixes
        // its place.
        if (_placed[static_cast<std::size_t>(index)]) {
            return;
        }
        _placed[static_cast<std::size_t>(index)] = true;
        UiDrawCommand command;
        command.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
        command.preview = index;
        _list.commands.push_back(command);
    }

    void Indices(std::initializer_list<std::uint32_t> indices) {
        // Extends the last command unless that is a preview. A quad, a preview and another quad
        // give a command with indices 0 to 5, the preview at 6, and a new command starting at 6.
        if (_list.commands.empty() || _list.commands.back().preview >= 0) {
            UiDrawCommand command;
            command.texture = 1;
            command.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
            _list.commands.push_back(command);
        }
        _list.indices.insert(_list.indices.end(), indices.begin(), indices.end());
        _list.commands.back().indexCount += static_cast<std::uint32_t>(indices.size());
    }

    void DrawImage(const Image& image, const Rect& pixels, float scale, const Color& color,
                   const Frame& frame) {
        // The negated comparisons also reject NaN sizes, and the sum is not finite if either side
        // is infinite.
        if (!(pixels.width > 0) || !(pixels.height > 0) || !std::isfinite(pixels.width + pixels.height)) {
            return;
        }
        Rect shape = pixels;
        float radius = 0;
        if (image.shape == ImageShape::Circle) {
            // The circle is fitted to the shorter side and centred: a 100 by 40 rectangle gives a
            // 40 by 40 shape starting 30 pixels in, with radius 20.
            const float side = std::min(pixels.width, pixels.height);
            shape = Rect(pixels.Center() - Vector2(side, side) * 0.5f, Vector2(side, side));
            radius = side * 0.5f;
        } else if (image.shape == ImageShape::RoundedRectangle) {
            // The corner radius is in canvas units, hence the scale. The cap at half the shorter
            // side keeps opposite corners from overlapping.
            radius =
                Mathf::Clamp(image.cornerRadius * scale, 0.0f, std::min(pixels.width, pixels.height) * 0.5f);
        }
        const Color bottom = color * image.bottomTint;
        const float fill = image.fillAmount();
        // Returns before the shadow, so an empty image leaves nothing behind.
        if (fill <= 0) {
            return;
        }
        // A partly filled image casts no shadow. With shadow 8 and scale 2 the blur is 16: the
        // shadow drops 8 pixels and its quad grows by 16 on each side to hold the soft edge.
        if (image.shadow > 0 && std::isfinite(image.shadow) && fill >= 1) {
            const float blur = image.shadow * scale;
            Rect shadow = shape;
            shadow.y -= blur * 0.5f;
            const float grow = blur;
            const Rect quad(shadow.x - grow, shadow.y - grow, shadow.width + 2 * grow,
                            shadow.height + 2 * grow);
            // Scaled by the image's alpha, so the shadow fades along with it. It is added before
            // the image and therefore lies under it.
            const Color dark(0, 0, 0, 0.35f * color.a);
            ShapeQuad(frame, quad, shadow, radius, blur, dark, dark);
        }
        const float aa = 1;
        // Handled ahead of the other shapes, so a radial rectangle is also drawn as a pie, with
        // radius 0.
        if (image.fillMethod == FillMethod::Radial && fill < 1) {
            DrawPie(frame, shape, radius, fill, color, bottom);
            return;
        }
        // One extra pixel on each side gives the antialiased edge room to fade out.
        Rect quad(shape.x - aa, shape.y - aa, shape.width + 2 * aa, shape.height + 2 * aa);
        // The quad starts one pixel left of the shape, so adding that pixel back puts the cut at
        // the fill's edge: 200 wide at 0.25 ends 50 pixels in.
        if (fill < 1) {
            // The left part: the shape cut straight at the fill's edge.
            quad.width = shape.width * fill + aa;
        }
        const bool plain = image.shape == ImageShape::Rectangle;
        if (plain) {
            // A square-cornered shape with no soft edge inside its rect: exact pixel edges.
            ShapeQuad(frame, fill < 1 ? Rect(shape.x, shape.y, shape.width * fill, shape.height) : shape,
                      shape, -1, 1, color, bottom);
        } else {
            ShapeQuad(frame, quad, shape, radius, aa, color, bottom);
        }
    }

    // A clockwise pie from the top, `fill` of a turn, clipped to the shape by its distance field.
    void DrawPie(const Frame& frame, const Rect& shape, float radius, float fill, const Color& top,
                 const Color& bottom) {
        const Vector2 centre = shape.Center();
        const Vector2 half = shape.Size() * 0.5f;
        // Puts the rim vertices two pixels farther out than the shape's corners: a 60 by 80 shape
        // has a half diagonal of 50, so the reach is 52.
        const float reach = Mathf::Sqrt(half.x * half.x + half.y * half.y) + 2;
        // Steps of at most 7.5 degrees: a quarter pie gets 12 segments, and the smallest sliver
        // still gets one.
        const int segments = std::max(1, static_cast<int>(std::ceil(fill * 48)));
        auto vertex = [&](Vector2 p) {
            const float t = shape.height > 0 ? Mathf::Clamp01((p.y - shape.y) / shape.height) : 1.0f;
            UiVertex v = SolidVertex(frame, p, Color::LerpUnclamped(bottom, top, t));
            v.shapeX = p.x - centre.x;
            v.shapeY = p.y - centre.y;
            v.halfWidth = half.x;
            v.halfHeight = half.y;
            v.radius = radius;
            v.feather = 1;
            return v;
        };
        const auto base = static_cast<std::uint32_t>(_list.vertices.size());
        _list.vertices.push_back(vertex(centre));
        // One more rim vertex than segments, because neighbouring triangles share an edge and the
        // last needs an end point.
        for (int i = 0; i <= segments; ++i) {
            const float angle = 2 * Mathf::Pi * fill * static_cast<float>(i) / static_cast<float>(segments);
            // Clockwise from 12 o'clock: x = sin, y = cos.
            const Vector2 p = centre + Vector2(Mathf::Sin(angle), Mathf::Cos(angle)) * reach;
            _list.vertices.push_back(vertex(p));
        }
        for (int i = 0; i < segments; ++i) {
            const auto k = base + 1 + static_cast<std::uint32_t>(i);
            Indices({base, k, k + 1});
        }
    }

    void DrawSwitch(const Toggle& toggle, const Rect& pixels, const Frame& frame) {
        // All proportions follow the rectangle's height. At 100 pixels the track is 42 high and
        // 77.7 wide and ends 30 pixels before the right edge.
        const float trackHeight = pixels.height * 0.42f;
        const float trackWidth = trackHeight * 1.85f;
        const float right = pixels.x + pixels.width - pixels.height * 0.3f;
        const Rect track(right - trackWidth, pixels.Center().y - trackHeight * 0.5f, trackWidth, trackHeight);
        // Follows the state at once, while the knob below is still sliding.
        const Color trackColor = toggle.isOn() ? toggle.onColor : toggle.offColor;
        const float r = trackHeight * 0.5f;
        ShapeQuad(frame, Rect(track.x - 1, track.y - 1, track.width + 2, track.height + 2), track, r, 1,
                  trackColor, trackColor);
        const float knob = trackHeight * 0.8f;
        const float inset = (trackHeight - knob) * 0.5f;
        const float slide = toggle.knobPosition();
        // Eases the slide at both ends without moving them: 0, 0.5 and 1 stay as they are, and
        // 0.25 becomes about 0.16. Toggle keeps the position within 0 to 1.
        const float eased = slide * slide * (3 - 2 * slide);
        // The knob travels what is left of the track after both insets and its own width; for a
        // 42-pixel track that is 77.7 - 8.4 - 33.6 = 35.7 pixels.
        const float knobX = track.x + inset + (track.width - 2 * inset - knob) * eased;
        const Rect knobRect(knobX, track.y + inset, knob, knob);
        ShapeQuad(frame, Rect(knobRect.x - 1, knobRect.y - 1, knob + 2, knob + 2), knobRect, knob * 0.5f, 1,
                  Color::White, Color(0.9f, 0.91f, 0.94f, 1));
    }

    void DrawText(const Text& text, const Rect& pixels, float scale, const Frame& frame) {
        if (text.text.empty() || !(pixels.width > 0) || !(pixels.height > 0) ||
            !std::isfinite(pixels.width + pixels.height)) {
            return;
        }
        const FontWeight weight = text.bold ? FontWeight::Bold : FontWeight::Regular;
        // Without a positive font size the text takes 55 percent of the rectangle's height.
        // Dividing by the scale gives canvas units, which the next line turns back into pixels.
        const float units = text.fontSize > 0 ? text.fontSize : pixels.height / scale * 0.55f;
        const float wanted = units * scale;
        // Clamping does not reliably remove NaN, so it must not reach the rounding below.
        if (std::isnan(wanted)) {
            return;
        }
        int size = static_cast<int>(
            std::lround(Mathf::Clamp(wanted, 1.0f, static_cast<float>(FontAtlas::kMaxPixelSize))));
        // Down to half the size asked for, or further if even that is taller than the rect (one line's
        // height is its pixel size).
        const int smallest = std::max(1, std::min(size / 2, static_cast<int>(pixels.height)));
        TextLayout layout = TextLayout::Build(_fonts, text.text, weight, size, pixels.width, text.wrap);
        // Shrinks by about 8 percent a round, as in 40, 36, 33, 30, until the text fits within
        // half a pixel. Truncation makes every step strictly smaller, so the loop ends; text too
        // large even at the smallest size is drawn at that size.
        while (text.bestFit && size > smallest &&
               (layout.height > pixels.height + 0.5f || layout.width > pixels.width + 0.5f)) {
            size = std::max(smallest, static_cast<int>(static_cast<float>(size) * 0.92f));
            layout = TextLayout::Build(_fonts, text.text, weight, size, pixels.width, text.wrap);
        }
        // Must follow the loop, since each rebuilt layout replaces the glyphs placed here.
        layout.Place(pixels, text.alignment, text.verticalAlignment);
        const std::uint32_t rgba = Pack(WithAlpha(text.color, frame.alpha));
        for (const TextLayout::PlacedGlyph& placed : layout.glyphs) {
            // Asks for the weight and size of the final layout, so glyph boxes match the pen
            // positions. Glyphs without an area are skipped.
            const FontAtlas::Glyph* glyph = _fonts.Bake(weight, size, placed.codePoint);
            if (glyph == nullptr || glyph->x1 <= glyph->x0 || glyph->y1 <= glyph->y0) {
                continue;
            }
            const float left = placed.penX + static_cast<float>(glyph->x0);
            const float right = placed.penX + static_cast<float>(glyph->x1);
            // Glyph rows count downward and screen y upward, hence the subtraction: with the
            // baseline at 100, y0 of -12 and y1 of 3 give a top of 112 and a bottom of 97.
            const float top = placed.baselineY - static_cast<float>(glyph->y0);
            const float bottom = placed.baselineY - static_cast<float>(glyph->y1);
            const auto u0 = static_cast<float>(glyph->atlasX);
            const auto v0 = static_cast<float>(glyph->atlasY);
            // The atlas box has the glyph's pixel size, so one texel covers one pixel before the
            // frame's map.
            const float u1 = u0 + static_cast<float>(glyph->x1 - glyph->x0);
            const float v1 = v0 + static_cast<float>(glyph->y1 - glyph->y0);
            const auto base = static_cast<std::uint32_t>(_list.vertices.size());
            auto vertex = [&](float x, float y, float u, float v) {
                // The default radius of -1 stays, which marks the quad as textured and not as a
                // shape.
                UiVertex out;
                const Vector2 p = frame.map.Apply({x, y});
                out.x = p.x;
                out.y = p.y;
                out.u = u;
                out.v = v;
                out.rgba = rgba;
                return out;
            };
            _list.vertices.push_back(vertex(left, bottom, u0, v1));
            _list.vertices.push_back(vertex(right, bottom, u1, v1));
            _list.vertices.push_back(vertex(right, top, u1, v0));
            _list.vertices.push_back(vertex(left, top, u0, v0));
            Indices({base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }

    UiDrawList& _list;
    FontAtlas& _fonts;
    const GameObject* _pressed;
    std::span<const GameObject* const> _previews;
    std::vector<bool> _placed;
    std::unordered_map<const GameObject*, int> _previewAt;
};

}  // namespace

void UiRenderer::Build(const World& world, UiDrawList& list) {
    Build(world, list, UiState::Current().Fonts());
}

void UiRenderer::Build(const World& world, UiDrawList& list, FontAtlas& fonts,
                       std::span<const GameObject* const> previews) {
    list.Clear();
    // Done before any glyph of this frame is baked, so no texture coordinates in the list predate
    // it.
    fonts.Trim();
    list.font = &fonts.texture();
    const GameObject* pressed = nullptr;
    // An event system belonging to another world must not affect the pressed look here.
    if (const EventSystem* events = EventSystem::Current(); events != nullptr && &events->world() == &world) {
        pressed = EventSystem::FindClickTarget(events->pressedObject());
    }
    std::vector<Canvas*> canvases = Canvas::InputCanvases(world);
    // The input order has the topmost canvas first, while drawing has to start with the lowest.
    std::reverse(canvases.begin(), canvases.end());
    Builder builder(list, fonts, pressed, previews);
    bool first = true;
    for (const Canvas* canvas : canvases) {
        builder.DrawCanvas(*canvas);
        // Previews outside all canvases go right above the lowest canvas. Without any canvas this
        // never runs, and the final pass places them.
        if (first) {
            builder.PlaceFree(false);
            first = false;
        }
    }
    builder.PlaceFree(true);
}

}  // namespace Engine

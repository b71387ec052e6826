#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/cpu_time.h"
#include "engine/display/particle_source.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/platform/bidi.h"
#include "engine/render/gl/batcher.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/text_cache.h"
#include "engine/render/gl/textures.h"
#include "engine/render/gl/window.h"
#include "engine/render/image_names.h"

namespace eng {

using namespace gl;

namespace {

constexpr float kPi = 3.14159265358979f;
// CPU time a frame may spend uploading prefetched textures.
constexpr int64_t kUploadBudgetUs = 3000;
// New objects are looked through for images to prefetch at most this often (in frames), unless many came
// or the tree is small enough for the look to cost nothing (a scene just built then starts decoding at once).
constexpr uint64_t kPrefetchEveryFrames = 8;
constexpr uint64_t kManyInsertions = 32;
constexpr size_t kSmallTreeNames = 512;
// How many of the root's topmost objects are looked at for one that hides everything under it.
constexpr size_t kCoverSearch = 8;
// While some objects do not keep their hidden pictures, this often (in frames) the textures only they
// use are looked for and freed once those objects are hidden.
constexpr uint64_t kAsleepEveryFrames = 30;
// A running game's frames (drawPacedFrame) also do work for the frames to come: uploads of what a scene
// will show, and the driver's first draw of each state (a software driver compiles the pixel code for a
// state at its first draw, some 4 ms each). That work fills a frame's CPU time (step and draw) up to the
// target, leaving the rest of the frame budget to the swap and to a frame dearer than the one before, and
// takes at most kPrepBudgetUs.
constexpr int64_t kFrameTargetUs = 6500;
constexpr int64_t kPrepBudgetUs = 4500;
// A frame with this much to spare takes one step of it even when the step is expected to cost more than
// the budget (a first draw with a cold shader cache), or it would never be done.
constexpr int64_t kLightFrameSpareUs = 5000;
// What a cover hides is probed once no object came for this many frames: a scene change under the curtain
// first drops the old scene, whose states are no use to warm, then builds the new one.
constexpr uint64_t kSettleFrames = 3;
constexpr uint64_t kReprobeFrames = 15;
// The least a program's first draw is taken to cost, however cheap the last ones were (a driver's cache
// makes some cheap, not all).
constexpr double kFirstDrawFloorUs = 3000;
// The very first pictures wait at most this many frames for their textures and first draws; the clear
// colour shows meanwhile.
constexpr int kMaxHeldFrames = 20;

// Power-of-two width (1) and height (2): a software driver's pixel code differs for them.
uint8_t potClass(int w, int h) {
    auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    return static_cast<uint8_t>((pot(w) ? 1 : 0) | (pot(h) ? 2 : 0));
}

// What a subtree inherits while it is drawn.
struct Ctx {
    Mat2D m;            // target pixels <- local space of the object being visited's parent
    float alpha = 1;
    Bounds clipBox;     // what can still show, in target pixels (clip and mask bounds)
    BatchState base;    // clip rect, mask, filters
    BlendMode blend = BlendMode::Normal;
    // Names base and blend: a subtree that changes neither shares its parent's serial.
    uint64_t serial = 0;
};

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

void blendFactors(BlendMode b, GLenum& src, GLenum& dst) {
    // Premultiplied colour throughout.
    switch (b) {
        case BlendMode::Normal: src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA; return;
        case BlendMode::Add: src = GL_ONE, dst = GL_ONE; return;
        case BlendMode::Multiply: src = GL_DST_COLOR, dst = GL_ONE_MINUS_SRC_ALPHA; return;
        case BlendMode::Screen: src = GL_ONE, dst = GL_ONE_MINUS_SRC_COLOR; return;
    }
}

Mat2D localMatrixFast(const DisplayObject& o) {
    if (o.kind() == Kind::Group && static_cast<const Group&>(o).anchorChildren) return o.localMatrix();
    if (o.rotation == 0) return {o.xScale, 0, 0, o.yScale, o.x, o.y};
    float r = o.rotation * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
    return {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
}

Bounds intersect(const Bounds& a, const Bounds& b) {
    if (a.empty() || b.empty()) return {};
    Bounds r{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
    return r;
}

bool overlaps(const Bounds& a, const Bounds& b) {
    return !a.empty() && !b.empty() && a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

float wrapCode(Wrap w) { return w == Wrap::Clamp ? 0.0f : w == Wrap::Repeat ? 1.0f : 2.0f; }

bool defaultFill(const Paint& p) {
    return p.x == 0 && p.y == 0 && p.scaleX == 1 && p.scaleY == 1 && p.rotation == 0;
}

// Texture coordinates of a point of the shape's box (qx, qy in 0..1) under the fill's offset, scale and
// rotation about the box centre.
Vec2 fillUV(const Paint& p, float qx, float qy) {
    float dx = (qx - 0.5f - p.x) / (p.scaleX == 0 ? 1e-6f : p.scaleX);
    float dy = (qy - 0.5f - p.y) / (p.scaleY == 0 ? 1e-6f : p.scaleY);
    if (p.rotation != 0) {
        float r = -p.rotation * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
        float rx = cs * dx - sn * dy, ry = sn * dx + cs * dy;
        dx = rx;
        dy = ry;
    }
    return {dx + 0.5f, dy + 0.5f};
}

double polygonArea(const Vec2* p, int n) {
    double a = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::fabs(a) / 2;
}

// Points around a rounded box (radius 0: its corners), clockwise from the top-left arc.
void roundedOutline(const Bounds& b, float r, int segs, std::vector<Vec2>& out) {
    out.clear();
    r = std::max(0.0f, std::min(r, std::min(b.width(), b.height()) / 2));
    const float cx[4] = {b.xMin + r, b.xMax - r, b.xMax - r, b.xMin + r};
    const float cy[4] = {b.yMin + r, b.yMin + r, b.yMax - r, b.yMax - r};
    for (int c = 0; c < 4; ++c) {
        float start = kPi + c * kPi / 2;
        for (int i = 0; i <= segs; ++i) {
            float t = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segs);
            out.push_back({cx[c] + r * std::cos(t), cy[c] + r * std::sin(t)});
        }
    }
}

}  // namespace

struct GlRenderer::Impl : RunObserver {
    Window* window = nullptr;
    Stage* stage = nullptr;  // the one last drawn
    uint64_t seenInsertions = 0, lastPrefetchFrame = 0;  // frame 0: never looked
    uint64_t seenKeepChanges = 0, lastAsleepFrame = 0;
    size_t lastWalkNames = 0;  // images the last look found, doubles counted
    Batcher batch;
    TextureCache textures;
    TextCache text;
    ImageSource* images = nullptr;
    Viewport vp;
    double timeMs = 0;
    uint64_t frame = 0;
    FrameStats stats;
    double pixels = 0;
    Color clear{0, 0, 0, 1};
    int targetW = 1, targetH = 1;
    std::vector<Vec2> outline, outline2;

    void begin(int w, int h) {
        targetW = w;
        targetH = h;
        batch.begin(w, h);
        if (maxPointPx == 0) {
            GLfloat range[2] = {1, 1};
            glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
            // Larger sprites gain nothing from points and would meet the centre culling more often.
            maxPointPx = std::min(range[1], 64.0f);
        }
    }

    Ctx rootCtx(const Mat2D& m) {
        Ctx c;
        c.m = m;
        c.serial = ++ctxSerials;
        c.clipBox = {0, 0, static_cast<float>(targetW), static_cast<float>(targetH)};
        c.base.clip = {0, 0, targetW, targetH};
        return c;
    }

    void countFill(const Bounds& pixelBox, double area, const Ctx& c) {
        double full = static_cast<double>(pixelBox.width()) * pixelBox.height();
        if (full <= 0) return;
        Bounds vis = intersect(pixelBox, c.clipBox);
        pixels += area * (static_cast<double>(vis.width()) * vis.height()) / full;
    }

    void visit(DisplayObject& o, const Ctx& parent);
    void visitWithContext(DisplayObject& o, const Ctx& parent, const Mat2D& m, float a);
    void drawLeaf(DisplayObject& o, const Ctx& c, const Mat2D& m, float a);
    // Index of the root's child that covers the target (0: none); what lies under it cannot show.
    size_t coverIndex(Group& root, const Ctx& c);
    // Draws the root from its child `from` up (0: all of it).
    void visitRoot(Group& root, const Ctx& c, size_t from);

    // Driver states (program, blend, kinds of texture) by what a first draw of them compiles.
    static uint64_t stateKey(const BatchState& s, int features, uint8_t texPot, uint8_t maskPot) {
        return static_cast<uint64_t>(features) | static_cast<uint64_t>(s.blendSrc) << 8 |
               static_cast<uint64_t>(s.blendDst) << 20 | static_cast<uint64_t>(texPot) << 32 |
               static_cast<uint64_t>(maskPot) << 34;
    }
    void notePot(const Texture& t) {
        if (t.id) potOf[t.id] = potClass(t.width, t.height);
    }
    void run(const BatchState& s, int features) override;
    struct Warm {
        uint64_t key;
        BatchState state;
        int features;
    };
    std::unordered_map<GLuint, uint8_t> potOf;
    std::unordered_set<uint64_t> warmed, queuedKeys, guessKeys;  // drawn once; waiting for their first draw
    // First draws of what shows when the cover goes, and after them of guesses at what shows later (what
    // is hidden, the other end of a fade): a short cover may not last for both.
    std::deque<Warm> warmQueue, guessQueue;
    // After textures are freed: queued first draws may name them, and their ids may come back for other
    // pictures (live textures are noted again at their next draw, so the map holds only what is in use).
    void forgetWarmUps() {
        potOf.clear();
        warmQueue.clear();
        guessQueue.clear();
        queuedKeys.clear();
        guessKeys.clear();
    }
    std::vector<int> compileQueue;  // programs of states whose textures are not made yet
    // What a probe found: states not drawn yet, and objects whose textures are not made yet.
    struct ProbeResult {
        int unwarmed = 0;
        bool incomplete = false;
    } probed, firstShown;  // the last probe's; the last probe of what shows, before the first picture
    bool probing = false, probeUrgent = false;
    // A probe under a cover also takes what is hidden or beside the target as about to show (a back
    // button, a hint, a strip scrolled away, bubbles rising from below). The probe before the first picture
    // does not: that picture would wait for them.
    bool probeAll = false, probeGuess = false;
    // Probes what f visits as a guess.
    template <class F>
    void asGuess(F&& f) {
        batch.flush();
        const bool outer = probeGuess;
        probeGuess = true;
        f();
        batch.flush();
        probeGuess = outer;
    }
    // Goes through part of the root as a draw would, drawing nothing and uploading nothing, and queues the
    // first draws of the states it meets.
    ProbeResult probe(Group& root, const Ctx& c, size_t from, size_t to, bool urgent);
    // The frame's work for later frames: probes and first draws, within what the frame can spare.
    void prepare(Group& root, const Ctx& c, size_t from);
    bool spare(double estimateUs);
    bool warmStep();
    int64_t prepStart = 0, prepBudget = 0, prepAvailable = 0;
    bool prepStepped = false;
    // Measured costs. A program's first draw costs the most (the driver makes its pixel code); a state that
    // differs from a drawn one in blend or kind of texture only, much less.
    double compileUs = 2000, firstDrawUs = 4500, variantDrawUs = 600, probeUs = 0;
    std::unordered_set<int> drawnPrograms;
    uint64_t coveredInsertions = ~uint64_t{0};
    uint64_t seenTreeInsertions = 0, treeChangedFrame = 0, coveredProbeFrame = 0;
    size_t coveredFrom = 0, coveredTextures = 0;
    bool coveredIncomplete = false;
    bool shownOnce = false;
    int heldFrames = 0;
    int64_t warmCalls = 0;
    int64_t lastPresentCpu = 0, lastDrawUs = 0;
    void frameBody(Stage& stage, const Viewport& vp, double timeMs, bool paced);
    bool covers(const DisplayObject& o, const Mat2D& parentM);
    void prefetchNew(Group& root);
    void releaseAsleep(Group& root);
    void drawShape(Shape& s, const Ctx& c, const Mat2D& m, float a);
    bool drawPlainImage(Shape& s, const Ctx& c, const Mat2D& m, float a);
    void visitChildren(const std::vector<std::shared_ptr<DisplayObject>>& kids, size_t from, const Ctx& c);
    // What the children of one group share on the short way to points, read once for the group.
    struct PointRun {
        PointRun(const Ctx& c, float w, float h)
            : ctx(c), m(c.m), clip(c.clipBox), alpha(c.alpha),
              guard{-static_cast<float>(Batcher::kGuardPx), -static_cast<float>(Batcher::kGuardPx),
                    w + static_cast<float>(Batcher::kGuardPx), h + static_cast<float>(Batcher::kGuardPx)} {}
        const Ctx& ctx;
        const Mat2D m;
        const Bounds clip;
        const float alpha;
        const Bounds guard;  // where a point's centre must lie (the viewport's guard band)
        const Texture* tex = nullptr;  // and the batch's state version when it was last set
        uint64_t version = 0;
        // The last colour's bits (red and green, blue and alpha) and the colour packed; at first a NaN
        // that no arithmetic makes.
        uint64_t rg = ~uint64_t{0}, ba = ~uint64_t{0};
        uint32_t packed = 0;
        double pixels = 0;
    };
    bool plainPoint(Shape& s, PointRun& r);
    // The short way's rare steps, kept out of its loop.
    [[gnu::noinline]] void pointState(PointRun& r, const Texture& tex);
    [[gnu::noinline]] void pointColor(PointRun& r, const Color& c, float a);
    void drawText(Text& t, const Ctx& c, const Mat2D& m, float a);
    bool pointSprite(const Ctx& c, const Mat2D& m, const Bounds& box, const Texture& tex, uint32_t col);
    float maxPointPx = 0;
    void drawSprite(Sprite& s, const Ctx& c, const Mat2D& m, float a);
    void drawParticles(const ParticleSource& ps, const Ctx& c, float a);
    bool applyMask(const DisplayObject& o, const Mat2D& m, Ctx& c);

    // The wobble's height comes in texels of the image drawn (its content size); the shader moves texture
    // coordinates, so it is turned into fractions of this image.
    static void wobbleForTexture(BatchState& s, const Texture& t) {
        if (!(s.features & kWobble)) return;
        const float w = t.contentW > 0 ? t.contentW : static_cast<float>(std::max(t.width, 1));
        const float h = t.contentH > 0 ? t.contentH : static_cast<float>(std::max(t.height, 1));
        s.wobble[0] /= w;
        s.wobble[1] /= h;
    }

    uint64_t ctxSerials = 0;
    // What setState was last asked for; while the batch's state has not changed since, the same request
    // needs no new state built and compared (the common case: thousands of sprites in a row).
    struct LastState {
        uint64_t ctx = 0, version = 0;
        const Texture* tex = nullptr;
        GLuint id = 0;
        int extra = 0;
        float wrap[2] = {};
    } last;

    void setState(const Ctx& c, const Texture& tex, int extraFeatures = 0, const float* wrap = nullptr) {
        const float w0 = wrap ? wrap[0] : c.base.wrap[0], w1 = wrap ? wrap[1] : c.base.wrap[1];
        // Wobble's state depends on the texture's sizes, which a reused slot may not keep.
        if (last.ctx == c.serial && last.version == batch.stateVersion() && last.tex == &tex && last.id == tex.id &&
            last.extra == extraFeatures && last.wrap[0] == w0 && last.wrap[1] == w1 && !(c.base.features & kWobble))
            return;
        BatchState s = c.base;
        s.texture = tex.id;
        notePot(tex);
        wobbleForTexture(s, tex);
        s.features |= extraFeatures;
        if (wrap) {
            s.wrap[0] = wrap[0];
            s.wrap[1] = wrap[1];
        }
        blendFactors(c.blend, s.blendSrc, s.blendDst);
        batch.setState(s);
        last = {c.serial, batch.stateVersion(), &tex, tex.id, extraFeatures, {w0, w1}};
    }

    void quad(const Vec2 p[4], const Vec2 uv[4], uint32_t col) {
        uint16_t base = batch.reserve(4, 6);
        for (int i = 0; i < 4; ++i) batch.vertex({p[i].x, p[i].y, uv[i].x, uv[i].y, col});
        batch.quadIndices(base);
    }

    std::shared_ptr<Pixels> readPixels(int w, int h) const {
        auto px = std::make_shared<Pixels>();
        px->width = w;
        px->height = h;
        std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        px->rgba.resize(raw.size());
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(raw.data() + static_cast<size_t>(h - 1 - y) * row, row, px->rgba.data() + y * row);
        return px;
    }
};

bool GlRenderer::Impl::applyMask(const DisplayObject& o, const Mat2D& m, Ctx& c) {
    const Mask& mk = *o.mask;
    if (!images) return true;
    auto size = images->contentSize(mk.image);
    if (!size || size->x <= 0 || size->y <= 0) return true;  // a missing mask hides nothing
    Texture* t = textures.byName(mk.image, images);
    if (textures.isStandIn(t)) return true;  // nor does one that does not decode
    notePot(*t);
    float sx = mk.xScale == 0 ? 1e-6f : mk.xScale, sy = mk.yScale == 0 ? 1e-6f : mk.yScale;
    // Local box of the mask, and target pixel -> mask uv.
    Bounds local{mk.x - sx * size->x / 2, mk.y - sy * size->y / 2, mk.x + sx * size->x / 2, mk.y + sy * size->y / 2};
    if (sx < 0) std::swap(local.xMin, local.xMax);
    if (sy < 0) std::swap(local.yMin, local.yMax);
    Bounds onTarget = m.map(local);
    c.clipBox = intersect(c.clipBox, onTarget);
    if (c.clipBox.empty()) return false;
    Mat2D toMask = Mat2D::scale(1 / size->x, 1 / size->y) * Mat2D::translate(size->x / 2, size->y / 2) *
                   Mat2D::scale(1 / sx, 1 / sy) * Mat2D::translate(-mk.x, -mk.y) * m.inverse();
    // An inner mask replaces an outer one: one mask at a time is what the shader samples.
    c.base.features |= kMask;
    c.base.maskTexture = t->id;
    float mm[6] = {toMask.a, toMask.c, toMask.tx, toMask.b, toMask.d, toMask.ty};
    std::copy(mm, mm + 6, c.base.mask);
    return true;
}

void GlRenderer::Impl::visit(DisplayObject& o, const Ctx& parent) {
    if (!o.isVisible) {
        if (!probeAll) return;
        auto shown = [&] {
            o.isVisible = true;
            visit(o, parent);
            o.isVisible = false;
        };
        // Hidden at the top of the tree is what comes over every scene (the curtain, a dialog): as sure
        // to show as what the cover hides.
        if (stage && o.parent() == &stage->root()) shown();
        else asGuess(shown);
        return;
    }
    float a = parent.alpha * o.alpha;
    if (probing) {
        // A probe takes a scene as it shows when the cover goes: not fading in or out (groups at full
        // opacity), and what is transparent now as about to fade in. Under a cover, the fade's own (tinted)
        // state is taken too: a hint fades in long after the cover went. (Taking what is partly
        // transparent as about to end opaque as well made the menu's later frames dearer to draw.)
        if (o.kind() == Kind::Group || o.kind() == Kind::Container) {
            a = parent.alpha;
        } else if (a <= 1.0f / 512) {
            a = parent.alpha;
            if (probeAll && parent.alpha > 1.0f / 256) {
                asGuess([&] {
                    const float shown = o.alpha;
                    o.alpha = 0.5f;
                    visit(o, parent);
                    o.alpha = shown;
                });
            }
        }
    } else if (a <= 1.0f / 512) {
        return;
    }
    const Mat2D m = parent.m * localMatrixFast(o);
    const Kind k = o.kind();
    if (o.mask || o.filter.kind != FilterKind::None || o.blendMode != BlendMode::Normal || k == Kind::Group ||
        k == Kind::Container)
        visitWithContext(o, parent, m, a);
    else
        drawLeaf(o, parent, m, a);
}

// Groups and objects that change what their subtree inherits; the rest (most leaves) go without the copy.
void GlRenderer::Impl::visitWithContext(DisplayObject& o, const Ctx& parent, const Mat2D& m, float a) {
    const Kind k = o.kind();
    Ctx local = parent;
    local.m = m;
    local.alpha = a;
    if (o.blendMode != BlendMode::Normal) local.blend = o.blendMode;
    if (o.filter.kind == FilterKind::Greyscale) local.base.features |= kGrey;
    if (o.filter.kind == FilterKind::Wobble) {
        local.base.features |= kWobble;
        local.base.wobble[0] = local.base.wobble[1] = o.filter.amplitude;  // texels, until the image is known
        local.base.wobble[2] = static_cast<float>(std::fmod(timeMs / 1000.0 * 2 * kPi * 0.7, 2 * kPi));
    }
    if (o.mask || o.filter.kind != FilterKind::None || o.blendMode != BlendMode::Normal || k == Kind::Container)
        local.serial = ++ctxSerials;
    if (o.mask && !applyMask(o, m, local)) return;
    if (k == Kind::Container) {
        Bounds box = m.map(static_cast<Container&>(o).clipBox());
        // What moves about inside a container may lie beside its box now.
        if (!probeAll) local.clipBox = intersect(local.clipBox, box);
        if (local.clipBox.empty()) return;
        ClipRect& r = local.base.clip;
        r.x0 = std::max(r.x0, static_cast<int>(std::lround(box.xMin)));
        r.y0 = std::max(r.y0, static_cast<int>(std::lround(box.yMin)));
        r.x1 = std::min(r.x1, static_cast<int>(std::lround(box.xMax)));
        r.y1 = std::min(r.y1, static_cast<int>(std::lround(box.yMax)));
        if (r.empty() && !probeAll) return;
    }
    if (k == Kind::Group || k == Kind::Container) {
        visitChildren(static_cast<Group&>(o).children(), 0, local);
        return;
    }
    drawLeaf(o, local, m, a);
}

void GlRenderer::Impl::drawLeaf(DisplayObject& o, const Ctx& c, const Mat2D& m, float a) {
    const Kind k = o.kind();
    if (k == Kind::Emitter) {
        if (auto* ps = dynamic_cast<const ParticleSource*>(&o)) drawParticles(*ps, c, a);
        return;
    }
    if (k == Kind::Image && drawPlainImage(static_cast<Shape&>(o), c, m, a)) return;
    // Nothing wholly outside what can show costs a draw or a fill.
    if (!overlaps(m.map(o.localBounds()), c.clipBox)) return;
    switch (k) {
        case Kind::Image:
        case Kind::Rect:
        case Kind::RoundedRect:
        case Kind::Circle: drawShape(static_cast<Shape&>(o), c, m, a); break;
        case Kind::Text: drawText(static_cast<Text&>(o), c, m, a); break;
        case Kind::Sprite: drawSprite(static_cast<Sprite&>(o), c, m, a); break;
        default: break;
    }
}

void GlRenderer::Impl::prefetchNew(Group& root) {
    const uint64_t n = Group::insertions(), k = DisplayObject::keepChanges();
    // Pictures called back are asked for at once: the game calls them just before they show.
    if (lastPrefetchFrame != 0 && k == seenKeepChanges) {
        if (n == seenInsertions) return;
        if (frame - lastPrefetchFrame < kPrefetchEveryFrames && n - seenInsertions < kManyInsertions &&
            lastWalkNames > kSmallTreeNames)
            return;
    }
    seenInsertions = n;
    seenKeepChanges = k;
    lastPrefetchFrame = frame;
    lastWalkNames = 0;
    // What shows now first: the loader works through its queue in order.
    auto ask = [this](const std::string& name) {
        ++lastWalkNames;
        textures.prefetch(name, images);
    };
    forEachImageName(root, ask, ImageNames::Shown);
    forEachImageName(root, ask, ImageNames::Kept);
}

void GlRenderer::Impl::releaseAsleep(Group& root) {
    if (DisplayObject::notKeeping() == 0 || frame - lastAsleepFrame < kAsleepEveryFrames) return;
    lastAsleepFrame = frame;
    std::unordered_set<std::string> asleep;
    forEachImageName(root, [&](const std::string& n) { asleep.insert(n); }, ImageNames::Asleep);
    if (asleep.empty()) return;
    // A picture some kept object uses as well stays.
    forEachImageName(root, [&](const std::string& n) { asleep.erase(n); }, ImageNames::Kept);
    if (!asleep.empty() && textures.release(asleep, images) > 0) forgetWarmUps();
}

// Whether an object of the root hides the whole target: an opaque image, drawn plainly, whose quad holds
// every corner of the target (the curtain while it is closed).
bool GlRenderer::Impl::covers(const DisplayObject& o, const Mat2D& parentM) {
    if (o.kind() != Kind::Image || !o.isVisible || o.alpha < 1 || o.mask || o.filter.kind != FilterKind::None ||
        o.blendMode != BlendMode::Normal)
        return false;
    const auto& img = static_cast<const Image&>(o);
    if (img.fill.pixels || img.fill.color.a < 1) return false;
    const Mat2D m = parentM * localMatrixFast(o);
    Vec2 q[4];
    img.corners(q);
    for (auto& p : q) p = m.apply(p.x, p.y);
    const float w = static_cast<float>(targetW), h = static_cast<float>(targetH);
    // Most objects are far smaller than the target: their box alone rules them out, before any look-up.
    Bounds qb;
    for (const Vec2& p : q) qb.add(p.x, p.y);
    if (qb.xMin > 1 || qb.yMin > 1 || qb.xMax < w - 1 || qb.yMax < h - 1) return false;
    const Texture* t = textures.find(img.fill.image);
    if (!t || !t->opaque) return false;
    // Convex, and every target corner on the inner side of every edge.
    float turn = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4], c = q[(i + 2) % 4];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0 || (turn != 0 && (cross > 0) != (turn > 0))) return false;
        turn = cross;
    }
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        for (const Vec2& p : corners) {
            // Distance inside the edge, in pixels; a hair outside (rounding of a turned quad) still covers.
            const float in = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len * (turn > 0 ? 1 : -1);
            if (in < -0.01f) return false;
        }
    }
    return true;
}

// The plain image the sprite-heavy scenes are made of (unturned, undistorted, no stroke, default fill),
// drawn without the general path's look-ups: its box, its cull and, mostly, one point. False when the
// object is not such an image and the general path must draw it.
bool GlRenderer::Impl::drawPlainImage(Shape& s, const Ctx& c, const Mat2D& m, float a) {
    const Paint& f = s.fill;
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || s.strokeWidth > 0 || f.kind != Paint::Kind::Image ||
        f.wrapX != Wrap::Clamp || f.wrapY != Wrap::Clamp || !defaultFill(f) || s.path.any() || s.width < 0 ||
        s.height < 0)
        return false;
    // The same box and cull as the general path's (localBounds, mapped).
    const float x0 = -s.anchorX * s.width, y0 = -s.anchorY * s.height;
    const Bounds pb{m.a * x0 + m.tx, m.d * y0 + m.ty, m.a * (x0 + s.width) + m.tx, m.d * (y0 + s.height) + m.ty};
    if (!overlaps(pb, c.clipBox) || f.color.a <= 0) return true;
    Texture* tex = f.pixels ? textures.byPixels(f.pixels) : textures.byName(f.image, images, s.textureMemo);
    const uint32_t col = packColor(f.color.r, f.color.g, f.color.b, f.color.a * a);
    const Bounds box{x0, y0, (1 - s.anchorX) * s.width, (1 - s.anchorY) * s.height};
    if (!pointSprite(c, m, box, *tex, col)) drawShape(s, c, m, a);
    return true;
}

size_t GlRenderer::Impl::coverIndex(Group& root, const Ctx& c) {
    const auto& kids = root.children();
    const bool plain = root.kind() == Kind::Group && root.isVisible && root.alpha >= 1 && !root.mask &&
                       root.filter.kind == FilterKind::None && root.blendMode == BlendMode::Normal &&
                       !root.anchorChildren;
    if (!plain) return 0;
    const Mat2D m = c.m * localMatrixFast(root);
    // A cover lies among the root's last few objects (the curtain, with the pointer and dialogs above
    // it); looking further would cost a pass over every object of a crowded root.
    const size_t last = kids.size() > kCoverSearch ? kids.size() - kCoverSearch : 0;
    for (size_t i = kids.size(); i-- > last;)
        if (covers(*kids[i], m)) return i;
    return 0;
}

void GlRenderer::Impl::visitRoot(Group& root, const Ctx& c, size_t from) {
    if (from == 0) {
        visit(root, c);
        return;
    }
    // What lies under a cover cannot show: it costs neither drawing nor, for pictures not shown yet, an
    // upload (they come from the prefetch while the cover stays).
    Ctx local = c;
    local.m = c.m * localMatrixFast(root);
    visitChildren(root.children(), from, local);
}

namespace {
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
uint64_t bitsOf(float lo, float hi) { return uint64_t{bitsOf(hi)} << 32 | bitsOf(lo); }

// A crowd's objects lie apart in memory and each is read once a frame: asking for an object's fields a few
// objects ahead lets their cache misses overlap instead of coming one after another.
constexpr size_t kFetchAhead = 32;
[[gnu::always_inline]] inline void fetchAhead(const DisplayObject& o) {
    // What a draw reads: from the kind, declared just before the transform, to the end of a shape.
    const uintptr_t from = reinterpret_cast<uintptr_t>(&o.x) - sizeof(Kind);
    const uintptr_t span = reinterpret_cast<uintptr_t>(&o) + sizeof(Shape) - from;  // the same for every object
    for (uintptr_t off = 0; off < span; off += 64) __builtin_prefetch(reinterpret_cast<const void*>(from + off));
    __builtin_prefetch(reinterpret_cast<const void*>(from + span - 1));
}
}  // namespace

// The crowd's case: a plain image of an unturned parent that shows as one point. Decides it from the
// fields alone and draws it as visit, drawPlainImage and pointSprite would, with none of their calls or
// repeated tests. False, having done nothing, for anything else: the general path then draws it.
[[gnu::always_inline]] inline bool GlRenderer::Impl::plainPoint(Shape& s, PointRun& r) {
    if (!s.isVisible) return true;
    const float a = r.alpha * s.alpha;
    if (a <= 1.0f / 512) return true;
    const Paint& f = s.fill;
    // Floats that must be zero, either sign, tested together with their sign bits masked off (a NaN stays
    // set); fields that must be zero or null, likewise.
    const CornerOffsets& q = s.path;
    const uint64_t nonZero = (bitsOf(q.x1, q.y1) | bitsOf(q.x2, q.y2) | bitsOf(q.x3, q.y3) | bitsOf(q.x4, q.y4) |
                              bitsOf(f.x, f.y) | bitsOf(f.rotation, s.rotation)) &
                             0x7FFFFFFF7FFFFFFFull;
    const uintptr_t set = reinterpret_cast<uintptr_t>(s.mask.get()) | reinterpret_cast<uintptr_t>(f.pixels.get()) |
                          static_cast<uintptr_t>(s.filter.kind) | static_cast<uintptr_t>(s.blendMode) |
                          static_cast<uintptr_t>(f.wrapX) | static_cast<uintptr_t>(f.wrapY) |
                          (static_cast<uintptr_t>(f.kind) ^ static_cast<uintptr_t>(Paint::Kind::Image));
    static_assert(static_cast<int>(FilterKind::None) == 0 && static_cast<int>(BlendMode::Normal) == 0 &&
                  static_cast<int>(Wrap::Clamp) == 0);
    if ((nonZero | set) != 0 || bitsOf(f.scaleX, f.scaleY) != bitsOf(1.0f, 1.0f) || s.strokeWidth > 0 ||
        s.width < 0 || s.height < 0)
        return false;
    // The parent is unturned: its product with the object's scale and shift, term by term.
    const float ma = r.m.a * s.xScale, md = r.m.d * s.yScale;
    if (!(ma > 0 && md > 0)) return false;
    const float tx = r.m.a * s.x + r.m.tx, ty = r.m.d * s.y + r.m.ty;
    // The box on the target, culled as the general path culls it (overlaps); it cannot be inverted here.
    const float x0 = -s.anchorX * s.width, y0 = -s.anchorY * s.height;
    const float px0 = ma * x0 + tx, py0 = md * y0 + ty;
    const float px1 = ma * (x0 + s.width) + tx, py1 = md * (y0 + s.height) + ty;
    const Bounds& clip = r.clip;
    if (!(px0 < clip.xMax && clip.xMin < px1 && py0 < clip.yMax && clip.yMin < py1) || f.color.a <= 0) return true;
    const float x1 = (1 - s.anchorX) * s.width, y1 = (1 - s.anchorY) * s.height;
    const float w = ma * (x1 - x0), h = md * (y1 - y0);
    if (w > maxPointPx || std::fabs(w - h) > 1e-3f || w < 1) return false;
    const float cx = ma * ((x0 + x1) / 2) + tx, cy = md * ((y0 + y1) / 2) + ty;
    if (!(cx >= r.guard.xMin && cy >= r.guard.yMin && cx < r.guard.xMax && cy < r.guard.yMax)) return false;
    Texture* tex = textures.byName(f.image, images, s.textureMemo);
    if (tex != r.tex || batch.stateVersion() != r.version) pointState(r, *tex);
    // Equal bits pack to the same colour.
    const float ca = f.color.a * a;
    if (bitsOf(f.color.r, f.color.g) != r.rg || bitsOf(f.color.b, ca) != r.ba) pointColor(r, f.color, ca);
    batch.point(cx, cy, w, r.packed);
    const float hw = w / 2, hh = h / 2;
    const float qx0 = cx - hw, qy0 = cy - hh, qx1 = cx + hw, qy1 = cy + hh;
    if (qx0 >= clip.xMin && qy0 >= clip.yMin && qx1 <= clip.xMax && qy1 <= clip.yMax) {
        r.pixels += static_cast<double>(w) * h;
    } else {
        const Bounds vis = intersect({qx0, qy0, qx1, qy1}, clip);
        r.pixels += static_cast<double>(vis.width()) * vis.height();
    }
    return true;
}

void GlRenderer::Impl::pointState(PointRun& r, const Texture& tex) {
    setState(r.ctx, tex, kPoint);
    r.tex = &tex;
    r.version = batch.stateVersion();
}

void GlRenderer::Impl::pointColor(PointRun& r, const Color& c, float a) {
    r.rg = bitsOf(c.r, c.g);
    r.ba = bitsOf(c.b, a);
    r.packed = packColor(c.r, c.g, c.b, a);
}

void GlRenderer::Impl::visitChildren(const std::vector<std::shared_ptr<DisplayObject>>& kids, size_t from,
                                     const Ctx& c) {
    // Under an unturned parent without a mask or wobble, plain images may go the short way; not in a probe,
    // which takes what is transparent as it will show, nor where nothing can show.
    if (probing || !(c.m.b == 0 && c.m.c == 0 && !(c.base.features & (kMask | kWobble))) || c.clipBox.empty()) {
        for (size_t i = from; i < kids.size(); ++i) {
            if (i + kFetchAhead < kids.size()) fetchAhead(*kids[i + kFetchAhead]);
            visit(*kids[i], c);
        }
        return;
    }
    PointRun run(c, static_cast<float>(targetW), static_cast<float>(targetH));
    for (size_t i = from; i < kids.size(); ++i) {
        if (i + kFetchAhead < kids.size()) fetchAhead(*kids[i + kFetchAhead]);
        DisplayObject& o = *kids[i];
        if (o.kind() != Kind::Image || !plainPoint(static_cast<Shape&>(o), run)) visit(o, c);
    }
    pixels += run.pixels;
}

void GlRenderer::Impl::run(const BatchState& s, int features) {
    auto tp = potOf.find(s.texture);
    bool known = s.texture != 0 && tp != potOf.end();
    uint8_t maskPot = 0;
    if (known && (features & kMask)) {
        auto mp = potOf.find(s.maskTexture);
        known = s.maskTexture != 0 && mp != potOf.end();
        if (known) maskPot = mp->second;
    }
    if (!probing) {
        drawnPrograms.insert(features);
        if (known) warmed.insert(stateKey(s, features, tp->second, maskPot));
        return;
    }
    if (!batch.compiled(features)) ++probed.unwarmed;
    if (!known) {
        // Its texture is not made yet: the program at least can be compiled meanwhile.
        probed.incomplete = true;
        if (!batch.compiled(features) && std::find(compileQueue.begin(), compileQueue.end(), features) == compileQueue.end())
            compileQueue.push_back(features);
        return;
    }
    const uint64_t key = stateKey(s, features, tp->second, maskPot);
    if (warmed.count(key)) return;
    ++probed.unwarmed;
    if (probeGuess) {
        if (!queuedKeys.count(key) && guessKeys.insert(key).second) guessQueue.push_back({key, s, features});
        return;
    }
    if (!queuedKeys.insert(key).second) return;
    if (probeUrgent) warmQueue.push_front({key, s, features});
    else warmQueue.push_back({key, s, features});
}

GlRenderer::Impl::ProbeResult GlRenderer::Impl::probe(Group& root, const Ctx& rootCtx, size_t from,
                                                      size_t to, bool urgent) {
    const int64_t t0 = threadCpuUs();
    probed = {};
    probing = true;
    probeUrgent = urgent;
    probeAll = !urgent;
    Ctx c = rootCtx;
    if (probeAll) c.clipBox = {-1e9f, -1e9f, 1e9f, 1e9f};
    textures.setProbing(true);
    batch.setProbing(true);
    const double pixelsBefore = pixels;
    if (from == 0 && to >= root.children().size()) {
        visit(root, c);
    } else {
        Ctx local = c;
        local.m = c.m * localMatrixFast(root);
        const auto& kids = root.children();
        for (size_t i = from; i < to && i < kids.size(); ++i) visit(*kids[i], local);
    }
    batch.end();
    batch.setProbing(false);
    textures.setProbing(false);
    probing = probeAll = probeGuess = false;
    pixels = pixelsBefore;
    last = LastState{};
    batch.begin(targetW, targetH);
    probeUs = static_cast<double>(threadCpuUs() - t0);
    return probed;
}

bool GlRenderer::Impl::spare(double estimateUs) {
    const int64_t spent = threadCpuUs() - prepStart;
    if (static_cast<double>(spent) + estimateUs <= static_cast<double>(prepBudget)) return true;
    return !prepStepped && spent < 500 && prepAvailable >= kLightFrameSpareUs;
}

// One compile or one first draw; false when there is none to do or no time for it.
bool GlRenderer::Impl::warmStep() {
    for (auto* q : {&warmQueue, &guessQueue})
        while (!q->empty() && warmed.count(q->front().key)) {
            queuedKeys.erase(q->front().key);
            guessKeys.erase(q->front().key);
            q->pop_front();
        }
    auto compile = [this](int features) {
        if (!spare(compileUs)) return false;
        const int64_t t0 = threadCpuUs();
        batch.compile(features);
        compileUs = 0.5 * compileUs + 0.5 * static_cast<double>(threadCpuUs() - t0);
        prepStepped = true;
        return true;
    };
    while (!compileQueue.empty() && batch.compiled(compileQueue.back())) compileQueue.pop_back();
    if (!compileQueue.empty()) return compile(compileQueue.back());
    std::deque<Warm>& queue = warmQueue.empty() ? guessQueue : warmQueue;
    if (queue.empty()) return false;
    const Warm w = queue.front();
    if (!batch.compiled(w.features)) return compile(w.features);
    const bool first = !drawnPrograms.count(w.features);
    double& estimate = first ? firstDrawUs : variantDrawUs;
    // A little over the measure: a first draw that overruns its estimate is what would break the frame.
    if (!spare(first ? std::max(estimate * 1.2, kFirstDrawFloorUs) : estimate * 1.2)) return false;
    // One pixel in the corner, before the frame's clear wipes it.
    const int64_t t0 = threadCpuUs();
    BatchState s = w.state;
    s.clip = {0, 0, targetW, targetH};
    batch.setState(s);
    const uint32_t col = (w.features & kTint) ? 0x80808080u : 0xFFFFFFFFu;
    if (w.features & kPoint) {
        batch.point(0.5f, 0.5f, 1, col);
    } else {
        const Vec2 p[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        quad(p, p, col);
    }
    batch.flush();
    ++warmCalls;
    estimate = 0.5 * estimate + 0.5 * static_cast<double>(threadCpuUs() - t0);
    warmed.insert(w.key);
    queuedKeys.erase(w.key);
    guessKeys.erase(w.key);
    queue.pop_front();
    last = LastState{};
    prepStepped = true;
    return true;
}

void GlRenderer::Impl::prepare(Group& root, const Ctx& c, size_t from) {
    if (!shownOnce) {
        // The first pictures: what shows is probed every frame until it can be drawn without a first draw.
        firstShown = probe(root, c, from, root.children().size(), true);
    }
    if (from > 0) {
        // Under a cover: the scene that will show when it goes.
        const uint64_t ins = Group::insertions();
        if (ins != seenTreeInsertions) {
            seenTreeInsertions = ins;
            treeChangedFrame = frame;
        }
        // Also again now and then: what the cover hides changes without objects coming (shown, faded in).
        const bool dirty = ins != coveredInsertions || from != coveredFrom ||
                           (coveredIncomplete && textures.size() != coveredTextures) ||
                           frame - coveredProbeFrame >= kReprobeFrames;
        if (dirty && frame - treeChangedFrame >= kSettleFrames && spare(probeUs)) {
            coveredProbeFrame = frame;
            coveredInsertions = ins;
            coveredFrom = from;
            coveredTextures = textures.size();
            coveredIncomplete = probe(root, c, 0, from, false).incomplete;
        }
    }
    if (from > 0 || !shownOnce)
        while (warmStep()) {
        }
}

void GlRenderer::Impl::drawShape(Shape& s, const Ctx& c, const Mat2D& m, float a) {
    const Paint& f = s.fill;
    const Bounds box{-s.anchorX * s.width, -s.anchorY * s.height, (1 - s.anchorX) * s.width,
                     (1 - s.anchorY) * s.height};
    const float bw = std::max(box.width(), 1e-6f), bh = std::max(box.height(), 1e-6f);
    auto uvOf = [&](float lx, float ly, bool identity) {
        float qx = (lx - box.xMin) / bw, qy = (ly - box.yMin) / bh;
        return identity ? Vec2{qx, qy} : fillUV(f, qx, qy);
    };
    const bool filled = f.kind != Paint::Kind::None && f.color.a > 0;
    if (filled) {
        Texture* tex = nullptr;
        if (f.kind == Paint::Kind::Image)
            tex = f.pixels ? textures.byPixels(f.pixels) : textures.byName(f.image, images, s.textureMemo);
        else tex = textures.white();
        int extra = 0;
        float wrap[2] = {wrapCode(f.wrapX), wrapCode(f.wrapY)};
        if (f.kind == Paint::Kind::Image && (f.wrapX != Wrap::Clamp || f.wrapY != Wrap::Clamp)) extra = kWrap;
        const uint32_t col = packColor(f.color.r, f.color.g, f.color.b, f.color.a * a);
        const bool identity = f.kind != Paint::Kind::Image || defaultFill(f);
        const Kind k = s.kind();
        if (k == Kind::Image && extra == 0 && identity && !s.path.any() && pointSprite(c, m, box, *tex, col)) {
            // drawn as one point
        } else if (k == Kind::Rect || k == Kind::Image) {
            setState(c, *tex, extra, wrap);
            Vec2 q[4];
            s.corners(q);
            if (!s.path.any()) {
                Vec2 p[4], uv[4];
                for (int i = 0; i < 4; ++i) {
                    p[i] = m.apply(q[i].x, q[i].y);
                    uv[i] = uvOf(q[i].x, q[i].y, identity);
                }
                quad(p, uv, col);
                countFill(m.map(box), polygonArea(p, 4), c);
            } else {
                // A grid with the corners interpolated bilinearly, so the image bends smoothly instead of
                // breaking along one diagonal.
                constexpr int N = 8;
                uint16_t base = batch.reserve((N + 1) * (N + 1), N * N * 6);
                for (int j = 0; j <= N; ++j) {
                    float v = static_cast<float>(j) / N;
                    for (int i = 0; i <= N; ++i) {
                        float u = static_cast<float>(i) / N;
                        // q: 0 TL, 1 BL, 2 BR, 3 TR.
                        float lx = (1 - u) * (1 - v) * q[0].x + (1 - u) * v * q[1].x + u * v * q[2].x + u * (1 - v) * q[3].x;
                        float ly = (1 - u) * (1 - v) * q[0].y + (1 - u) * v * q[1].y + u * v * q[2].y + u * (1 - v) * q[3].y;
                        Vec2 p = m.apply(lx, ly);
                        Vec2 uv = identity ? Vec2{u, v} : fillUV(f, u, v);
                        batch.vertex({p.x, p.y, uv.x, uv.y, col});
                    }
                }
                for (int j = 0; j < N; ++j)
                    for (int i = 0; i < N; ++i) {
                        uint16_t tl = static_cast<uint16_t>(base + j * (N + 1) + i);
                        uint16_t bl = static_cast<uint16_t>(tl + N + 1);
                        for (uint16_t idx : {tl, bl, static_cast<uint16_t>(bl + 1), tl, static_cast<uint16_t>(bl + 1),
                                             static_cast<uint16_t>(tl + 1)})
                            batch.index(idx);
                    }
                Vec2 p[4];
                for (int i = 0; i < 4; ++i) p[i] = m.apply(q[i].x, q[i].y);
                Bounds pb;
                for (auto& v : p) pb.add(v.x, v.y);
                countFill(pb, polygonArea(p, 4), c);
            }
        } else {
            setState(c, *tex, extra, wrap);
            float pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
            float r = k == Kind::Circle ? std::min(bw, bh) / 2 : static_cast<RoundedRect&>(s).cornerRadius;
            int segs = std::clamp(static_cast<int>(r * pxScale / 3), 3, 24);
            roundedOutline(box, r, segs, outline);
            const size_t n = outline.size();
            uint16_t base = batch.reserve(n + 1, n * 3);
            Vec2 cp = m.apply((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
            Vec2 cuv = uvOf((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, identity);
            batch.vertex({cp.x, cp.y, cuv.x, cuv.y, col});
            std::vector<Vec2>& pts = outline2;
            pts.clear();
            for (auto& l : outline) {
                Vec2 p = m.apply(l.x, l.y);
                Vec2 uv = uvOf(l.x, l.y, identity);
                batch.vertex({p.x, p.y, uv.x, uv.y, col});
                pts.push_back(p);
            }
            for (size_t i = 0; i < n; ++i) {
                batch.index(base);
                batch.index(static_cast<uint16_t>(base + 1 + i));
                batch.index(static_cast<uint16_t>(base + 1 + (i + 1) % n));
            }
            countFill(m.map(box), polygonArea(pts.data(), static_cast<int>(n)), c);
        }
    }
    if (s.strokeWidth > 0 && s.strokeColor.a > 0) {
        const float h = s.strokeWidth / 2;
        float r = s.kind() == Kind::Circle ? std::min(bw, bh) / 2
                  : s.kind() == Kind::RoundedRect ? static_cast<RoundedRect&>(s).cornerRadius : 0;
        float pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        int segs = r > 0 ? std::clamp(static_cast<int>((r + h) * pxScale / 3), 3, 24) : 1;
        roundedOutline({box.xMin - h, box.yMin - h, box.xMax + h, box.yMax + h}, r + h, segs, outline);
        roundedOutline({box.xMin + h, box.yMin + h, box.xMax - h, box.yMax - h}, std::max(0.0f, r - h), segs, outline2);
        setState(c, *textures.white());
        const uint32_t col = packColor(s.strokeColor.r, s.strokeColor.g, s.strokeColor.b, s.strokeColor.a * a);
        const size_t n = outline.size();
        double area = 0;
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vec2 p[4] = {m.apply(outline[i].x, outline[i].y), m.apply(outline2[i].x, outline2[i].y),
                         m.apply(outline2[j].x, outline2[j].y), m.apply(outline[j].x, outline[j].y)};
            Vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
            quad(p, uv, col);
            area += polygonArea(p, 4);
        }
        countFill(m.map({box.xMin - h, box.yMin - h, box.xMax + h, box.yMax + h}), area, c);
    }
}

bool GlRenderer::Impl::pointSprite(const Ctx& c, const Mat2D& m, const Bounds& box, const Texture& tex, uint32_t col) {
    // Only where a point and a quad cover the same pixels with the same texels: axis-aligned, square on
    // screen, small, wholly inside what can show (points are culled by their centre), and no per-pixel
    // position input (masks and wobble read the quad's coordinates).
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
    if (c.base.features & (kMask | kWobble)) return false;
    const float w = m.a * box.width(), h = m.d * box.height();
    if (w > maxPointPx || std::fabs(w - h) > 1e-3f || w < 1) return false;
    const Vec2 ctr = m.apply((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
    // A point whose centre is inside the viewport is rasterised whole and cut by the target's edges and the
    // scissor like a quad; the viewport's guard band keeps the centres of sprites over an edge inside it.
    const float guard = static_cast<float>(gl::Batcher::kGuardPx);
    if (!probeAll && !(ctr.x >= -guard && ctr.y >= -guard && ctr.x < static_cast<float>(targetW) + guard &&
          ctr.y < static_cast<float>(targetH) + guard))
        return false;
    const Bounds pb{ctr.x - w / 2, ctr.y - h / 2, ctr.x + w / 2, ctr.y + h / 2};
    if (!(pb.xMin >= c.clipBox.xMin && pb.yMin >= c.clipBox.yMin && pb.xMax <= c.clipBox.xMax &&
          pb.yMax <= c.clipBox.yMax)) {
        // Partly outside a container's box: the scissor cuts it, but the fill count must not overstate it.
        Bounds vis = intersect(pb, c.clipBox);
        setState(c, tex, kPoint);
        batch.point(ctr.x, ctr.y, w, col);
        pixels += static_cast<double>(vis.width()) * vis.height();
        return true;
    }
    setState(c, tex, kPoint);
    batch.point(ctr.x, ctr.y, w, col);
    pixels += static_cast<double>(w) * h;
    return true;
}

void GlRenderer::Impl::drawText(Text& t, const Ctx& c, const Mat2D& m, float a) {
    // A probe makes the lines' textures too: their sizes decide the driver's state, and a line is
    // cheaper to render ahead, under a cover, than in the frame it first shows.
    if (t.text.empty() || t.color.a <= 0) return;
    const Bounds box = t.localBounds();
    const float pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const int pxSize = std::max(1, static_cast<int>(std::lround(t.fontSize * pxScale)));
    const float toLocal = t.fontSize / static_cast<float>(pxSize);  // local units per texture pixel
    auto lines = wrapLines(t.text, t.wrapWidth, [&](const std::string& s) { return text.lineWidth(t, s); });
    const float lh = text.lineHeight(t);
    const uint32_t col = packColor(t.color.r, t.color.g, t.color.b, t.color.a * a);
    // Right-to-left paragraphs start at the right edge.
    const TextAlign align = t.align == TextAlign::Left && startsRightToLeft(t.text) ? TextAlign::Right : t.align;
    for (size_t i = 0; i < lines.size(); ++i) {
        Texture* tex = text.line(t, lines[i], pxSize);
        if (!tex) continue;
        float w = static_cast<float>(tex->width) * toLocal, h = static_cast<float>(tex->height) * toLocal;
        float x0 = align == TextAlign::Left     ? box.xMin
                   : align == TextAlign::Center ? box.xMin + (box.width() - w) / 2
                                                : box.xMax - w;
        float y0 = box.yMin + static_cast<float>(i) * lh;
        Vec2 p[4] = {m.apply(x0, y0), m.apply(x0, y0 + h), m.apply(x0 + w, y0 + h), m.apply(x0 + w, y0)};
        Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        setState(c, *tex);
        quad(p, uv, col);
        Bounds pb;
        for (auto& v : p) pb.add(v.x, v.y);
        countFill(pb, polygonArea(p, 4), c);
    }
}

void GlRenderer::Impl::drawSprite(Sprite& s, const Ctx& c, const Mat2D& m, float a) {
    if (!s.sheet) return;
    Texture* tex = textures.byName(s.sheet->image, images);
    Bounds fr = s.sheet->frameRect(s.sheetFrame());
    float cw = std::max(tex->contentW, 1.0f), ch = std::max(tex->contentH, 1.0f);
    Bounds box = s.localBounds();
    Vec2 p[4] = {m.apply(box.xMin, box.yMin), m.apply(box.xMin, box.yMax), m.apply(box.xMax, box.yMax),
                 m.apply(box.xMax, box.yMin)};
    Vec2 uv[4] = {{fr.xMin / cw, fr.yMin / ch}, {fr.xMin / cw, fr.yMax / ch}, {fr.xMax / cw, fr.yMax / ch},
                  {fr.xMax / cw, fr.yMin / ch}};
    setState(c, *tex);
    quad(p, uv, packColor(s.tint.r, s.tint.g, s.tint.b, s.tint.a * a));
    countFill(m.map(box), polygonArea(p, 4), c);
}

void GlRenderer::Impl::drawParticles(const ParticleSource& ps, const Ctx& c, float a) {
    Texture* tex = ps.texturePixels()        ? textures.byPixels(ps.texturePixels())
                   : ps.textureName().empty() ? textures.white()
                                              : textures.byName(ps.textureName(), images);
    BatchState s = c.base;
    s.texture = tex->id;
    notePot(*tex);
    wobbleForTexture(s, *tex);
    // Factors are given for straight colour; our colour is premultiplied, so SRC_ALPHA is already applied.
    s.blendSrc = ps.blendSrc() == BlendFactor::SrcAlpha ? GL_ONE : glFactor(ps.blendSrc());
    s.blendDst = glFactor(ps.blendDst());
    bool stateSet = false;
    // Particles live in the emitter's parent space.
    const Mat2D& m = c.m;
    ps.forEachParticle([&](const ParticleQuad& q) {
        if (q.color.a * a <= 1.0f / 512 || q.size <= 0) return;
        float h = q.size / 2;
        float cs = 1, sn = 0;
        if (q.rotation != 0) {
            float r = q.rotation * kPi / 180.0f;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        Vec2 loc[4] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
        Vec2 p[4];
        Bounds pb;
        for (int i = 0; i < 4; ++i) {
            p[i] = m.apply(q.x + cs * loc[i].x - sn * loc[i].y, q.y + sn * loc[i].x + cs * loc[i].y);
            pb.add(p[i].x, p[i].y);
        }
        if (!overlaps(pb, c.clipBox)) return;
        if (!stateSet) {
            batch.setState(s);
            stateSet = true;
        }
        Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        quad(p, uv, packColor(q.color.r, q.color.g, q.color.b, q.color.a * a));
        countFill(pb, polygonArea(p, 4), c);
    });
}

GlRenderer::GlRenderer(Window* window) : impl_(std::make_unique<Impl>()) {
    impl_->window = window;
    impl_->batch.observe(impl_.get());
    setTextMeasurer(&impl_->text);
}

GlRenderer::~GlRenderer() { setTextMeasurer(nullptr); }

void GlRenderer::drawFrame(Stage& stage, const Viewport& vp, double timeMs) {
    impl_->frameBody(stage, vp, timeMs, false);
}

void GlRenderer::drawPacedFrame(Stage& stage, const Viewport& vp, double timeMs) {
    impl_->frameBody(stage, vp, timeMs, true);
}

void GlRenderer::Impl::frameBody(Stage& stage, const Viewport& viewport, double t, bool paced) {
    const int64_t start = threadCpuUs();
    images = stage.images();
    this->stage = &stage;
    vp = viewport;
    timeMs = t;
    ++frame;
    textures.beginFrame(frame);
    text.setFrame(frame);
    prefetchNew(stage.root());
    prepStart = start;
    prepStepped = false;
    prepAvailable = kFrameTargetUs - (lastPresentCpu ? start - lastPresentCpu : 0) - lastDrawUs;
    prepBudget = paced ? std::clamp<int64_t>(prepAvailable, 0, kPrepBudgetUs) : kUploadBudgetUs;
    if (textures.prefetchesWaiting() && prepBudget > 0) textures.uploadPrefetched(images, prepBudget);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    begin(vp.pixelW, vp.pixelH);
    batch.resetCounters();
    warmCalls = 0;
    const Ctx root = rootCtx(vp.contentToPixel());
    const size_t from = coverIndex(stage.root(), root);
    bool hold = false;
    if (paced) {
        prepare(stage.root(), root, from);
        if (!shownOnce) {
            hold = (firstShown.incomplete || firstShown.unwarmed > 0) && heldFrames < kMaxHeldFrames;
            if (hold) ++heldFrames;
            else shownOnce = true;
        }
    }
    const int64_t drawStart = threadCpuUs();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    pixels = 0;
    if (!hold) visitRoot(stage.root(), root, from);
    batch.end();
    stats = {batch.drawCalls() - warmCalls, static_cast<int64_t>(std::llround(pixels)), batch.glCpuUs()};
    text.endFrame(frame);
    if (paced) lastDrawUs = threadCpuUs() - drawStart;
    releaseAsleep(stage.root());
}

void GlRenderer::present() {
    if (impl_->window) impl_->window->swap();
    impl_->lastPresentCpu = threadCpuUs();
}

PixelsPtr GlRenderer::capture(Stage& stage, DisplayObject& obj, const Bounds& b) {
    Impl& d = *impl_;
    d.images = stage.images();
    const float s = d.vp.scale();
    int w = std::max(1, static_cast<int>(std::ceil(b.width() * s)));
    int h = std::max(1, static_cast<int>(std::ceil(b.height() * s)));
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    PixelsPtr out;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // The frame's statistics were taken when it was drawn; a capture does not change them.
        d.begin(w, h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Mat2D parentM = obj.parent() ? obj.parent()->contentMatrix() : Mat2D{};
        Mat2D m = Mat2D::scale(s, s) * Mat2D::translate(-b.xMin, -b.yMin) * parentM;
        d.visit(obj, d.rootCtx(m));
        d.batch.end();
        auto px = d.readPixels(w, h);
        // Back to straight alpha, as decoded images are.
        for (size_t i = 0; i + 3 < px->rgba.size(); i += 4) {
            unsigned al = px->rgba[i + 3];
            if (al == 0 || al == 255) continue;
            for (int k = 0; k < 3; ++k)
                px->rgba[i + k] = static_cast<uint8_t>(std::min(255u, (px->rgba[i + k] * 255u + al / 2) / al));
        }
        out = px;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    return out;
}

PixelsPtr GlRenderer::readFrame() {
    Impl& d = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto px = d.readPixels(d.vp.pixelW, d.vp.pixelH);
    for (size_t i = 3; i < px->rgba.size(); i += 4) px->rgba[i] = 255;
    return px;
}

FrameStats GlRenderer::lastStats() const { return impl_->stats; }

void GlRenderer::releaseUnused() {
    Impl& d = *impl_;
    // Pictures of live objects stay, shown this frame or not (hidden, under a cover, prefetched).
    std::unordered_set<std::string> live;
    if (d.stage)
        forEachImageName(d.stage->root(), [&live](const std::string& n) { live.insert(n); }, ImageNames::Kept);
    d.textures.releaseUnused(live);
    d.textures.forgetPrefetches(live, d.images);
    d.forgetWarmUps();
}

bool GlRenderer::texturesReady(Stage& stage, const DisplayObject& obj) {
    Impl& d = *impl_;
    bool ready = true;
    forEachImageName(obj, [&](const std::string& n) {
        if (d.textures.ready(n)) return;
        d.textures.prefetch(n, stage.images());
        ready = false;
    }, ImageNames::Kept);
    return ready;
}

void GlRenderer::setClearColor(Color c) { impl_->clear = c; }

size_t GlRenderer::textureCount() const { return impl_->textures.size(); }

}  // namespace eng

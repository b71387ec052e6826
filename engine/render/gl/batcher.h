#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/gl/shaders.h"

namespace eng::gl {

struct Vertex {
    float x, y;      // target pixels, y down
    float u, v;
    uint32_t rgba;   // premultiplied, R in the lowest byte
};

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y down, exclusive max
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Everything that forces a new draw call when it changes.
struct BatchState {
    GLuint texture = 0;
    GLenum blendSrc = GL_ONE, blendDst = GL_ONE_MINUS_SRC_ALPHA;
    int features = 0;
    GLuint maskTexture = 0;
    float mask[6] = {};     // target pixel -> mask uv (rows of an affine matrix)
    float wrap[2] = {};
    float wobble[3] = {};   // wave height in texture coordinates (u, v), phase in radians
    ClipRect clip;
    bool operator==(const BatchState& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// Told of every run of one state as it is drawn, or, while probing, in place of drawing it; features are
// the program's (the state's, with kTint when the run's colours call for it).
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void run(const BatchState& s, int features) = 0;
};

// Collects triangles of equal state and draws each run in one call.
class Batcher {
public:
    // How far past the target's edges the viewport reaches (at least half the largest point sprite).
    static constexpr int kGuardPx = 64;

    Batcher();
    ~Batcher();

    // Starts drawing into a target of w by h pixels (the bound framebuffer).
    void begin(int w, int h);
    void setState(const BatchState& s) {
        if (!(s == state_)) {
            flush();
            state_ = s;
            ++stateVersion_;
        }
    }
    // Changes whenever the state does, so a caller may skip building a state it set last.
    uint64_t stateVersion() const { return stateVersion_; }
    const BatchState& state() const { return state_; }
    // Room for nv vertices; returns the index of the first, flushing when the run is full.
    uint16_t reserve(size_t nv, size_t ni) {
        if (nverts_ + nv > kMaxVerts || idx_.size() + ni > kMaxIndices) flush();
        return static_cast<uint16_t>(nverts_);
    }
    void vertex(const Vertex& v) {
        tinted_ |= v.rgba != 0xFFFFFFFFu;
        verts_[nverts_++] = v;
    }
    void index(uint16_t i) { idx_.push_back(i); }
    // One point sprite (state must carry kPoint): centre in target pixels, side in pixels.
    void point(float x, float y, float sidePx, uint32_t rgba) {
        if (nverts_ >= kMaxPoints) flush();
        tinted_ |= rgba != 0xFFFFFFFFu;
        verts_[nverts_++] = {x, y, sidePx, 0, rgba};
    }
    // Two triangles over four vertices reserved at base (corners in order around the quad).
    void quadIndices(uint16_t base) {
        uint16_t q[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                         static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        idx_.insert(idx_.end(), q, q + 6);
    }
    void flush();
    void end() { flush(); }

    void observe(RunObserver* o) { observer_ = o; }
    // While probing, runs go to the observer only: nothing is drawn, no program is compiled.
    void setProbing(bool on) { probing_ = on; }
    bool compiled(int features) const { return programs_.has(features); }
    void compile(int features) { programs_.get(features); }

    int64_t drawCalls() const { return drawCalls_; }
    // CPU time of this thread inside the GL calls of flush, since the last reset.
    int64_t glCpuUs() const { return glCpuUs_; }
    void resetCounters() { drawCalls_ = glCpuUs_ = 0; }

private:
    static constexpr size_t kMaxVerts = 65535, kMaxIndices = 6 * 16384, kMaxPoints = 1 << 14;
    // A run this long is handed to the driver at once: a software driver's threads then draw it while
    // the next one is built, instead of everything waiting for the swap.
    static constexpr size_t kEarlyFlushVerts = 8192;
    void apply(const Program& p);
    Programs programs_;
    GLuint vbo_ = 0, ibo_ = 0;
    // A fixed array and a count: a sprite's vertex is one store and an increment, with no capacity test.
    std::unique_ptr<Vertex[]> verts_;
    size_t nverts_ = 0;
    std::vector<uint16_t> idx_;
    BatchState state_;
    int w_ = 1, h_ = 1;
    int64_t drawCalls_ = 0;
    int64_t glCpuUs_ = 0;
    uint64_t stateVersion_ = 0;
    bool tinted_ = false;
    bool probing_ = false;
    RunObserver* observer_ = nullptr;
};

inline uint32_t packColor(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
    a = a < 0 ? 0 : a > 1 ? 1 : a;
    return c(r * a) | (c(g * a) << 8) | (c(b * a) << 16) | (c(a) << 24);
}

}  // namespace eng::gl

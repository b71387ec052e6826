#include "engine/render/gl/batcher.h"

#include <cstddef>

#include "engine/core/cpu_time.h"

namespace eng::gl {

Batcher::Batcher() {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    verts_.reset(new Vertex[kMaxVerts]);  // left unset: only what a run writes is read
    idx_.reserve(kMaxIndices);
}

Batcher::~Batcher() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void Batcher::begin(int w, int h) {
    w_ = w;
    h_ = h;
    nverts_ = 0;
    idx_.clear();
    state_ = BatchState{};
    state_.texture = static_cast<GLuint>(-1);  // forces the first run to set everything
    ++stateVersion_;
    // The viewport reaches kGuardPx past every edge of the target: GL drops a point whose centre lies
    // outside the viewport, so without the band a sprite hanging over an edge could not be a point. The
    // framebuffer's own edges still cut every pixel outside the target.
    glViewport(-kGuardPx, -kGuardPx, w + 2 * kGuardPx, h + 2 * kGuardPx);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUV);
    glEnableVertexAttribArray(kColor);
}

void Batcher::apply(const Program& p) {
    glUseProgram(p.id);
    // Target pixels (y down) to the clip space of the guarded viewport.
    const float vw = static_cast<float>(w_ + 2 * kGuardPx), vh = static_cast<float>(h_ + 2 * kGuardPx);
    const float g = static_cast<float>(kGuardPx);
    // The offsets make up for the band: with w 672 the viewport is 800 wide, and x 0 gives -1 +
    // 128/800 = -0.84, which is 64 pixels in from the viewport's left edge, the target's own edge.
    glUniform4f(p.proj, 2.0f / vw, -2.0f / vh, -1.0f + 2.0f * g / vw, 1.0f - 2.0f * g / vh);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state_.texture);
    if (state_.features & kMask) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, state_.maskTexture);
        glActiveTexture(GL_TEXTURE0);
        glUniform3f(p.mask0, state_.mask[0], state_.mask[1], state_.mask[2]);
        glUniform3f(p.mask1, state_.mask[3], state_.mask[4], state_.mask[5]);
    }
    if (state_.features & kWrap) glUniform2f(p.wrap, state_.wrap[0], state_.wrap[1]);
    if (state_.features & kWobble) glUniform3f(p.wobble, state_.wobble[0], state_.wobble[1], state_.wobble[2]);
    // Alpha has its own factors, so it accumulates in the same way whatever blend the colours use.
    glBlendFuncSeparate(state_.blendSrc, state_.blendDst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ClipRect& c = state_.clip;
    bool full = c.x0 <= 0 && c.y0 <= 0 && c.x1 >= w_ && c.y1 >= h_;
    if (full) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        // GL counts scissor rows from the bottom: in a target 600 high, a clip from y 100 to 250
        // starts at 350 and is 150 high.
        glScissor(c.x0, h_ - c.y1, c.x1 - c.x0, c.y1 - c.y0);
    }
}

void Batcher::flush() {
    const bool points = (state_.features & kPoint) != 0;
    if (points ? nverts_ == 0 : idx_.empty()) {
        nverts_ = 0;
        tinted_ = false;
        return;
    }
    const int features = state_.features | (tinted_ ? kTint : 0);
    if (observer_) observer_->run(state_, features);
    if (probing_) {
        nverts_ = 0;
        idx_.clear();
        tinted_ = false;
        return;
    }
    const int64_t t0 = threadCpuUs();
    apply(programs_.get(features));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nverts_ * sizeof(Vertex)), verts_.get(),
                 GL_STREAM_DRAW);
    if (!points)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx_.size() * sizeof(uint16_t)), idx_.data(),
                     GL_STREAM_DRAW);
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    if (points) glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(nverts_));
    else glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    if (nverts_ >= kEarlyFlushVerts) glFlush();
    glCpuUs_ += threadCpuUs() - t0;
    nverts_ = 0;
    idx_.clear();
    tinted_ = false;
}

}  // namespace eng::gl

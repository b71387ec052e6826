/*
 * Draws a fixed set of equal-sized sprites with one texture in one call. The constructor builds
 * the program, uploads the image and fills the vertex buffer once; draw clears the default
 * framebuffer and reuses them without touching vertex data. The points flag, fixed at
 * construction, selects the shaders, the vertex contents and the primitive together, so these must
 * stay in step. A GL context has to be current for construction, drawing and destruction.
 */
#include "engine/render/gl/bare_sprites.h"

#include <stdexcept>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/textures.h"

namespace eng {
namespace {
// uProj holds the scale in xy and the offset in zw, taking pixels to clip space.
const char* kVs = R"(
attribute vec2 aPos;
attribute vec2 aUV;
uniform vec4 uProj;
varying vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = vec4(aPos.x * uProj.x + uProj.z, aPos.y * uProj.y + uProj.w, 0.0, 1.0);
}
)";
// The same sprites as point sprites: one vertex each, the texture over gl_PointCoord.
const char* kPointVs = R"(
attribute vec2 aPos;
uniform vec4 uProj;
uniform float uSize;
void main() {
    gl_PointSize = uSize;
    gl_Position = vec4(aPos.x * uProj.x + uProj.z, aPos.y * uProj.y + uProj.w, 0.0, 1.0);
}
)";
const char* kPointFs = R"(
precision mediump float;
uniform sampler2D uTex;
void main() { gl_FragColor = texture2D(uTex, gl_PointCoord); }
)";
const char* kFs = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUV;
void main() { gl_FragColor = texture2D(uTex, vUV); }
)";
GLuint shader(GLenum t, const char* src) {
    GLuint s = glCreateShader(t);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) throw std::runtime_error("bare sprite shader failed");
    return s;
}
}  // namespace

struct BareSprites::Gl {
    GLuint prog = 0, vbo = 0;
    gl::Texture tex;
    GLsizei count = 0;
    int w = 0, h = 0;
    float size = 0;
    bool points = false;
};

BareSprites::BareSprites(const Pixels& image, const std::vector<Vec2>& pos, float size, int w, int h, bool points)
    : gl_(std::make_unique<Gl>()) {
    gl_->w = w;
    gl_->h = h;
    gl_->size = size;
    gl_->points = points;
    gl_->prog = glCreateProgram();
    GLuint vs = shader(GL_VERTEX_SHADER, points ? kPointVs : kVs);
    GLuint fs = shader(GL_FRAGMENT_SHADER, points ? kPointFs : kFs);
    glAttachShader(gl_->prog, vs);
    glAttachShader(gl_->prog, fs);
    // Attribute locations take effect only at the next link, so they are bound before it; draw
    // then relies on 0 and 1. The point shader has no aUV, and binding an unused name is no error.
    glBindAttribLocation(gl_->prog, 0, "aPos");
    glBindAttribLocation(gl_->prog, 1, "aUV");
    glLinkProgram(gl_->prog);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    gl::TextureCache::upload(gl_->tex, image);
    std::vector<float> v;
    v.reserve(pos.size() * 24);
    for (const Vec2& p : pos) {
        float x0 = p.x, y0 = p.y, x1 = p.x + size, y1 = p.y + size;
        // Six vertices of x, y, u, v, 24 floats a sprite. The triangles share the diagonal from
        // (x0, y0) to (x1, y1), and v is 0 at the top edge.
        float q[] = {x0, y0, 0, 0, x0, y1, 0, 1, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x1, y0, 1, 0};
        v.insert(v.end(), q, q + 24);
    }
    gl_->count = static_cast<GLsizei>(pos.size() * 6);
    if (points) {
        v.clear();
        // GL places a point by its centre: with size 32, a top left of (10, 20) is stored as (26,
        // 36). The two zeros keep the quads' 16-byte stride, so draw can use one attribute layout
        // for both.
        for (const Vec2& p : pos) v.insert(v.end(), {p.x + size / 2, p.y + size / 2, 0, 0});
        gl_->count = static_cast<GLsizei>(pos.size());
    }
    glGenBuffers(1, &gl_->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
}

BareSprites::~BareSprites() {
    glDeleteBuffers(1, &gl_->vbo);
    glDeleteProgram(gl_->prog);
    glDeleteTextures(1, &gl_->tex.id);
}

void BareSprites::draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, gl_->w, gl_->h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // A source factor of one expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->prog);
    // Pixels with y down become clip space with y up: for a target of 800 by 600, (0, 0) gives
    // (-1, 1) and (800, 600) gives (1, -1).
    glUniform4f(glGetUniformLocation(gl_->prog, "uProj"), 2.0f / static_cast<float>(gl_->w),
                -2.0f / static_cast<float>(gl_->h), -1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->tex.id);
    glUniform1i(glGetUniformLocation(gl_->prog, "uTex"), 0);
    if (gl_->points) glUniform1f(glGetUniformLocation(gl_->prog, "uSize"), gl_->size);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glDrawArrays(gl_->points ? GL_POINTS : GL_TRIANGLES, 0, gl_->count);
}

void glFinishAll() { glFinish(); }

}  // namespace eng

/*
 * Builds GL programs on demand from one vertex and one fragment source, whose optional parts are
 * switched on by #define lines put in front. Programs::get turns the feature bits into those
 * lines, compiles and links both stages, looks up the uniforms and keeps the result in the slot
 * the bits index. Later calls for the same bits return that slot at once. Only the building call
 * binds the program, so a caller has to bind the returned one itself before drawing.
 */
#include "engine/render/gl/shaders.h"

#include <stdexcept>
#include <string>

#include "engine/core/frame_phases.h"

namespace eng::gl {
namespace {

// uProj holds the scale in xy and the offset in zw: a scale of 0.0025 with an offset of -1 takes x
// = 400 to 0, the middle, and x = 800 to 1, the right edge. uMask0 and uMask1 are the two rows of
// an affine map from position to mask coordinates; the 1.0 in p brings in their translation.
const char* kVertex = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform vec4 uProj;
#ifndef POINT
varying vec2 vUV;  // points read gl_PointCoord: one varying less to set up per pixel
#endif
#ifdef TINT
varying vec4 vColor;
#endif
#ifdef MASK
uniform vec3 uMask0;
uniform vec3 uMask1;
varying vec2 vMaskUV;
#endif
void main() {
#ifdef POINT
    gl_PointSize = aUV.x;  // a point sprite carries its side in pixels where a quad carries its uv
#else
    vUV = aUV;
#endif
#ifdef TINT
    vColor = aColor;
#endif
#ifdef MASK
    vec3 p = vec3(aPos, 1.0);
    vMaskUV = vec2(dot(uMask0, p), dot(uMask1, p));
#endif
    gl_Position = vec4(aPos.x * uProj.x + uProj.z, aPos.y * uProj.y + uProj.w, 0.0, 1.0);
}
)";

// Colours are premultiplied by alpha everywhere: textures on upload, vertex colours on the CPU.
const char* kFragment = R"(
precision highp float;
uniform sampler2D uTex;
#ifndef POINT
varying vec2 vUV;
#endif
#ifdef TINT
varying vec4 vColor;
#endif
#ifdef WRAP
uniform vec2 uWrap;  // per axis: 0 clamp, 1 repeat, 2 mirrored repeat
float wrap1(float u, float mode) {
    if (mode < 0.5) return clamp(u, 0.0, 1.0);
    if (mode < 1.5) return fract(u);
    return 1.0 - abs(mod(u, 2.0) - 1.0);
}
#endif
#ifdef WOBBLE
uniform vec3 uWobble;  // wave height in texture coordinates (u, v), phase in radians
#endif
#ifdef MASK
uniform sampler2D uMaskTex;
varying vec2 vMaskUV;
#endif
void main() {
#ifdef POINT
    vec2 uv = gl_PointCoord;
#else
    vec2 uv = vUV;
#endif
#ifdef WOBBLE
    uv += uWobble.xy * vec2(sin(uv.y * 12.566 + uWobble.z), cos(uv.x * 12.566 + uWobble.z * 1.3));
#endif
#ifdef WRAP
    uv = vec2(wrap1(uv.x, uWrap.x), wrap1(uv.y, uWrap.y));
#endif
    vec4 c = texture2D(uTex, uv);
#ifdef TINT
    c *= vColor;
#endif
#ifdef GREY
    c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#ifdef MASK
    // Luminance mask: the premultiplied red of a grey mask is its luminance times its alpha.
    vec2 m = vMaskUV;
    float inside = step(0.0, m.x) * step(m.x, 1.0) * step(0.0, m.y) * step(m.y, 1.0);
    c *= texture2D(uMaskTex, clamp(m, 0.0, 1.0)).r * inside;
#endif
    gl_FragColor = c;
}
)";

// The caller owns the returned shader and deletes it after linking. A failed compile throws with
// the driver's log, so get does not go on to link it.
GLuint compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return s;
}

}  // namespace

// Slots that were not asked for still have id 0 and are skipped. The GL context must still be
// current here.
Programs::~Programs() {
    for (auto& p : progs_)
        if (p.id) glDeleteProgram(p.id);
}

// The bits are the array index, so f must lie in 0 to 63. For example kMask | kTint is 8 + 16 =
// 24, and slot 24 is built with MASK and TINT defined.
const Program& Programs::get(int f) {
    Program& p = progs_[static_cast<size_t>(f)];
    if (p.id) return p;
    PhaseTimer timer(FramePhase::Shader);
    std::string defs;
    if (f & kWrap) defs += "#define WRAP\n";
    if (f & kGrey) defs += "#define GREY\n";
    if (f & kWobble) defs += "#define WOBBLE\n";
    if (f & kMask) defs += "#define MASK\n";
    if (f & kTint) defs += "#define TINT\n";
    if (f & kPoint) defs += "#define POINT\n";
    // Both stages get the same defines, because a varying such as vColor that the fragment stage
    // reads must also be declared by the vertex stage or the link fails.
    GLuint vs = compile(GL_VERTEX_SHADER, defs + kVertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, defs + kFragment);
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Attribute locations take effect at link time, so they are set before glLinkProgram. Binding
    // a name the variant does not use, such as aColor without TINT, is no error.
    glBindAttribLocation(p.id, kPos, "aPos");
    glBindAttribLocation(p.id, kUV, "aUV");
    glBindAttribLocation(p.id, kColor, "aColor");
    glLinkProgram(p.id);
    // GL keeps an attached shader until its program is deleted, so this only gives up our own hold
    // on it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
    // A uniform the variant lacks gets location -1, and GL silently ignores values set there.
    p.proj = glGetUniformLocation(p.id, "uProj");
    p.tex = glGetUniformLocation(p.id, "uTex");
    p.maskTex = glGetUniformLocation(p.id, "uMaskTex");
    p.mask0 = glGetUniformLocation(p.id, "uMask0");
    p.mask1 = glGetUniformLocation(p.id, "uMask1");
    p.wrap = glGetUniformLocation(p.id, "uWrap");
    p.wobble = glGetUniformLocation(p.id, "uWobble");
    // glUniform1i writes to the program in use, so it must be bound first. Sampler units are
    // stored in the program, so once is enough: the image on unit 0, the mask on unit 1.
    glUseProgram(p.id);
    glUniform1i(p.tex, 0);
    if (p.maskTex >= 0) glUniform1i(p.maskTex, 1);
    return p;
}

}  // namespace eng::gl

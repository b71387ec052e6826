#include "engine/physics/outline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"

namespace eng {

namespace {

// Opacity samples, each the mean alpha (0..1) of a block of texels, with an empty border so that every
// region's edge closes inside the grid.
struct Samples {
    int w = 0, h = 0;  // including the border
    int block = 1;
    std::vector<float> v;
    float at(int i, int j) const { return v[static_cast<size_t>(j) * w + i]; }
    // Texel position of a sample's centre.
    Vec2 pos(int i, int j) const { return {(i - 0.5f) * block, (j - 0.5f) * block}; }
};

Samples sample(const Pixels& px, int block) {
    Samples s;
    s.block = block;
    const int gw = (px.width + block - 1) / block, gh = (px.height + block - 1) / block;
    s.w = gw + 2;
    s.h = gh + 2;
    s.v.assign(static_cast<size_t>(s.w) * s.h, 0.0f);
    for (int j = 0; j < gh; ++j) {
        for (int i = 0; i < gw; ++i) {
            int sum = 0, n = 0;
            for (int y = j * block; y < std::min((j + 1) * block, px.height); ++y)
                for (int x = i * block; x < std::min((i + 1) * block, px.width); ++x, ++n) sum += px.alphaAt(x, y);
            s.v[static_cast<size_t>(j + 1) * s.w + (i + 1)] = n ? sum / (255.0f * n) : 0.0f;
        }
    }
    return s;
}

double signedArea(const std::vector<Vec2>& loop) {
    double a = 0;
    for (size_t k = 0; k < loop.size(); ++k) {
        const Vec2& p = loop[k];
        const Vec2& q = loop[(k + 1) % loop.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a / 2;
}

// Every closed edge of the sampled field at `level`. Each cell's crossings are walked round its corners
// (top-left, top-right, bottom-right, bottom-left); a segment runs from where the walk enters the opaque
// part to where it leaves, so neighbouring cells chain up the same way round.
std::vector<std::vector<Vec2>> marchingSquares(const Samples& s, float level) {
    auto hEdge = [&](int i, int j) { return 2 * (j * s.w + i); };
    auto vEdge = [&](int i, int j) { return 2 * (j * s.w + i) + 1; };
    auto inside = [&](int i, int j) { return s.at(i, j) > level; };
    auto crossing = [&](int edge) {
        int cell = edge / 2, i = cell % s.w, j = cell / s.w;
        int i2 = edge % 2 ? i : i + 1, j2 = edge % 2 ? j + 1 : j;
        float a = s.at(i, j), b = s.at(i2, j2);
        float t = std::clamp((level - a) / (b - a), 0.0f, 1.0f);
        Vec2 p = s.pos(i, j), q = s.pos(i2, j2);
        return Vec2{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    };

    std::unordered_map<int, int> next;
    for (int j = 0; j + 1 < s.h; ++j) {
        for (int i = 0; i + 1 < s.w; ++i) {
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            const int edges[4] = {hEdge(i, j), vEdge(i + 1, j), hEdge(i, j + 1), vEdge(i, j)};
            bool in[4];
            for (int k = 0; k < 4; ++k) in[k] = inside(ci[k], cj[k]);
            int entries[2], exits[2], ne = 0, nx = 0;
            int order[4], n = 0;  // crossings in walking order, as +edge-index (entry) or -1-index (exit)
            for (int k = 0; k < 4; ++k) {
                bool from = in[k], to = in[(k + 1) % 4];
                if (from == to) continue;
                if (to) entries[ne++] = k;
                else exits[nx++] = k;
                order[n++] = to ? k : -1 - k;
            }
            if (n == 2) {
                next[edges[entries[0]]] = edges[exits[0]];
            } else if (n == 4) {
                // A saddle: the centre decides whether the two opaque corners join.
                float centre = (s.at(i, j) + s.at(i + 1, j) + s.at(i + 1, j + 1) + s.at(i, j + 1)) / 4;
                bool joined = centre > level;
                for (int k = 0; k < 4; ++k) {
                    if (order[k] < 0) continue;
                    int partner = order[(k + (joined ? 3 : 1)) % 4];
                    next[edges[order[k]]] = edges[-1 - partner];
                }
            }
        }
    }

    std::vector<std::vector<Vec2>> loops;
    while (!next.empty()) {
        int startEdge = next.begin()->first;
        std::vector<Vec2> loop;
        int e = startEdge;
        while (true) {
            auto it = next.find(e);
            if (it == next.end()) break;
            loop.push_back(crossing(e));
            int to = it->second;
            next.erase(it);
            e = to;
            if (e == startEdge) break;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Ramer-Douglas-Peucker over pts[from..to] (indices modulo the loop), keeping `from`, marking kept points.
void simplifyRange(const std::vector<Vec2>& pts, size_t from, size_t to, float tol, std::vector<bool>& keep) {
    const size_t n = pts.size();
    if (to <= from + 1) return;
    float worst = -1;
    size_t at = from;
    for (size_t k = from + 1; k < to; ++k) {
        float d = distanceToSegment(pts[k % n], pts[from % n], pts[to % n]);
        if (d > worst) {
            worst = d;
            at = k;
        }
    }
    if (worst <= tol) return;
    keep[at % n] = true;
    simplifyRange(pts, from, at, tol, keep);
    simplifyRange(pts, at, to, tol, keep);
}

std::vector<Vec2> simplifyLoop(const std::vector<Vec2>& pts, float tol) {
    const size_t n = pts.size();
    if (n <= 3 || tol <= 0) return pts;
    // Split the loop at its first point and the point farthest from it.
    size_t far = 0;
    float best = -1;
    for (size_t k = 1; k < n; ++k) {
        float d = std::hypot(pts[k].x - pts[0].x, pts[k].y - pts[0].y);
        if (d > best) {
            best = d;
            far = k;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    simplifyRange(pts, 0, far, tol, keep);
    simplifyRange(pts, far, n, tol, keep);
    std::vector<Vec2> out;
    for (size_t k = 0; k < n; ++k)
        if (keep[k]) out.push_back(pts[k]);
    return out.size() >= 3 ? out : pts;
}

}  // namespace

std::vector<Vec2> traceOutline(const Pixels& pixels, const OutlineOptions& options) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    const int block = std::max(1, options.coarseness);
    Samples s = sample(pixels, block);
    auto loops = marchingSquares(s, std::clamp(options.level, 0.0f, 0.999f));
    if (loops.empty()) return {};
    auto biggest = std::max_element(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
        return std::fabs(signedArea(a)) < std::fabs(signedArea(b));
    });
    return simplifyLoop(*biggest, options.tolerance * block);
}

std::vector<Vec2> traceImageOutline(ImageSource* images, const Image& image, const OutlineOptions& options) {
    PixelsPtr px = image.fill.pixels;
    std::optional<Vec2> base;
    if (!px && images) {
        px = images->pixels(image.file());
        base = images->contentSize(image.file());
    }
    if (!px || px->width <= 0 || px->height <= 0) {
        log::line("outline: no pixels for image " + image.file());
        return {};
    }
    // Coarseness counts texels of the base file; a "@2x" file has twice as many.
    OutlineOptions o = options;
    if (base && base->x > 0)
        o.coarseness = std::max(1, static_cast<int>(std::lround(options.coarseness * px->width / base->x)));
    std::vector<Vec2> pts = traceOutline(*px, o);
    // The image's undistorted box: corner offsets are a look, not a shape.
    const float x0 = -image.anchorX * image.width, y0 = -image.anchorY * image.height;
    const float sx = image.width / px->width, sy = image.height / px->height;
    for (Vec2& p : pts) p = {x0 + p.x * sx, y0 + p.y * sy};
    return pts;
}

}  // namespace eng

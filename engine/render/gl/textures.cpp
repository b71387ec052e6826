/*
 * Turns decoded pixels into GL textures and decides when each is made, reused and deleted. Drawing
 * goes through byName and byPixels, which upload on a miss; prefetch queues names that
 * uploadPrefetched later copies in bands through the single partial_ slot, and a finished band
 * sequence joins named_ by the same addNamed as a direct upload. frame_ stamps what was drawn, and
 * the release methods compare against it, so beginFrame has to come before the frame's lookups.
 * Any change to named_ takes a new epoch, which invalidates remembered texture pointers.
 * Everything that uploads or deletes needs the GL context current.
 */
#include "engine/render/gl/textures.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/cpu_time.h"
#include "engine/core/frame_phases.h"
#include "engine/media/image_file.h"

namespace eng::gl {

// Needs the context still current. partial_ may hold a texture stopped halfway that named_ does
// not know of yet; pending_ has no GL texture to delete.
TextureCache::~TextureCache() {
    for (auto& [n, t] : named_) glDeleteTextures(1, &t.id);
    for (auto& [p, r] : runtime_) glDeleteTextures(1, &r.tex.id);
    if (partial_.tex.id) glDeleteTextures(1, &partial_.tex.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
    if (magenta_.id) glDeleteTextures(1, &magenta_.id);
}

namespace {

// Acts on the texture bound at the moment, so callers bind first. The default minifying filter
// expects mipmaps, and without them the texture would be incomplete and sample as black.
void setParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeat and mirror are done in the shader, so non-power-of-two images wrap on every GL ES 2 device.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed at width * 4 bytes. Were an alignment of 8 left set, a row of 3
    // pixels (12 bytes) would be read as 16 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// Premultiplied copy of n straight-alpha pixels; false when one is not opaque.
bool premultiplied(const uint8_t* src, size_t n, std::vector<uint8_t>& out) {
    out.resize(n * 4);
    // ANDing keeps 255 only while each alpha is 255; a single lower value clears a bit for good.
    uint8_t all = 255;
    for (size_t i = 0; i < n * 4; i += 4) {
        const unsigned a = src[i + 3];
        all &= src[i + 3];
        // Adding 127 rounds to nearest: colour 150 at alpha 100 gives 15127 / 255 = 59, where
        // plain division would give 58.
        out[i] = static_cast<uint8_t>((src[i] * a + 127) / 255);
        out[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return all == 255;
}

}  // namespace

void TextureCache::upload(Texture& t, const Pixels& px) {
    PhaseTimer timer(FramePhase::Upload);
    const uint8_t* data = px.rgba.data();
    std::vector<uint8_t> pm;
    bool opaque = px.opaque;
    if (!px.premultiplied) {
        // With no pixels the loop finds nothing translucent and reports opaque, so the empty case
        // is ruled out here.
        opaque = premultiplied(px.rgba.data(), px.rgba.size() / 4, pm) && !pm.empty();
        data = pm.data();
    }
    // An existing id is kept and its storage respecified, so byPixels can refresh a texture in
    // place, even at another size.
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    setParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    t.width = px.width;
    t.height = px.height;
    t.opaque = opaque;
}

// Passing null reserves storage only. The texture must not be drawn until uploadRows has covered
// each row; opaque stays false until finishPartial sets it.
void TextureCache::allocate(Texture& t, int width, int height) {
    PhaseTimer timer(FramePhase::Upload);
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    setParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    t.width = width;
    t.height = height;
    t.opaque = false;
}

bool TextureCache::uploadRows(Texture& t, const Pixels& px, int y0, int y1) {
    PhaseTimer timer(FramePhase::Upload);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, px.height);
    // An empty range counts as opaque, so it leaves the caller's running AND unchanged.
    if (y1 <= y0 || px.width <= 0) return true;
    const size_t row = static_cast<size_t>(px.width) * 4;
    const uint8_t* data = px.rgba.data() + row * static_cast<size_t>(y0);
    std::vector<uint8_t> pm;
    bool opaque = px.opaque;
    if (!px.premultiplied) {
        opaque = premultiplied(data, static_cast<size_t>(px.width) * (y1 - y0), pm);
        data = pm.data();
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, px.width, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    return opaque;
}

Texture* TextureCache::uploadNamed(const std::string& name, ImageSource* images) {
    // A draw wants the very texture being uploaded in bands: the remaining rows go in now, rather
    // than decoding and uploading it a second time.
    if (partial_.px && partial_.name == name) return finishPartial(images);
    PixelsPtr px = images ? images->texturePixels(name) : nullptr;
    if (!px || px->width == 0) return nullptr;
    Texture t;
    upload(t, *px);
    px.reset();  // the pixels now live in the texture; the image source kept no copy
    return addNamed(name, t, images);
}

Texture* TextureCache::finishPartial(ImageSource* images) {
    Partial p = std::move(partial_);
    // Moving empties px but leaves nextRow and the texture id behind; the reset keeps the old id
    // from being deleted or reused through partial_.
    partial_ = Partial{};
    if (p.nextRow < p.px->height) p.opaque &= uploadRows(p.tex, *p.px, p.nextRow, p.px->height);
    p.tex.opaque = p.opaque;
    p.px.reset();
    return addNamed(p.name, p.tex, images);
}

Texture* TextureCache::addNamed(const std::string& name, Texture t, ImageSource* images) {
    auto cs = images ? images->contentSize(name) : std::nullopt;
    t.contentW = cs ? cs->x : static_cast<float>(t.width);
    t.contentH = cs ? cs->y : static_cast<float>(t.height);
    auto it = named_.emplace(name, t).first;
    // Points at the map's own key, not the caller's string. Nodes of an unordered_map stay put on
    // rehash, so this and the returned pointer hold until the entry is erased.
    it->second.name = &it->first;
    newEpoch();
    return &it->second;
}

void TextureCache::newEpoch() {
    static std::atomic<uint64_t> next{1};
    epoch_ = next.fetch_add(1);
}

Texture* TextureCache::byName(const std::string& name, ImageSource* images) {
    auto it = named_.find(name);
    // pending_ has id 0, which tells the prober that drawing would need an upload.
    if (it == named_.end() && probing_) return &pending_;
    Texture* t = it != named_.end() ? &it->second : uploadNamed(name, images);
    if (!t) {
        if (!magenta_.id) upload(magenta_, *magentaStandIn());
        magenta_.contentW = magenta_.contentH = 8;
        return &magenta_;
    }
    t->lastFrame = frame_;
    return t;
}

Texture* TextureCache::find(const std::string& name) {
    auto it = named_.find(name);
    return it == named_.end() ? nullptr : &it->second;
}

void TextureCache::prefetch(const std::string& name, ImageSource* images) {
    // The insert comes last because it has an effect: a name enters wantedSet_ only when the other
    // tests let it through, which keeps the set and wanted_ holding the same names.
    if (!images || name.empty() || named_.count(name) || missing_.count(name) ||
        (partial_.px && partial_.name == name) || !wantedSet_.insert(name).second)
        return;
    wanted_.push_back(name);
    images->prefetch(name);
}

size_t TextureCache::uploadPrefetched(ImageSource* images, int64_t budgetUs) {
    // CPU time of this thread, so waiting or being preempted does not use up the budget.
    const int64_t start = threadCpuUs();
    // Rows that fit in what is left of the budget, by the measured cost of a pixel; a few at least, so
    // that every frame with a budget gets on.
    auto rowsFor = [&](int width) {
        const double left = static_cast<double>(budgetUs - (threadCpuUs() - start));
        // With 1000 us left, width 512 and 0.002 us a pixel, a row costs 1.024 us and 976 rows
        // fit. An overspent budget gives a negative count, raised to kMinRows; the 1e6 cap keeps
        // the cast to int in range.
        const double rows = left / (usPerPixel_ * std::max(width, 1));
        return std::max(kMinRows, static_cast<int>(std::min(rows, 1e6)));
    };
    bool began = false;
    auto stepPartial = [&] {
        Partial& p = partial_;
        const int rows = rowsFor(p.px->width);
        const int y1 = std::min(p.px->height, p.nextRow + rows);
        const int64_t t0 = threadCpuUs();
        p.opaque &= uploadRows(p.tex, *p.px, p.nextRow, y1);
        const double px = static_cast<double>(p.px->width) * (y1 - p.nextRow);
        // A running average that damps single outliers: 0.002 followed by a measured 0.004 gives
        // 0.0026. Bands under 4096 pixels are too short to time usefully and leave it alone.
        if (px >= 4096) usPerPixel_ = 0.7 * usPerPixel_ + 0.3 * static_cast<double>(threadCpuUs() - t0) / px;
        p.nextRow = y1;
        began = true;
        if (p.nextRow >= p.px->height) {
            // Stamped as used, so a releaseUnused in this same frame does not free it before its
            // first draw.
            if (Texture* t = finishPartial(images)) t->lastFrame = frame_;
        }
    };
    // The texture already under way goes first, since no other can start while partial_ is
    // occupied.
    if (partial_.px) stepPartial();
    size_t kept = 0;
    for (size_t i = 0; i < wanted_.size(); ++i) {
        const std::string& name = wanted_[i];
        bool done = named_.count(name) != 0;  // drawn (and so uploaded) since it was asked for
        // Names not decoded yet are passed over, so a slow one does not hold up those behind it.
        // The first band of a call may start whatever the budget; further textures start only
        // while time is left.
        if (!done && !partial_.px && images && images->prefetchDone(name) &&
            (!began || threadCpuUs() - start < budgetUs)) {
            PixelsPtr px = images->texturePixels(name);
            if (px && px->width > 0) {
                partial_.name = name;
                partial_.px = std::move(px);
                partial_.tex = Texture{};
                partial_.nextRow = 0;
                partial_.opaque = true;
                allocate(partial_.tex, partial_.px->width, partial_.px->height);
                stepPartial();
            } else {
                // From here ready() answers true for the name and prefetch ignores it, so nobody
                // waits for it.
                missing_.insert(name);
            }
            done = true;  // under way, or a missing or broken file that draws the stand-in
        }
        // Compacts in place, keeping the order asked: of a, b, c with a done, b moves to slot 0, c
        // to slot 1, and the resize leaves two. The test against i avoids moving a string onto
        // itself.
        if (done) wantedSet_.erase(name);
        else if (kept++ != i) wanted_[kept - 1] = std::move(wanted_[i]);
    }
    wanted_.resize(kept);
    return prefetchesWaiting();
}

Texture* TextureCache::byPixels(const PixelsPtr& px) {
    auto it = runtime_.find(px.get());
    // The same staleness tests as below, made first so that probing neither deletes nor uploads.
    if (probing_ && (it == runtime_.end() || it->second.owner.lock() != px || it->second.version != px->version))
        return &pending_;
    if (it != runtime_.end() && it->second.owner.lock() != px) {
        // The address was reused by other pixels.
        glDeleteTextures(1, &it->second.tex.id);
        runtime_.erase(it);
        it = runtime_.end();
    }
    if (it == runtime_.end()) {
        Runtime r;
        // A weak reference: the cache does not keep the pixels alive, and a lock that fails or
        // differs exposes a reused address.
        r.owner = px;
        r.version = px->version;
        upload(r.tex, *px);
        r.tex.contentW = static_cast<float>(px->width);
        r.tex.contentH = static_cast<float>(px->height);
        it = runtime_.emplace(px.get(), r).first;
    } else if (it->second.version != px->version) {
        upload(it->second.tex, *px);
        it->second.version = px->version;
    }
    it->second.tex.lastFrame = frame_;
    return &it->second.tex;
}

Texture* TextureCache::white() {
    if (!white_.id) {
        Pixels p;
        p.width = p.height = 1;
        p.rgba = {255, 255, 255, 255};
        upload(white_, p);
        white_.contentW = white_.contentH = 1;
    }
    return &white_;
}

// Runtime textures ignore keep and also go once their pixels have died, even if drawn this frame.
// A dropped partial upload is not counted in the result.
size_t TextureCache::releaseUnused(const std::unordered_set<std::string>& keep) {
    size_t n = 0;
    if (partial_.px && !keep.count(partial_.name)) {
        glDeleteTextures(1, &partial_.tex.id);
        partial_ = Partial{};
    }
    for (auto it = named_.begin(); it != named_.end();) {
        if (it->second.lastFrame != frame_ && !keep.count(it->first)) {
                    glDeleteTextures(1, &it->second.id);
            it = named_.erase(it);
            // Memos hold raw pointers into named_; the new epoch makes them fail their check
            // before the erased entry is touched.
            newEpoch();
            ++n;
        } else {
            ++it;
        }
    }
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        if (it->second.tex.lastFrame != frame_ || it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.tex.id);
            it = runtime_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

size_t TextureCache::release(const std::unordered_set<std::string>& names, ImageSource* images) {
    size_t n = 0;
    if (partial_.px && names.count(partial_.name)) {
        glDeleteTextures(1, &partial_.tex.id);
        partial_ = Partial{};
    }
    for (const std::string& name : names) {
        auto it = named_.find(name);
        // A texture drawn this frame stays even when named, but its prefetch is still forgotten
        // below.
        if (it != named_.end() && it->second.lastFrame != frame_) {
            glDeleteTextures(1, &it->second.id);
            named_.erase(it);
            newEpoch();
            ++n;
        }
        if (wantedSet_.erase(name)) {
            wanted_.erase(std::find(wanted_.begin(), wanted_.end(), name));
            if (images) images->cancelPrefetch(name);
        }
    }
    return n;
}

// Touches only names still queued: a texture already under way has left wanted_ and carries on.
void TextureCache::forgetPrefetches(const std::unordered_set<std::string>& keep, ImageSource* images) {
    size_t kept = 0;
    for (size_t i = 0; i < wanted_.size(); ++i) {
        if (keep.count(wanted_[i])) {
            if (kept++ != i) wanted_[kept - 1] = std::move(wanted_[i]);
        } else {
            if (images) images->cancelPrefetch(wanted_[i]);
            wantedSet_.erase(wanted_[i]);
        }
    }
    wanted_.resize(kept);
}

}  // namespace eng::gl

#include "engine/render/gl/textures.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/cpu_time.h"
#include "engine/core/frame_phases.h"
#include "engine/media/image_file.h"

namespace eng::gl {

TextureCache::~TextureCache() {
    for (auto& [n, t] : named_) glDeleteTextures(1, &t.id);
    for (auto& [p, r] : runtime_) glDeleteTextures(1, &r.tex.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
    if (magenta_.id) glDeleteTextures(1, &magenta_.id);
}

void TextureCache::upload(Texture& t, const Pixels& px) {
    PhaseTimer timer(FramePhase::Upload);
    const uint8_t* data = px.rgba.data();
    std::vector<uint8_t> pm;
    bool opaque = px.opaque;
    if (!px.premultiplied) {
        pm.resize(px.rgba.size());
        uint8_t all = 255;
        for (size_t i = 0; i + 3 < px.rgba.size(); i += 4) {
            unsigned a = px.rgba[i + 3];
            all &= px.rgba[i + 3];
            pm[i] = static_cast<uint8_t>((px.rgba[i] * a + 127) / 255);
            pm[i + 1] = static_cast<uint8_t>((px.rgba[i + 1] * a + 127) / 255);
            pm[i + 2] = static_cast<uint8_t>((px.rgba[i + 2] * a + 127) / 255);
            pm[i + 3] = static_cast<uint8_t>(a);
        }
        data = pm.data();
        opaque = all == 255 && !pm.empty();
    }
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeat and mirror are done in the shader, so non-power-of-two images wrap on every GL ES 2 device.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    t.width = px.width;
    t.height = px.height;
    t.opaque = opaque;
}

Texture* TextureCache::uploadNamed(const std::string& name, ImageSource* images) {
    PixelsPtr px = images ? images->texturePixels(name) : nullptr;
    if (!px || px->width == 0) return nullptr;
    Texture t;
    upload(t, *px);
    px.reset();  // the pixels now live in the texture; the image source kept no copy
    auto cs = images->contentSize(name);
    t.contentW = cs ? cs->x : static_cast<float>(t.width);
    t.contentH = cs ? cs->y : static_cast<float>(t.height);
    auto it = named_.emplace(name, t).first;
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
    if (!images || name.empty() || named_.count(name) || missing_.count(name) || !wantedSet_.insert(name).second)
        return;
    wanted_.push_back(name);
    images->prefetch(name);
}

size_t TextureCache::uploadPrefetched(ImageSource* images, int64_t budgetUs) {
    const int64_t start = threadCpuUs();
    size_t kept = 0;
    bool uploaded = false;
    for (size_t i = 0; i < wanted_.size(); ++i) {
        const std::string& name = wanted_[i];
        bool done = named_.count(name) != 0;  // drawn (and so uploaded) since it was asked for
        if (!done && images && images->prefetchDone(name)) {
            const int64_t spent = threadCpuUs() - start;
            auto size = images->contentSize(name);
            // A guess of what it will cost (the "@2x" file has four times the pixels of the base one).
            const double guess = size ? usPerPixel_ * size->x * size->y * 4 : 0;
            if (!uploaded || spent + guess <= static_cast<double>(budgetUs)) {
                const int64_t t0 = threadCpuUs();
                Texture* t = uploadNamed(name, images);
                if (!t) missing_.insert(name);
                if (t) {
                    t->lastFrame = frame_;
                    const double px = static_cast<double>(t->width) * t->height;
                    if (px > 0) usPerPixel_ = 0.7 * usPerPixel_ + 0.3 * static_cast<double>(threadCpuUs() - t0) / px;
                }
                uploaded = true;
                done = true;  // a missing or broken file draws the stand-in; nothing to wait for
            }
        }
        if (done) wantedSet_.erase(name);
        else if (kept++ != i) wanted_[kept - 1] = std::move(wanted_[i]);
    }
    wanted_.resize(kept);
    return kept;
}

Texture* TextureCache::byPixels(const PixelsPtr& px) {
    auto it = runtime_.find(px.get());
    if (it != runtime_.end() && it->second.owner.lock() != px) {
        // The address was reused by other pixels.
        glDeleteTextures(1, &it->second.tex.id);
        runtime_.erase(it);
        it = runtime_.end();
    }
    if (it == runtime_.end()) {
        Runtime r;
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

size_t TextureCache::releaseUnused(const std::unordered_set<std::string>& keep) {
    size_t n = 0;
    for (auto it = named_.begin(); it != named_.end();) {
        if (it->second.lastFrame != frame_ && !keep.count(it->first)) {
                    glDeleteTextures(1, &it->second.id);
            it = named_.erase(it);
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
    for (const std::string& name : names) {
        auto it = named_.find(name);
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

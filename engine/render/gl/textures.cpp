#include "engine/render/gl/textures.h"

#include <vector>

#include "engine/media/image_file.h"

namespace eng::gl {

TextureCache::~TextureCache() {
    for (auto& [n, t] : named_) glDeleteTextures(1, &t.id);
    for (auto& [p, r] : runtime_) glDeleteTextures(1, &r.tex.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
    if (magenta_.id) glDeleteTextures(1, &magenta_.id);
}

void TextureCache::upload(Texture& t, const Pixels& px) {
    std::vector<uint8_t> pm(px.rgba.size());
    for (size_t i = 0; i + 3 < px.rgba.size(); i += 4) {
        unsigned a = px.rgba[i + 3];
        pm[i] = static_cast<uint8_t>((px.rgba[i] * a + 127) / 255);
        pm[i + 1] = static_cast<uint8_t>((px.rgba[i + 1] * a + 127) / 255);
        pm[i + 2] = static_cast<uint8_t>((px.rgba[i + 2] * a + 127) / 255);
        pm[i + 3] = static_cast<uint8_t>(a);
    }
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeat and mirror are done in the shader, so non-power-of-two images wrap on every GL ES 2 device.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
    t.width = px.width;
    t.height = px.height;
}

Texture* TextureCache::byName(const std::string& name, ImageSource* images) {
    auto it = named_.find(name);
    if (it == named_.end()) {
        PixelsPtr px = images ? images->pixels(name) : nullptr;
        if (!px || px->width == 0) {
            if (!magenta_.id) upload(magenta_, *magentaStandIn());
            magenta_.contentW = magenta_.contentH = 8;
            return &magenta_;
        }
        Texture t;
        upload(t, *px);
        auto cs = images->contentSize(name);
        t.contentW = cs ? cs->x : static_cast<float>(px->width);
        t.contentH = cs ? cs->y : static_cast<float>(px->height);
        it = named_.emplace(name, t).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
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

size_t TextureCache::releaseUnused() {
    size_t n = 0;
    for (auto it = named_.begin(); it != named_.end();) {
        if (it->second.lastFrame != frame_) {
            glDeleteTextures(1, &it->second.id);
            it = named_.erase(it);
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

}  // namespace eng::gl

#include "engine/media/media.h"

#include <SDL_image.h>

#include "engine/core/frame_phases.h"
#include "engine/core/log.h"
#include "engine/media/image_file.h"

namespace eng {

void Media::setContentScale(float s) {
    bool before = wantsDouble();
    contentScale_ = s;
    // The resolution choice changed: decoded pixels of the other resolution no longer apply.
    if (before != wantsDouble()) {
        pixels_.clear();
        loader_.clear();
        pixelPrefetches_.clear();
    }
}

std::optional<std::string> Media::resolve(const std::string& name) const {
    if (wantsDouble())
        if (auto p = paths_.find(AssetPaths::doubled(name))) return p;
    return paths_.find(name);
}

void Media::reportMissing(const std::string& name) {
    if (reported_.insert(name).second) log::line("missing image: " + name);
}

std::shared_ptr<Pixels> Media::decode(const std::string& name) {
    PhaseTimer timer(FramePhase::Decode);
    std::shared_ptr<Pixels> px;
    if (auto path = resolve(name)) {
        std::string err;
        px = decodeImageFile(*path, &err);
        if (!px) log::line("unreadable image: " + *path + " (" + err + ")");
    } else {
        reportMissing(name);
    }
    return px;
}

PixelsPtr Media::pixels(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = pixels_.find(name);
    if (it != pixels_.end()) return it->second;
    PixelsPtr px;
    if (pixelPrefetches_.erase(name)) {
        ImageLoader::Result r;
        {
            PhaseTimer timer(FramePhase::Decode);  // waits for the loader, or decodes here what it had not begun
            r = loader_.take(pixelsKey(name));
        }
        if (r.requested && !r.pixels) log::line("unreadable image: " + r.path + " (" + r.error + ")");
        if (r.requested) px = r.pixels;
        else px = decode(name);
    } else {
        px = decode(name);
    }
    // Missing files are remembered too, so they are looked for and reported once.
    pixels_[name] = px;
    return px;
}

PixelsPtr Media::texturePixels(const std::string& name) {
    if (name.empty()) return nullptr;
    ImageLoader::Result r;
    {
        PhaseTimer timer(FramePhase::Decode);  // waits for the loader, or decodes here what it had not begun
        r = loader_.take(name);
    }
    if (r.requested) {
        if (!r.pixels) log::line("unreadable image: " + r.path + " (" + r.error + ")");
        return r.pixels;
    }
    // Decoded for the CPU already (or known missing): the texture premultiplies its own copy.
    if (auto it = pixels_.find(name); it != pixels_.end()) return it->second;
    std::shared_ptr<Pixels> px = decode(name);
    if (!px) {
        pixels_[name] = nullptr;
        return nullptr;
    }
    ImageLoader::premultiply(*px);
    return px;
}

void Media::prefetch(const std::string& name) {
    if (name.empty() || loader_.requested(name)) return;
    if (auto it = pixels_.find(name); it != pixels_.end() && !it->second) return;  // known missing
    if (auto path = resolve(name)) {
        loader_.request(name, *path);
    } else {
        reportMissing(name);
        pixels_[name] = nullptr;
    }
}

void Media::prefetchPixels(const std::string& name) {
    if (name.empty() || pixels_.count(name) || pixelPrefetches_.count(name)) return;
    if (auto path = resolve(name)) {
        loader_.request(pixelsKey(name), *path, false);
        pixelPrefetches_.insert(name);
    }
}

bool Media::prefetchDone(const std::string& name) const { return !loader_.requested(name) || loader_.done(name); }

std::optional<Vec2> Media::contentSize(const std::string& name) {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        Size s;
        if (auto path = paths_.find(name)) {
            // The header tells the size: nothing is decoded until the image is drawn.
            if (auto wh = imageFileSize(*path)) {
                s.found = true;
                s.size = {static_cast<float>(wh->first), static_cast<float>(wh->second)};
            } else if (PhaseTimer timer(FramePhase::Decode); SDL_Surface* surf = IMG_Load(path->c_str())) {  // a format whose header we do not read
                s.found = true;
                s.size = {static_cast<float>(surf->w), static_cast<float>(surf->h)};
                SDL_FreeSurface(surf);
            }
        }
        if (!s.found) reportMissing(name);
        it = sizes_.emplace(name, s).first;
    }
    if (!it->second.found) return std::nullopt;
    return it->second.size;
}

void Media::release() {
    pixels_.clear();
    for (auto& n : pixelPrefetches_) loader_.cancel(pixelsKey(n));
    pixelPrefetches_.clear();
}

void Media::release(const std::set<std::string>& names) {
    for (auto& n : names) {
        pixels_.erase(n);
        if (pixelPrefetches_.erase(n)) loader_.cancel(pixelsKey(n));
    }
}

}  // namespace eng

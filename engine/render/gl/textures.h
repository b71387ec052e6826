#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/display/stage.h"
#include "engine/render/gl/gl_api.h"

namespace eng::gl {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;    // pixels
    float contentW = 0, contentH = 0;  // content size of the asset (base file), for sheet frames
    uint64_t lastFrame = 0;
};

// GPU textures by asset name (and for run-time pixels, by their identity and version). Uploaded once,
// premultiplied by alpha; freed by releaseUnused.
class TextureCache {
public:
    ~TextureCache();
    void beginFrame(uint64_t frame) { frame_ = frame; }
    // Never null: a missing image gives the magenta stand-in.
    Texture* byName(const std::string& name, ImageSource* images);
    Texture* byPixels(const PixelsPtr& px);
    Texture* white();
    // Frees every texture the current frame has not used; returns how many.
    size_t releaseUnused();
    size_t size() const { return named_.size() + runtime_.size(); }

    static void upload(Texture& t, const Pixels& px);

private:
    struct Runtime {
        Texture tex;
        std::weak_ptr<const Pixels> owner;
        uint64_t version = 0;
    };
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Texture> named_;
    std::unordered_map<const Pixels*, Runtime> runtime_;
    Texture white_, magenta_;
};

}  // namespace eng::gl

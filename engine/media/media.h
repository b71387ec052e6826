#pragma once
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/display/stage.h"
#include "engine/media/asset_paths.h"
#include "engine/media/image_loader.h"

namespace eng {

// The game's images: looked up on the asset path. Pixels read on the CPU (hit masks, outlines) are decoded
// once and cached by name; pixels for textures are decoded ahead on loader threads when prefetched and
// handed over without a copy kept (the texture has them). With a content scale of 1.5 or more the "@2x"
// file is chosen where one exists; sizes in content units always come from the base file. A missing
// image is reported once on the console and reads as missing (the renderer draws the magenta stand-in in
// its place).
class Media : public ImageSource, public AssetFiles {
  public:
    explicit Media(AssetPaths paths) : paths_(std::move(paths)) {}

    // Content scale of the screen (pixels per content unit); decides the "@2x" choice.
    void setContentScale(float s);
    bool wantsDouble() const { return contentScale_ >= 1.5f; }

    PixelsPtr pixels(const std::string& name) override;
    PixelsPtr texturePixels(const std::string& name) override;
    void prefetch(const std::string& name) override;
    bool prefetchDone(const std::string& name) const override;
    void cancelPrefetch(const std::string& name) override { loader_.cancel(name); }
    void prefetchPixels(const std::string& name) override;
    std::optional<Vec2> contentSize(const std::string& name) override;
    const AssetFiles* assetFiles() const override { return this; }
    std::optional<std::string> assetFile(const std::string& name) const override { return paths_.find(name); }

    // Full path of the file that serves the name at the current scale; nullopt if missing.
    std::optional<std::string> resolve(const std::string& name) const;
    const AssetPaths& paths() const { return paths_; }

    // Drops cached CPU pixels (all of them, or those of the given names), and CPU pixels asked for ahead
    // and not taken yet. Texture prefetches stay: they are for what the live scenes show.
    void release();
    void release(const std::set<std::string>& names);
    size_t cachedCount() const { return pixels_.size(); }

private:
    struct Size {
        bool found = false;
        Vec2 size;
    };
    void reportMissing(const std::string& name);
    // Decoded straight from the file; null (reported) when missing or unreadable.
    std::shared_ptr<Pixels> decode(const std::string& name);

    AssetPaths paths_;
    float contentScale_ = 1;
    std::unordered_map<std::string, PixelsPtr> pixels_;
    std::unordered_map<std::string, Size> sizes_;
    std::set<std::string> reported_;
    std::set<std::string> pixelPrefetches_;  // asked for with prefetchPixels, not taken yet
    static std::string pixelsKey(const std::string& name) { return "pixels:" + name; }
    ImageLoader loader_;
};

}  // namespace eng

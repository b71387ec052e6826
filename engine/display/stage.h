#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace eng {

// Where data read straight from disk (fonts list, skeletons, emitter definitions) is found: the full path of
// the asset folders' file of that name; nullopt if no folder holds it.
class AssetFiles {
  public:
    virtual ~AssetFiles() = default;
    virtual std::optional<std::string> assetFile(const std::string& name) const = 0;
};

// Where display objects get their images' pixels and sizes (the media layer implements it).
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The best-resolution pixels for an asset name (the "@2x" file when the screen calls for it); null if missing.
    virtual PixelsPtr pixels(const std::string& name) = 0;
    // Content size of an asset: the pixel size of its base (non-"@2x") file; nullopt if missing.
    virtual std::optional<Vec2> contentSize(const std::string& name) = 0;
    // Pixels to make a texture of: premultiplied where the source can do it, and not kept by the source
    // once handed over (the texture holds the picture). Null if missing.
    virtual PixelsPtr texturePixels(const std::string& name) { return pixels(name); }
    // Asks for an asset's texture pixels ahead of their first use, decoded in the background where the
    // source can; prefetchDone tells when texturePixels will not have to wait; cancelPrefetch forgets it.
    virtual void prefetch(const std::string& /*name*/) {}
    virtual bool prefetchDone(const std::string& /*name*/) const { return true; }
    virtual void cancelPrefetch(const std::string& /*name*/) {}
    // Asks for an asset's pixels (as pixels() gives them) ahead of their first use, decoded in the
    // background where the source can: a hit mask then costs nothing at the first touch.
    virtual void prefetchPixels(const std::string& /*name*/) {}
    // The asset folders the images come from; null when they come from none (test doubles).
    virtual const AssetFiles* assetFiles() const { return nullptr; }
};

// Something that advances with time inside the tree (sprites, emitters, skeleton views).
class Animated {
public:
    virtual ~Animated() = default;
    virtual void advance(double dtMs) = 0;
};

// The root of the display tree, plus the hooks the renderer and media layers plug into.
class Stage {
public:
    Stage();

    Group& root() { return *root_; }
    std::shared_ptr<Group> rootShared() { return root_; }

    void setImageSource(ImageSource* s) { images_ = s; }
    ImageSource* images() const { return images_; }
    // The image source's asset folders, for files that are not images; null without them.
    const AssetFiles* assetFiles() const { return images_ ? images_->assetFiles() : nullptr; }

    // Draws a subtree into pixels (content bounds of the object, at the screen's resolution). Set by the
    // renderer; without one, captures are transparent images of the right size.
    using CaptureHook = std::function<PixelsPtr(DisplayObject& obj, const Bounds& contentBounds)>;
    void setCaptureHook(CaptureHook h) { capture_ = std::move(h); }

    // Whether the object's pictures (shown or hidden, see DisplayObject::keepsHiddenTextures) are ready
    // to draw without a wait; those not ready yet are asked for. Set by what draws frames; without it,
    // always (pictures then come when drawn).
    using ReadyHook = std::function<bool(const DisplayObject& obj)>;
    void setTexturesReadyHook(ReadyHook h) { ready_ = std::move(h); }
    bool texturesReady(const DisplayObject& obj) const { return !ready_ || ready_(obj); }
    bool makesTexturesReadyAhead() const { return bool(ready_); }

    // The part of a subtree that can show, in content units: hidden or fully transparent objects add
    // nothing, and containers and masks cut it. parentAlpha: the opacity of what lies above the object.
    Bounds visibleBounds(const DisplayObject& obj, float parentAlpha = 1);

    // Captures a group into a new image object placed exactly over what of it can show, in the group's
    // parent (on top).
    std::shared_ptr<Image> capture(DisplayObject& obj);

    // Advances every sprite and animated object in the tree by dtMs.
    void advance(double dtMs);

    // Content size of an image asset, with a fallback when it is missing.
    Vec2 imageSize(const std::string& name, Vec2 fallback = {64, 64});

private:
    std::shared_ptr<Group> root_;
    ImageSource* images_ = nullptr;
    CaptureHook capture_;
    ReadyHook ready_;
};

}  // namespace eng

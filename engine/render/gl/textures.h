#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/render/gl/gl_api.h"

namespace eng::gl {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;    // pixels
    float contentW = 0, contentH = 0;  // content size of the asset (base file), for sheet frames
    uint64_t lastFrame = 0;
    const std::string* name = nullptr;  // the key of a named texture
    bool opaque = false;  // every texel has full alpha
};

// GPU textures by asset name (and for run-time pixels, by their identity and version). Uploaded once,
// premultiplied by alpha; freed by releaseUnused. Named textures can be asked for ahead (prefetch): their
// pixels are decoded in the background and uploaded a band of rows at a time within a budget of CPU time
// per frame, so that no frame pays for a large picture at once.
class TextureCache {
public:
    ~TextureCache();
    void beginFrame(uint64_t frame) { frame_ = frame; }
    // Never null: a missing image gives the magenta stand-in.
    Texture* byName(const std::string& name, ImageSource* images);
    // The same, first trying the texture the memo names: right while no named texture came or went since.
    Texture* byName(const std::string& name, ImageSource* images, Shape::TextureMemo& memo) {
        if (memo.texture && memo.epoch == epoch_) {
            auto* t = static_cast<Texture*>(const_cast<void*>(memo.texture));
            if (*t->name == name) {
                t->lastFrame = frame_;
                return t;
            }
        }
        Texture* t = byName(name, images);
        if (t->name) memo = {t, epoch_};
        return t;
    }
    Texture* byPixels(const PixelsPtr& px);
    Texture* white();
    // Whether byName gave the stand-in of a missing or broken image.
    bool isStandIn(const Texture* t) const { return t == &magenta_; }
    // While probing, byName and byPixels upload nothing: a texture not made yet comes as one with id 0.
    void setProbing(bool on) { probing_ = on; }
    // The named texture if it is uploaded; null otherwise (nothing is uploaded).
    Texture* find(const std::string& name);

    // Asks for a named texture before it is first drawn.
    void prefetch(const std::string& name, ImageSource* images);
    // Uploads rows of prefetched textures whose pixels are ready until about budgetUs of this thread's CPU
    // time is spent (at least a few rows when any is ready); returns how many are still waiting. A texture
    // counts as uploaded (find, covers) only once its last row is in.
    size_t uploadPrefetched(ImageSource* images, int64_t budgetUs);
    size_t prefetchesWaiting() const { return wanted_.size() + (partial_.px ? 1 : 0); }

    // Frees every texture the current frame has not used, except named ones in keep (what live objects
    // show, drawn this frame or not); returns how many went.
    size_t releaseUnused(const std::unordered_set<std::string>& keep = {});
    // Frees the named textures of names the current frame has not used, and forgets their prefetches.
    size_t release(const std::unordered_set<std::string>& names, ImageSource* images);
    // Whether the named texture is uploaded, or its image is missing (nothing more will come).
    bool ready(const std::string& name) const { return named_.count(name) || missing_.count(name); }
    // Forgets the prefetches outside keep (objects gone before they were drawn).
    void forgetPrefetches(const std::unordered_set<std::string>& keep, ImageSource* images);
    size_t size() const { return named_.size() + runtime_.size(); }

    // Makes the texture hold px in one go.
    static void upload(Texture& t, const Pixels& px);
    // The same in parts: allocate gives the texture px's size with undefined content, uploadRows fills rows
    // [y0, y1) of it (premultiplying where px is not) and tells whether those rows are all opaque.
    static void allocate(Texture& t, int width, int height);
    static bool uploadRows(Texture& t, const Pixels& px, int y0, int y1);

private:
    struct Runtime {
        Texture tex;
        std::weak_ptr<const Pixels> owner;
        uint64_t version = 0;
    };
    Texture* uploadNamed(const std::string& name, ImageSource* images);
    // Files the texture under its name once all its pixels are in.
    Texture* addNamed(const std::string& name, Texture t, ImageSource* images);
    // Puts in the rest of the texture under way, now.
    Texture* finishPartial(ImageSource* images);

    // The prefetched texture being uploaded in bands.
    struct Partial {
        std::string name;
        PixelsPtr px;
        Texture tex;
        int nextRow = 0;
        bool opaque = true;
    };
    Partial partial_;

    // Taken from one counter for every cache, so a memo never matches another cache's epoch.
    void newEpoch();

    uint64_t frame_ = 0;
    uint64_t epoch_ = 0;
    std::unordered_map<std::string, Texture> named_;
    std::vector<std::string> wanted_;  // prefetched, in the order asked, not uploaded yet
    std::unordered_set<std::string> wantedSet_;
    std::unordered_set<std::string> missing_;  // prefetched, and gave no pixels
    double usPerPixel_ = 0.002;  // measured cost of an upload, to keep within the budget
    static constexpr int kMinRows = 8;
    std::unordered_map<const Pixels*, Runtime> runtime_;
    Texture white_, magenta_, pending_;
    bool probing_ = false;
};

}  // namespace eng::gl

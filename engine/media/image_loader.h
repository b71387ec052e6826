#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/display/types.h"

namespace eng {

// Decodes image files on threads of its own (a few, leaving a core to the game) into pixels ready for a texture (premultiplied by alpha),
// so that pictures a scene will show are decoded before they are first drawn. Results are handed out
// once and not kept. Decoding stays only a little ahead of the uploads: while the results waiting to be
// taken and the decodes under way hold readyCapBytes or more, no new decode starts (a scene asks for all
// its pictures at once, and they would otherwise sit decoded beside the textures made from them).
class ImageLoader {
public:
    static constexpr size_t kReadyCapBytes = size_t(8) << 20;
    explicit ImageLoader(size_t readyCapBytes = kReadyCapBytes);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Queues the file for decoding under key; nothing when key is already queued or decoded. Pixels for
    // a texture come premultiplied and count towards the cap; others (read on the CPU, as decoded) do not:
    // the one who asked keeps them anyway.
    void request(const std::string& key, const std::string& path, bool forTexture = true);
    // Whether key was requested and is not yet taken.
    bool requested(const std::string& key) const;
    // Whether key's decode has finished (well or not).
    bool done(const std::string& key) const;
    struct Result {
        bool requested = false;
        std::string path;
        std::shared_ptr<Pixels> pixels;  // null when the file does not decode
        std::string error;               // why not
    };
    // Hands out key's result and forgets key: waits while the loader decodes it, decodes it here when it
    // is still queued. requested is false for a key never requested (or already taken).
    Result take(const std::string& key);
    // Forgets key (or every key): a queued decode is dropped, a result thrown away.
    void cancel(const std::string& key);
    void clear();

    // Bytes of decoded pixels waiting to be taken.
    size_t readyBytes() const;

    // Premultiplies straight-alpha pixels in place, and marks them opaque when every pixel is.
    static void premultiply(Pixels& px);

private:
    enum class State { Queued, Decoding, Done };
    struct Job {
        State state = State::Queued;
        bool forTexture = true;
        std::string path;
        std::shared_ptr<Pixels> pixels;
        std::string error;
    };
    static void decode(Job& job);
    static size_t bytesOf(const Job& job) { return job.pixels && job.forTexture ? job.pixels->rgba.size() : 0; }
    void loop();
    // Forgets a job that was in jobs_ (its waiting pixels no longer count).
    void dropped(const Job& job);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    const size_t readyCap_;
    size_t readyBytes_ = 0;  // pixels of Done jobs still in jobs_
    size_t decodingBytes_ = 0;  // pixels the decodes under way will hold, by their files' headers
    std::vector<std::thread> threads_;  // started by the first request
};

}  // namespace eng

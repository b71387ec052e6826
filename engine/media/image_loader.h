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
// once and not kept.
class ImageLoader {
public:
    ImageLoader();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Queues the file for decoding under key; nothing when key is already queued or decoded.
    void request(const std::string& key, const std::string& path);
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

    // Premultiplies straight-alpha pixels in place, and marks them opaque when every pixel is.
    static void premultiply(Pixels& px);

private:
    enum class State { Queued, Decoding, Done };
    struct Job {
        State state = State::Queued;
        std::string path;
        std::shared_ptr<Pixels> pixels;
        std::string error;
    };
    static void decode(Job& job);
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // started by the first request
};

}  // namespace eng

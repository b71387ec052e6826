#include "engine/media/image_loader.h"

#include <algorithm>

#include "engine/media/image_file.h"

namespace eng {

namespace {
// A browser build without threads decodes a prefetched image when it is taken, one at a time within the
// renderer's upload budget, instead of in the background.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

ImageLoader::ImageLoader(size_t readyCapBytes) : readyCap_(readyCapBytes) {}

ImageLoader::~ImageLoader() {
    {
        // Set under the lock so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up, which would leave join() waiting.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_) t.join();
}

void ImageLoader::premultiply(Pixels& px) {
    uint8_t all = 255;
    uint8_t* p = px.rgba.data();
    const size_t n = px.rgba.size() / 4;
    for (size_t i = 0; i < n; ++i, p += 4) {
        const unsigned a = p[3];
        // ANDing the alphas leaves 255 only if each one was 255.
        all &= p[3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
        // plain division would give 100.
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
    px.premultiplied = true;
    px.opaque = all == 255 && n > 0;
}

void ImageLoader::decode(Job& job) {
    job.pixels = decodeImageFile(job.path, &job.error);
    if (job.pixels && job.forTexture) premultiply(*job.pixels);
}

void ImageLoader::request(const std::string& key, const std::string& path, bool forTexture) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.count(key)) return;
    auto job = std::make_shared<Job>();
    job->path = path;
    job->forTexture = forTexture;
    jobs_.emplace(key, std::move(job));
    queue_.push_back(key);
    if (kThreads && threads_.empty()) {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned n = cores > 2 ? std::min(3u, cores - 1) : 1u;
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { loop(); });
    }
    changed_.notify_all();
}

bool ImageLoader::requested(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.count(key) != 0;
}

bool ImageLoader::done(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(key);
    // Without threads a queued job counts as done, because take() will decode it on the spot and
    // nothing else would.
    return it != jobs_.end() && (it->second->state == State::Done || !kThreads);
}

size_t ImageLoader::readyBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return readyBytes_;
}

// Call with mutex_ held and before the state changes: only a job already Done has been counted in
// readyBytes_.
void ImageLoader::dropped(const Job& job) {
    if (job.state != State::Done) return;
    readyBytes_ -= bytesOf(job);
    changed_.notify_all();  // room for the next decode
}

ImageLoader::Result ImageLoader::take(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return {};
    std::shared_ptr<Job> job = it->second;
    jobs_.erase(it);
    dropped(*job);
    if (job->state == State::Queued) {
        // Needed now: not worth waiting for its turn. The loader skips it (it is no longer in jobs_).
        job->state = State::Decoding;
        lock.unlock();
        decode(*job);
        lock.lock();
        job->state = State::Done;
    }
    changed_.wait(lock, [&] { return job->state == State::Done; });
    return {true, job->path, std::move(job->pixels), job->error};
}

void ImageLoader::cancel(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return;
    dropped(*it->second);
    jobs_.erase(it);  // a decode under way finishes into a job nobody holds
}

void ImageLoader::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
    queue_.clear();
    readyBytes_ = 0;
    changed_.notify_all();
}

void ImageLoader::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || (!queue_.empty() && readyBytes_ + decodingBytes_ < readyCap_); });
        if (stopping_) return;
        const std::string key = std::move(queue_.front());
        queue_.pop_front();
        auto it = jobs_.find(key);
        if (it == jobs_.end() || it->second->state != State::Queued) continue;  // taken or cancelled
        std::shared_ptr<Job> job = it->second;
        job->state = State::Decoding;
        // What the decode will hold, from the header (read under the lock, so that the next thread's
        // check sees it): a picture under way weighs as much as one waiting.
        size_t underWay = 0;
        if (job->forTexture)
            if (auto wh = imageFileSize(job->path)) underWay = size_t(wh->first) * size_t(wh->second) * 4;
        decodingBytes_ += underWay;
        lock.unlock();
        decode(*job);
        lock.lock();
        decodingBytes_ -= underWay;
        job->state = State::Done;
        if (auto now = jobs_.find(key); now != jobs_.end() && now->second == job) readyBytes_ += bytesOf(*job);
        changed_.notify_all();
    }
}

}  // namespace eng

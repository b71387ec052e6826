/*
 * Keeps the state of the game's 32 sound channels and drives an AudioBackend from it. load() hands
 * out handles to slots in sounds_, and play() puts a sound on a channel, whose own times and
 * volumes then set the gain that pushGain() sends. A playback ends through finish(), which frees
 * the channel but only queues the completion. update() collects the ends, moves the fades and then
 * runs that queue, so a callback never runs inside the play() or stop() that led to it. Decoded
 * sounds that no handle holds wait in kept_ for a later load().
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {
namespace {
// Frame times are sums of 1000/60; an end due "now" must not slip a frame by rounding.
constexpr double kEpsMs = 1e-6;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Volumes are floats; the trace shows them as the decimals they were set to (0.9, not 0.8999999761).
double traced(float v) {
    // 0.9f widens to about 0.89999998; times 1e6 it rounds to 900000, which divides back to 0.9.
    return std::round(double(v) * 1e6) / 1e6;
}
}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend, Config config)
    : backend_(std::move(backend)), config_(std::move(config)) {}

Audio::~Audio() {
    // No completions at shutdown: their owners are going away too.
    for (int c = 1; c <= kChannels; ++c)
        if (at(c).active) backend_->stop(c);
    // A backend id sits either in a used slot or in kept_, so both have to be walked to free the
    // decoded sounds.
    for (const Sound& s : sounds_)
        if (s.used && s.backendId) backend_->unload(s.backendId);
    for (const auto& [file, k] : kept_) backend_->unload(k.backendId);
}

double Audio::now() const {
    return config_.clock ? config_.clock->nowMs() : 0.0;
}

// A handle is good only while its slot is in use and the generations match, so one kept after
// unload() gives null even when the slot has a new sound. The pointer goes into sounds_ and must
// not be held across a load(), which may grow the vector.
const Audio::Sound* Audio::lookup(SoundId id) const {
    if (!id || id.index > sounds_.size()) return nullptr;
    const Sound& s = sounds_[id.index - 1];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

SoundId Audio::load(const std::string& gamePath) {
    if (auto it = byName_.find(gamePath); it != byName_.end() && lookup(it->second)) return it->second;
    std::string file = config_.resolver ? config_.resolver(gamePath) : gamePath;

    Sound s;
    s.used = true;
    s.name = gamePath;
    s.file = file;
    // With an error code, is_regular_file returns false on a file system error instead of
    // throwing.
    std::error_code ec;
    // The slot takes over the backend id, so the entry and its bytes leave kept_; otherwise a
    // later eviction could unload a sound that is in use. This comes before the disk check, so a
    // kept sound loads without touching its file.
    if (auto k = kept_.find(file); k != kept_.end()) {
        s.backendId = k->second.backendId;
        s.lengthMs = k->second.lengthMs;
        s.bytes = k->second.bytes;
        keptBytes_ -= k->second.bytes;
        kept_.erase(k);
    } else if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        log::line("Sound file missing: " + gamePath + " (plays silently, 0 ms)");
    } else {
        AudioBackend::Loaded loaded = backend_->load(file);
        if (loaded.id == 0) {
            log::line("Sound file unreadable: " + file + " (" + loaded.error + "); plays silently, 0 ms");
        } else {
            s.backendId = loaded.id;
            s.lengthMs = loaded.lengthMs;
            s.bytes = loaded.bytes;
        }
    }

    size_t index = 0;
    while (index < sounds_.size() && sounds_[index].used) ++index;
    if (index == sounds_.size()) sounds_.emplace_back();
    // The new Sound starts with generation 1, so the slot's own number is carried over. A slot
    // freed once stands at 2; going back to 1 would make the first, dead handle valid again.
    s.generation = sounds_[index].generation;
    sounds_[index] = std::move(s);
    SoundId id{uint32_t(index + 1), sounds_[index].generation};
    byName_[gamePath] = id;
    return id;
}

void Audio::unload(SoundId sound) {
    const Sound* s = lookup(sound);
    if (!s) return;
    for (int c = 1; c <= kChannels; ++c)
        if (at(c).active && at(c).sound == sound) finish(c, true);
    Sound& slot = sounds_[sound.index - 1];
    if (slot.backendId) {
        // Another handle of the same file (under another name) still holds it: the last one keeps it.
        bool held = false;
        for (const Sound& o : sounds_) held |= &o != &slot && o.used && o.backendId == slot.backendId;
        // With a limit of 256 KB, a sound of 300 KB is unloaded here and one of 100 KB is kept. A
        // released sound has no decoded data worth keeping.
        if (!held && (slot.bytes > kKeptSoundBytes || slot.released)) backend_->unload(slot.backendId);
        else if (!held) keep(slot);
    }
    byName_.erase(slot.name);
    // Resetting the slot puts its generation back to 1, so the next number is worked out first and
    // written afterwards.
    uint32_t next = slot.generation + 1;
    slot = Sound{};
    slot.generation = next;
}

void Audio::keep(const Sound& s) {
    Kept& k = kept_[s.file];
    if (k.backendId && k.backendId != s.backendId) {  // cannot happen through load(), but never leak one
        backend_->unload(k.backendId);
        keptBytes_ -= k.bytes;
    }
    // The rising unload count serves as the age: the smallest number was unloaded longest ago.
    k = Kept{s.backendId, s.lengthMs, s.bytes, ++unloads_};
    keptBytes_ += s.bytes;
    // With a limit of 2 MB, adding 0.2 MB to 1.9 MB makes 2.1 MB, so the oldest entry goes. The
    // entry just added has the highest number and would go last.
    while (keptBytes_ > kKeptBytes && !kept_.empty()) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
            return a.second.unloadedAt < b.second.unloadedAt;
        });
        backend_->unload(oldest->second.backendId);
        keptBytes_ -= oldest->second.bytes;
        kept_.erase(oldest);
    }
}

void Audio::release(SoundId sound) {
    const Sound* s = lookup(sound);
    if (!s || !s->backendId) return;
    // The mark goes on every slot with this id and stays there, so if a channel still plays the
    // sound, finish() can try the release again.
    for (Sound& o : sounds_)
        if (o.used && o.backendId == s->backendId) o.released = true;
    releaseIfSilent(s->backendId);
}

void Audio::releaseIfSilent(int backendId) {
    // A paused channel is active too and holds the data, as it may be resumed.
    for (int c = 1; c <= kChannels; ++c)
        if (const Sound* on = at(c).active ? lookup(at(c).sound) : nullptr; on && on->backendId == backendId) return;
    backend_->release(backendId);
}

void Audio::prepare(SoundId sound) {
    const Sound* s = lookup(sound);
    if (!s || !s->backendId) return;
    // Clearing the mark also calls off a release that was waiting for a channel to end.
    for (Sound& o : sounds_)
        if (o.used && o.backendId == s->backendId) o.released = false;
    backend_->prepare(s->backendId);
}

bool Audio::ready(SoundId sound) const {
    const Sound* s = lookup(sound);
    // An unknown or silent sound counts as ready, so a caller waiting for it does not wait for
    // ever.
    return !s || !s->backendId || backend_->ready(s->backendId);
}

double Audio::lengthMs(SoundId sound) const {
    const Sound* s = lookup(sound);
    return s ? s->lengthMs : 0.0;
}

int Audio::findFreeChannel(int from) const {
    // A start below 1 is raised to 1; one above 32 skips the loop and gives 0.
    for (int c = std::max(from, 1); c <= kChannels; ++c)
        if (!at(c).active) return c;
    return 0;
}

int Audio::play(SoundId sound, PlayOptions options) {
    const Sound* s = lookup(sound);
    if (!s) {
        log::line("Audio: play of an unknown sound");
        return 0;
    }
    int channel = options.channel;
    if (channel == 0) {
        channel = findFreeChannel(1);
        if (channel == 0) return 0;
    }
    // When play() returns 0 the callback in options is dropped and never called.
    if (!valid(channel) || at(channel).active) return 0;

    double t = now();
    Channel& ch = at(channel);
    ch.active = true;
    ch.paused = false;
    ch.token = nextToken_++;
    ch.sound = sound;
    ch.onComplete = std::move(options.onComplete);
    ch.fadeInStartMs = t;
    ch.fadeInMs = std::max(0.0, options.fadeInMs);
    // Gains lie in 0..1, so -1 differs from any of them and the first pushGain() is bound to send.
    ch.sentGain = -1;

    // A sound of 1000 ms with 2 extra repeats lasts 3000 ms, and a durationMs of 2500 cuts that to
    // 2500. Endless loops give infinity, which only a cut-off makes finite; without one even a
    // silent sound holds its channel until it is stopped.
    double total = options.loops < 0 ? std::numeric_limits<double>::infinity()
                                     : s->lengthMs * (double(options.loops) + 1.0);
    if (options.durationMs > 0) total = std::min(total, options.durationMs);
    ch.endAtMs = t + total;

    bool started = false;
    if (s->backendId) {
        // Set the gain first so a fade-in starts from silence.
        float gain = ch.fadeInMs > 0 ? 0.0f : clamp01(ch.volume * master_);
        backend_->setGain(channel, gain);
        ch.sentGain = gain;
        started = backend_->play(channel, s->backendId, options.loops, options.durationMs, ch.token);
        // Started while suspended, the sound is held on the device only. ch.paused stays false, so
        // setSuspended(false) knows to resume it.
        if (started && suspended_) {
            backend_->setGain(channel, 0.0f);
            backend_->pause(channel);
        }
        if (!started)
            log::line("Audio: the device did not start " + s->name + " on channel " +
                      std::to_string(channel));
    }
    // A silent sound, or one the device refused, still ends on time.
    ch.contentTimed = !started || !backend_->reportsEnds() || config_.endsOnContentClock;

    if (config_.trace) {
        nlohmann::json duration =
            options.durationMs > 0 ? nlohmann::json(options.durationMs) : nlohmann::json();
        config_.trace->write(
            "sound.play",
            {{"channel", channel}, {"sound", s->name}, {"loops", options.loops}, {"duration", duration},
             {"fadeIn", options.fadeInMs}});
    }
    return channel;
}

void Audio::finish(int channel, bool stopped) {
    Channel& ch = at(channel);
    if (!ch.active) return;
    const Sound* was = lookup(ch.sound);
    // The channel must be inactive before releaseIfSilent() below, which would otherwise find this
    // playback and keep the data. The sound was looked up above because the handle is cleared here
    // too.
    ch.active = false;
    ch.paused = false;
    ch.token = 0;
    ch.sound = {};
    if (was && was->released) releaseIfSilent(was->backendId);
    ch.endAtMs = std::numeric_limits<double>::infinity();
    if (config_.trace) config_.trace->write(stopped ? "sound.stop" : "sound.end", {{"channel", channel}});
    // The callback is queued, not called, so it may use any channel, this one included, without
    // changing state under the caller.
    if (auto fn = std::move(ch.onComplete)) {
        ch.onComplete = nullptr;
        bool completed = !stopped;
        pending_.push_back([fn = std::move(fn), completed] { fn(completed); });
    }
}

void Audio::stop(int channel) {
    for (int c = 1; c <= kChannels; ++c) {
        if ((channel == 0 || channel == c) && at(c).active) {
            // If the device reports an end for this halt, update() drops it: the channel is
            // inactive by then, or carries a newer token.
            backend_->stop(c);
            finish(c, true);
        }
    }
}

void Audio::pause(int channel) {
    double t = now();
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = at(c);
        // A channel already paused is skipped, as a new pausedAtMs would lose the time it has
        // stood still so far.
        if ((channel == 0 || channel == c) && ch.active && !ch.paused) {
            ch.paused = true;
            ch.pausedAtMs = t;
            backend_->pause(c);
        }
    }
}

void Audio::resume(int channel) {
    double t = now();
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = at(c);
        if ((channel == 0 || channel == c) && ch.active && ch.paused) {
            // Paused time counts neither towards the end nor the fade-in.
            double pausedFor = t - ch.pausedAtMs;
            // Paused at 1000 and resumed at 1400, an end due at 2000 moves to 2400. A volume fade
            // is not shifted: update() carries it on during the pause.
            ch.endAtMs += pausedFor;
            ch.fadeInStartMs += pausedFor;
            ch.paused = false;
            // While suspended the device stays held, and setSuspended(false) resumes the channel
            // later.
            if (!suspended_) backend_->resume(c);
        }
    }
}

bool Audio::isPlaying(int channel) const {
    return valid(channel) && at(channel).active && !at(channel).paused;
}
bool Audio::isActive(int channel) const {
    return valid(channel) && at(channel).active;
}
bool Audio::isPaused(int channel) const {
    return valid(channel) && at(channel).active && at(channel).paused;
}

void Audio::traceVolume(int channel, float volume01, double fadeMs) {
    if (config_.trace)
        config_.trace->write("channel.volume",
                             {{"channel", channel}, {"volume", traced(volume01)}, {"fade", fadeMs}});
}

void Audio::setOneVolume(int channel, float volume01) {
    Channel& ch = at(channel);
    ch.fading = false;
    ch.volume = volume01;
    // On an idle channel this sends nothing; the volume waits for the next play().
    pushGain(channel);
}

void Audio::setVolume(float volume01, int channel) {
    volume01 = clamp01(volume01);
    if (channel != 0 && !valid(channel)) return;
    for (int c = 1; c <= kChannels; ++c)
        if (channel == 0 || channel == c) setOneVolume(c, volume01);
    traceVolume(channel, volume01, 0);
}

float Audio::getVolume(int channel) const {
    // Channel 0 means the master volume here, but every channel in setVolume(), so setting 0 does
    // not change what this returns for 0.
    if (channel == 0) return master_;
    return valid(channel) ? at(channel).volume : 0.0f;
}

void Audio::startFade(int channel, double timeMs, float volume01) {
    Channel& ch = at(channel);
    // Setting the volume at once also keeps fadeMs above 0, which update() divides by.
    if (timeMs <= 0) {
        setOneVolume(channel, volume01);
        return;
    }
    ch.fading = true;
    ch.fadeStartMs = now();
    ch.fadeMs = timeMs;
    // Starting from the present volume lets a new fade take over from a running one without a
    // jump.
    ch.fadeFrom = ch.volume;
    ch.fadeTo = volume01;
}

void Audio::fade(int channel, double timeMs, float volume01) {
    volume01 = clamp01(volume01);
    if (channel != 0 && !valid(channel)) return;
    for (int c = 1; c <= kChannels; ++c)
        if (channel == 0 || channel == c) startFade(c, timeMs, volume01);
    traceVolume(channel, volume01, std::max(0.0, timeMs));
}

void Audio::setMasterVolume(float volume01) {
    master_ = clamp01(volume01);
    for (int c = 1; c <= kChannels; ++c) pushGain(c);
    if (config_.trace) config_.trace->write("master.volume", {{"volume", traced(master_)}});
}

void Audio::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = at(c);
        if (!ch.active) continue;
        // Channels the game paused itself stay paused on the device either way.
        if (on) {
            if (!ch.paused) backend_->pause(c);
            pushGain(c, true);
        } else {
            // The gain is set before the sound resumes. It is forced because play() during a
            // suspension sends 0 but records the normal gain in sentGain, so a plain comparison
            // could find no change and leave the channel silent.
            pushGain(c, true);
            if (!ch.paused) backend_->resume(c);
        }
    }
}

void Audio::pushGain(int channel, bool force) {
    Channel& ch = at(channel);
    if (!ch.active) return;
    float fadeIn = 1.0f;
    if (ch.fadeInMs > 0) {
        // A paused channel measures its fade-in up to the moment of the pause, so the gain holds
        // still until resume() shifts the start.
        double t = (ch.paused ? ch.pausedAtMs : now()) - ch.fadeInStartMs;
        fadeIn = t + kEpsMs >= ch.fadeInMs ? 1.0f : float(std::max(0.0, t) / ch.fadeInMs);
    }
    // Volume 0.8, halfway through the fade-in, with master 0.5 gives 0.8 * 0.5 * 0.5 = 0.2.
    float gain = suspended_ ? 0.0f : clamp01(ch.volume * fadeIn * master_);
    if (force || gain != ch.sentGain) {
        backend_->setGain(channel, gain);
        ch.sentGain = gain;
    }
}

void Audio::update() {
    double t = now();

    // Ends reported by the device; a token from an earlier playback on the channel is stale.
    for (const AudioBackend::Ended& e : backend_->takeEnded()) {
        if (!valid(e.channel)) continue;
        Channel& ch = at(e.channel);
        // Channels timed by the content clock ignore the device's report and end in the loop
        // below.
        if (ch.active && !ch.contentTimed && ch.token == e.token) finish(e.channel, false);
    }

    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = at(c);
        // Fades run on idle and paused channels too, as the volume belongs to the channel and not
        // to the playback.
        if (ch.fading) {
            double p = (t - ch.fadeStartMs) / ch.fadeMs;
            if (p + kEpsMs >= 1.0) {
                ch.volume = ch.fadeTo;
                ch.fading = false;
            } else {
                // From 1 to 0 over 200 ms, p is 0.25 after 50 ms and the volume 0.75.
                ch.volume = ch.fadeFrom + (ch.fadeTo - ch.fadeFrom) * float(std::max(0.0, p));
            }
        }
        if (ch.active && ch.contentTimed && !ch.paused && t + kEpsMs >= ch.endAtMs) {
            // The device may still be playing, for instance when scripted time runs ahead of it,
            // so it is halted before the channel is freed.
            backend_->stop(c);
            finish(c, false);
            continue;
        }
        pushGain(c);
    }

    // Completions queued before this point run now; those their callbacks cause run next frame.
    std::vector<std::function<void()>> run;
    // Callbacks may add to pending_ by stopping sounds; the swap keeps those additions out of the
    // vector being walked.
    run.swap(pending_);
    for (auto& fn : run) {
        if (config_.errors) {
            config_.errors->guard("sound completion", fn);
        } else {
            // Each callback has its own try, so one that throws does not keep the others from
            // running.
            try {
                fn();
            } catch (const std::exception& e) {
                log::line(std::string("Error in sound completion: ") + e.what());
            } catch (...) {
                log::line("Error in sound completion: unknown exception");
            }
        }
    }
}

std::vector<Audio::ChannelInfo> Audio::activeChannels() const {
    std::vector<ChannelInfo> out;
    for (int c = 1; c <= kChannels; ++c) {
        const Channel& ch = at(c);
        if (!ch.active) continue;
        const Sound* s = lookup(ch.sound);
        out.push_back({c, s ? s->name : std::string(), ch.volume, ch.paused});
    }
    return out;
}

}  // namespace eng

/*
 * Support for the audio tests: it writes WAV files of silence and sets up an Audio on the silent
 * backend that a test steps frame by frame. Each frame advances the clock before it updates the
 * audio, so the update sees the new time. What the audio reports on the way collects in events and
 * console, where the test reads it.
 */
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng::test {

inline std::string fixture(const std::string& name) {
    return std::string(CARWASH_SOURCE_DIR) + "/tests/engine/audio/fixtures/" + name;
}

// A 16-bit PCM WAV of the given length, written where the test wants it.
inline void writeWav(const std::string& path, int rate, int channels, int frames) {
    // Copies the integer as it lies in memory, which gives WAV's little-endian order on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = uint32_t(frames * channels * 2);
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes: 100 mono frames are 200 bytes
    // of samples, so 236 is written.
    u32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, uint16_t(channels));
    u32(o, uint32_t(rate));
    u32(o, uint32_t(rate * channels * 2));
    u16(o, uint16_t(channels * 2));
    u16(o, 16);
    o.write("data", 4);
    u32(o, data);
    std::vector<char> zeros(data, 0);
    o.write(zeros.data(), std::streamsize(zeros.size()));
}

// The channel model on the silent backend, on a fixed-step clock, with its trace and console captured.
struct AudioRig {
    // clock, trace and errors are declared before audio, which is given pointers to them, so they
    // are destroyed after it.
    Clock clock{Clock::Mode::FixedStep};
    Trace trace{clock};
    ErrorSink errors;
    std::vector<nlohmann::json> events;
    std::vector<std::string> console;
    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<Audio> audio;

    AudioRig() {
        trace.setListener([this](const nlohmann::json& e) { events.push_back(e); });
        log::setSink([this](const std::string& s) { console.push_back(s); });
        errors.setTrace(&trace);
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the move below, after which backend is empty.
        silent = backend.get();
        Audio::Config config;
        config.clock = &clock;
        config.resolver = [](const std::string& name) { return fixture(name); };
        config.trace = &trace;
        config.errors = &errors;
        audio = std::make_unique<Audio>(std::move(backend), config);
    }
    // The sink captures this, so it has to be gone before console is destroyed.
    ~AudioRig() { log::setSink(nullptr); }

    void frame() {
        clock.advance();
        audio->update();
    }
    // Steps frames until content time reaches ms (to the frame at or after it).
    void runTo(double ms) {
        while (clock.nowMs() + 1e-9 < ms) frame();
    }
    std::vector<nlohmann::json> named(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == event) out.push_back(e);
        return out;
    }
};

}  // namespace eng::test

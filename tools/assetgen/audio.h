#pragma once
#include <functional>
#include <string>
#include <vector>

// Sound synthesis and encoding. Every effect is made in code from oscillators, filtered noise and
// envelopes; the .mp3 names go through LAME, the .wav names are plain 16-bit PCM.
namespace assetgen {

constexpr int kRate = 44100;

struct Sound {
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    size_t frames() const { return samples.size() / channels; }
    double seconds() const { return double(frames()) / kRate; }
};

using SoundMaker = std::function<Sound()>;
void registerSound(const std::string& path, SoundMaker m);
const SoundMaker* findSound(const std::string& path);
void registerEffectSounds();
void registerMusic();

// A loop is encoded so that its decoded length matches the source and its end flows into its start.
// The file decodes to no sample over peakLimit (0..1).
bool writeMp3(const Sound& s, const std::string& path, bool loop, double peakLimit);
bool writeWav(const Sound& s, const std::string& path);

}  // namespace assetgen

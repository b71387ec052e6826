// The two music loops: a lead, a bass, soft chords and light drums rendered into a circular buffer of
// exactly the loop's length, so notes that ring past the end carry on at the start: no seam, no fade.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

using namespace synth;

// melody and chords run in parallel: chords needs an entry for each melody bar, and none may be
// empty.
struct Song {
    int bpm;
    std::vector<std::string> melody;  // per bar, eight eighths: note names, "." holds, "-" rests
    std::vector<std::string> chords;  // per bar, root note name; "m" suffix for minor
    // Delay of every odd-numbered eighth, counted from 0, as a fraction of an eighth.
    double swing = 0;
};

// Gives the MIDI note number: "A4" is 12 * 5 + 9 = 69, "Bb5" is 12 * 6 + 10 = 82. The name needs a
// capital A to G and an octave; std::stoi throws if the octave is missing.
int noteNumber(const std::string& n) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int v = base[n[0] - 'A'];
    size_t i = 1;
    if (i < n.size() && n[i] == '#') v++, i++;
    if (i < n.size() && n[i] == 'b') v--, i++;
    int octave = std::stoi(n.substr(i));
    return 12 * (octave + 1) + v;
}
double hz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12); }

struct Loop {
    size_t len;
    std::vector<float> l, r;
    explicit Loop(size_t n) : len(n), l(n), r(n) {}
    // Mixes into what is already there, wrapping at the end. The squares of the two pan gains add
    // up to 1, so a sound keeps its power wherever it sits: pan 0 gives 0.71 on both sides.
    void add(size_t at, double v, double pan) {  // pan -1 left .. 1 right
        size_t i = at % len;
        l[i] += float(v * std::sqrt(0.5 * (1 - pan)));
        r[i] += float(v * std::sqrt(0.5 * (1 + pan)));
    }
};

void lead(Loop& L, size_t at, double dur, double f, double gain, double pan, bool bellish) {
    size_t n = size_t((dur + 0.35) * kRate);
    for (size_t k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        // Both branches equal exp(-dur * 1.2) at t = dur, so the release starts without a click.
        // By the end of the 0.35 s tail it has fallen to under 1 % of that level, so the cut is
        // not heard.
        double env = std::min(1.0, t / 0.01) * (t < dur ? std::exp(-t * 1.2) : std::exp(-dur * 1.2) * std::exp(-(t - dur) * 14));
        double vib = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.2);
        double ph = f * vib * t;
        double v = bellish ? sine(ph) * 0.7 + 0.3 * sine(ph * 3) * std::exp(-t * 6) : sine(ph) * 0.6 + 0.25 * triangle(ph) + 0.12 * sine(ph * 2);
        L.add(at + k, v * env * gain, pan);
    }
}

void bass(Loop& L, size_t at, double dur, double f, double gain) {
    size_t n = size_t((dur + 0.05) * kRate);
    OnePole lp;
    for (size_t k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        double env = std::min(1.0, t / 0.005) * std::exp(-t * 3) * (t < dur ? 1 : std::exp(-(t - dur) * 60));
        L.add(at + k, lp.lp(softSaw(f * t), 700) * env * gain, 0);
    }
}

void pad(Loop& L, size_t at, double dur, const std::vector<double>& fs, double gain) {
    size_t n = size_t(dur * kRate);
    for (size_t k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        // Ramps in over 0.15 s and out over the last 0.2 s, reaching zero at dur, so unlike the
        // lead this needs no tail. A 2 s bar is at full level from 0.15 to 1.8 s.
        double env = std::min({1.0, t / 0.15, (dur - t) / 0.2});
        double v = 0;
        for (size_t j = 0; j < fs.size(); ++j) v += sine(fs[j] * t) + 0.3 * sine(fs[j] * 1.003 * t);
        L.add(at + k, v * env * gain, 0.35);
    }
}

void kick(Loop& L, size_t at, double gain) {
    double ph = 0;
    for (size_t k = 0; k < size_t(0.2 * kRate); ++k) {
        double t = double(k) / kRate;
        // The pitch drops from 140 towards 50 Hz, so the phase is summed step by step; multiplying
        // the current pitch by t would bend the sweep.
        ph += (50 + 90 * std::exp(-t * 30)) / kRate;
        L.add(at + k, sine(ph) * std::exp(-t * 14) * gain, 0);
    }
}

// Serves both the snap and the hats, which differ in cutoff, decay and gain. The generator is
// shared by reference so that successive hits get different noise.
void snap(Loop& L, size_t at, double gain, Rng& rng, double cutoff, double decay, double pan) {
    SVF f;
    for (size_t k = 0; k < size_t(0.15 * kRate); ++k) {
        double t = double(k) / kRate, h;
        f.process(rng.bi(), cutoff, &h);
        L.add(at + k, h * std::exp(-t * decay) * gain, pan);
    }
}

Sound renderSong(const Song& s) {
    // Rounded to whole samples once. Bars and the loop length are multiples of it, so rounding
    // cannot drift and the last bar ends exactly at the seam.
    const size_t eighth = size_t(kRate * 60.0 / s.bpm / 2 + 0.5);
    const size_t bars = s.melody.size();
    // Eight bars at 120 bpm make 128 eighths of 0.25 s, or 32 s.
    Loop L(eighth * 8 * bars * 2);  // the tune twice: the second time brighter
    Rng rng(5);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t b = 0; b < bars; ++b) {
            size_t bar0 = (pass * bars + b) * eighth * 8;
            // melody
            std::istringstream in(s.melody[b]);
            std::vector<std::string> tok;
            for (std::string t; in >> t;) tok.push_back(t);
            for (size_t i = 0; i < tok.size(); ++i) {
                // Holds that follow a note were already counted into its length. A hold at the
                // start of a bar is silent, as notes are not carried across bars.
                if (tok[i] == "." || tok[i] == "-") continue;
                size_t len = 1;
                while (i + len < tok.size() && tok[i + len] == ".") ++len;
                double f = hz(noteNumber(tok[i]));
                // Sounding for 92 % of the written length separates repeated notes: two eighths at
                // 120 bpm last 0.46 s.
                double dur = len * double(eighth) / kRate * 0.92;
                size_t at = bar0 + i * eighth + (i % 2 ? size_t(s.swing * eighth) : 0);
                lead(L, at, dur, f, 0.30, -0.25, false);
                if (pass == 1) lead(L, at, dur, f * 2, 0.12, 0.3, true);
            }
            // harmony
            std::string c = s.chords[b];
            bool minor = c.back() == 'm';
            // "Am" becomes A3, note 57. The pad then plays 69, 72 and 76 (A4, C5, E5), and the
            // bass alternates between 45 (A2) and the fifth above it, 52 (E3).
            int root = noteNumber((minor ? c.substr(0, c.size() - 1) : c) + "3");
            std::vector<double> tri = {hz(root + 12), hz(root + 12 + (minor ? 3 : 4)), hz(root + 19)};
            pad(L, bar0, 8.0 * eighth / kRate, tri, 0.035);
            for (int q = 0; q < 4; ++q) {
                int off = q % 2 ? 7 : 0;
                bass(L, bar0 + q * 2 * eighth, 1.6 * eighth / kRate, hz(root - 12 + off), 0.35);
            }
            // drums: kick on 1 and 3, snap on 2 and 4, soft hats on eighths (second pass)
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0) kick(L, bar0 + q * 2 * eighth, 0.45);
                if (q % 2 == 1) snap(L, bar0 + q * 2 * eighth, 0.22, rng, 1800, 25, 0.1);
            }
            if (pass == 1)
                for (int e = 0; e < 8; ++e) snap(L, bar0 + e * eighth, 0.06, rng, 7000, 60, -0.2);
        }
    }
    Sound out;
    out.channels = 2;
    out.samples.resize(L.len * 2);
    // Starts above zero so that a silent song does not divide by zero.
    double peak = 1e-9;
    for (size_t i = 0; i < L.len; ++i) peak = std::max({peak, (double)std::fabs(L.l[i]), (double)std::fabs(L.r[i])});
    double g = 0.7 / peak;
    for (size_t i = 0; i < L.len; ++i) {
        out.samples[2 * i] = float(L.l[i] * g);
        out.samples[2 * i + 1] = float(L.r[i] * g);
    }
    return out;
}

}  // namespace

// Only stores the makers; a song is rendered when its maker is called.
void registerMusic() {
    registerSound("sounds/Orlin/MainTheme.mp3", [] {
        Song s{120,
               {"E5 . G5 . C6 . G5 .", "B5 . A5 G5 D5 . . -", "C5 . E5 . A5 . G5 E5", "F5 . E5 . D5 . . -",
                "E5 . G5 . C6 . D6 .", "B5 . G5 . D5 . G5 .", "A5 . F5 A5 G5 . E5 C5", "D5 . E5 . C5 . . -"},
               {"C", "G", "Am", "F", "C", "G", "F", "G"}};
        return renderSong(s);
    });
    registerSound("sounds/Orlin/LevelTheme.mp3", [] {
        Song s{105,
               {"C5 . F5 . A5 . F5 .", "G5 . E5 . C5 . . -", "D5 . F5 . A5 . C6 .", "Bb5 . A5 . G5 . . -",
                "A5 . C6 . A5 . F5 .", "G5 . E5 . G5 . C5 .", "D5 . F5 . Bb5 . A5 G5", "F5 . . . C5 . E5 ."},
               {"F", "C", "Dm", "Bb", "F", "C", "Bb", "C"},
               0.12};
        return renderSong(s);
    });
}

}  // namespace assetgen

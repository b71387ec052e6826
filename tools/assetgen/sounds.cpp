// The game's sound effects, each a small recipe over the synth blocks.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

using namespace synth;

// Renders a loop of `seconds` whose last sample flows into its first: the recipe is rendered a little
// longer and the overhang is cross-faded (equal power, for noise) into the start.
Sound seamless(double seconds, const std::function<double(double)>& fn, double xfade = 0.08) {
    // The fade should be no longer than the loop, or it would end before the start has fully taken
    // over.
    size_t len = size_t(seconds * kRate), xf = size_t(xfade * kRate);
    std::vector<double> raw(len + xf);
    // Called once per sample with rising time. Recipes carry running phases and filter state from
    // one call to the next, so skipping, repeating or reordering calls would change the sound.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = fn(double(i) / kRate);
    Sound s = mono(seconds);
    for (size_t i = 0; i < len; ++i) {
        double v = raw[i];
        if (i < xf) {
            double t = double(i) / xf;
            // At i = 0 the output is purely raw[len], the sample that follows the loop's last one,
            // so the wrap is continuous. Halfway both weights are 0.707, whose squares add up to
            // 1. Regular swells and hums still need whole cycles within the loop to line up here.
            v = raw[i] * std::sqrt(t) + raw[len + i] * std::sqrt(1 - t);
        }
        s.samples[i] = float(v);
    }
    return s;
}

// For sounds played once: no overhang and no cross-fade. The same rule of one call per sample in
// time order holds.
Sound render(double seconds, const std::function<double(double)>& fn) {
    Sound s = mono(seconds);
    for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = float(fn(double(i) / kRate));
    return s;
}

// Takes its own copy and hands it back levelled, so a recipe can be a single expression. Loops
// from seamless are passed with an edge of 0, one-shots with a longer one.
Sound finish(Sound s, double peak, double edgeMs = 4) {
    normalize(s, peak, edgeMs);
    return s;
}

Sound click(double f0, double f1, double len, double peak) {
    Rng r(7);
    double ph = 0;
    return finish(render(len, [&](double t) {
                      // The pitch drops from f0 towards f1, with about 37% of the gap left after
                      // 17 ms: from 1500 to 500 it is then near 868.
                      double f = f1 + (f0 - f1) * std::exp(-t * 60);
                      // The phase is summed in cycles, sample by sample. Multiplying a changing
                      // frequency by the time would give a different pitch and jumps in the wave.
                      ph += f / kRate;
                      return sine(ph) * envAD(t, 0.002, len, 4) + r.bi() * 0.3 * envAD(t, 0.0005, 0.006);
                  }),
                  peak, 1);
}

Sound bubble(double f0, double f1, double len, int seed) {
    Rng r(seed);
    double ph = 0;
    return finish(render(len + 0.05, [&](double t) {
                      // Capped at 1 because the render runs 0.05 s past len; the pitch then rests
                      // at f1 instead of climbing on.
                      double u = std::min(1.0, t / len);
                      // Rises by ratio, slowly at first: from 350 to 1400, the halfway point gives
                      // 350 * 4^0.25, about 495. Both frequencies must be above zero.
                      double f = f0 * std::pow(f1 / f0, u * u);
                      ph += f / kRate;
                      return sine(ph) * envAD(t, 0.004, len, 2) + 0.05 * r.bi() * envAD(t, 0.001, 0.01);
                  }),
                  0.6);
}

// Bell-like partials with decays; used by stars, chimes and the jingle.
double bell(double t, double f, double decay) {
    // Silence before zero is what lets callers delay a note by writing bell(t - delay, ...) and
    // simply add notes up.
    if (t < 0) return 0;
    // A 4 ms ramp, so a strike does not begin with a jump.
    double a = std::min(1.0, t / 0.004);
    // Computed from the time alone, with no running state, so any number of notes can share it.
    // The upper partials are not whole multiples and die sooner, as in struck metal: with decay 5
    // the three fall to 37% after 0.2, 0.09 and 0.05 s.
    return a * (std::sin(kTau * f * t) * std::exp(-t * decay) + 0.4 * std::sin(kTau * f * 2.76 * t) * std::exp(-t * decay * 2.2) +
                0.2 * std::sin(kTau * f * 5.4 * t) * std::exp(-t * decay * 4));
}

Sound noiseBand(double seconds, double lo, double hi, double level, int seed, bool loop,
                const std::function<double(double)>& amp) {
    // The noise source and both filters are held by reference in fn. That works because either
    // renderer finishes before this function returns.
    Rng r(seed);
    SVF a, b;
    auto fn = [&](double t) {
        double x = r.bi();
        // The two filters run in series, first at hi and then at lo, and the second one's h output
        // is kept. Loudness is applied after them, so amp shapes the volume and not the tone.
        double y = a.process(x, hi);
        double h;
        b.process(y, lo, &h);
        return h * level * amp(t);
    };
    return loop ? seamless(seconds, fn) : render(seconds, fn);
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880. Fractions are allowed and fall
// between the keys.
double midi(double n) { return 440.0 * std::pow(2.0, (n - 69) / 12); }

// Voices and claps are added into one buffer and levelled together at the end, so the factors
// inside set only their balance.
Sound cheering(int seed) {
    Rng r(seed);
    const double len = 3.2;
    Sound s = mono(len);
    // a handful of children's voices shouting "yay": glides through vowel formants
    for (int v = 0; v < 9; ++v) {
        // Each voice draws its start, length, pitch and vibrato from the one generator that the
        // claps use later. An extra draw here alters the voices after it and the clapping too.
        double start = r.next() * 0.5, dur = 0.9 + r.next() * 1.0, f0 = 330 + r.next() * 220, vib = 5 + r.next() * 3;
        double ph = 0;
        SVF f1, f2;
        for (size_t i = size_t(start * kRate); i < s.frames(); ++i) {
            // Time is counted from the voice's own start, so its envelope and glides begin at
            // zero.
            double t = double(i) / kRate - start;
            if (t > dur) break;
            // The pitch arches up by 12% in the middle of the shout and back, with a 2% vibrato on
            // top.
            double f = f0 * (1 + 0.12 * std::sin(M_PI * t / dur)) * (1 + 0.02 * std::sin(kTau * vib * t));
            ph += f / kRate;
            double src = softSaw(ph);
            double bp1, bp2;
            // Two filters on the same source give the vowel: one glides from 800 to 1100, the
            // other from 1900 to 1400 over the shout.
            f1.process(src, 800 + 300 * t / dur, nullptr, &bp1);
            f2.process(src, 1900 - 500 * t / dur, nullptr, &bp2);
            s.samples[i] += float((bp1 + 0.6 * bp2) * envAD(t, 0.08, dur, 1.5) * 0.2);
        }
    }
    // clapping: short noise bursts in a loose rhythm
    for (double t0 = 0.2; t0 < len - 0.4; t0 += 0.16 + r.next() * 0.12) {
        // A fresh filter per clap, so none rings on from the one before.
        SVF bp;
        for (int k = 0; k < int(0.04 * kRate); ++k) {
            size_t i = size_t(t0 * kRate) + k;
            // The burst is written straight into the buffer, so it must stop at its end.
            if (i >= s.frames()) break;
            double band;
            bp.process(r.bi(), 1400, nullptr, &band);
            // With a time constant of 8 ms, a clap is below 1% when its 40 ms are over. The fade
            // is taken at the clap's start, so it sets one level for the whole burst.
            s.samples[i] += float(band * std::exp(-k / (0.008 * kRate)) * 0.6 * envFade(t0, len, 0.6));
        }
    }
    return finish(s, 0.7, 30);
}

Sound alien(int seed) {
    Rng r(seed);
    const double len = 1.1;
    double ph = 0, note = 0, f = 800;
    return finish(render(len, [&](double t) {
                      // Cuts time into notes of 70 ms: t = 0.15 is step 2, 10 ms in. The first
                      // note keeps the starting 800, and a new pitch is drawn when the step
                      // changes, not on each sample.
                      double step = std::floor(t / 0.07);
                      if (step != note) {
                          note = step;
                          f = 500 + r.next() * 1200;
                      }
                      double local = t - step * 0.07;
                      // A 30 Hz wobble swings the pitch by half either way, while each note also
                      // slides up by 28% over its 70 ms.
                      double ff = f * (1 + 0.5 * std::sin(kTau * 30 * t)) * (1 + local * 4);
                      ph += ff / kRate;
                      // The envelope restarts with every note but the phase runs on, so a change
                      // of pitch does not break the wave.
                      return sine(ph) * envAD(local, 0.005, 0.065, 1.5) * envFade(t, len, 0.05);
                  }),
                  0.5);
}

Sound poof(int seed, double pitch) {
    Rng r(seed);
    OnePole lp;
    double ph = 0;
    return finish(render(0.5, [&](double t) {
                      // The filter frequency sinks from 2700 to about 324 at the end, so the puff
                      // turns duller as it fades. A tone starting at pitch and dropping quickly
                      // adds the thump.
                      double n = lp.lp(r.bi(), 2500 * std::exp(-t * 6) + 200);
                      ph += pitch * std::exp(-t * 8) / kRate;
                      return n * envAD(t, 0.01, 0.45, 2) + 0.5 * sine(ph) * envAD(t, 0.005, 0.25, 2);
                  }),
                  0.6);
}

Sound engine(double baseHz, double len, double rough, int seed) {
    Rng r(seed);
    OnePole lp, nlp;
    double ph = 0;
    return finish(render(len, [&](double t) {
                      // Revs climb from 1 to 1.5 times the base in half a second, then waver
                      // around 1.5 by a tenth. An engine of 24 Hz thus settles near 36 knocks a
                      // second.
                      double rev = t < 0.5 ? 1.0 + t : 1.5 + 0.15 * std::sin(kTau * 0.8 * t);
                      ph += baseHz * rev / kRate;
                      double p = ph - std::floor(ph);
                      // Jumps to 0.8 at the start of a cycle and decays to about -0.2 before the
                      // next.
                      double pulse = std::exp(-p * 8) - 0.2;  // one combustion knock per cycle
                      // The filter takes the edge off that jump; the sine an octave above the
                      // knocks adds a steady hum. The grit has its own filter, because each one
                      // keeps state for its own signal.
                      double body = lp.lp(pulse, 600) + 0.3 * sine(ph * 2);
                      double grit = nlp.lp(r.bi(), 900) * rough;
                      return (body + grit) * envFade(t, len, 0.25);
                  }),
                  0.55, 20);
}

// Two tones sound together; the car horns below pass pairs about a major third apart, such as 523
// and 659. Each tone needs its own phase.
Sound horn(double f1, double f2, double len) {
    double p1 = 0, p2 = 0;
    OnePole lp;
    return finish(render(len, [&](double t) {
                      p1 += f1 / kRate;
                      p2 += f2 / kRate;
                      double v = softSquare(p1) + softSquare(p2);
                      return lp.lp(v, 2500) * envFade(t, len, 0.02);
                  }),
                  0.5);
}

}  // namespace

// Each recipe declares its phases, generators and filters inside its own body, so running it again
// starts from the same state. Seeds differ between variants such as the two cheers, and the names
// are the keys the sounds are registered under.
void registerEffectSounds() {
    const std::string O = "sounds/Orlin/";
    registerSound(O + "buttonclick.mp3", [] { return click(1500, 500, 0.09, 0.5); });
    registerSound("sounds/Click.mp3", [] { return click(1100, 700, 0.08, 0.45); });
    registerSound(O + "actionbutton.mp3", [] {
        double ph = 0;
        return finish(render(0.18, [&](double t) {
                          // The second tone is a fifth above the first. Since the phase is carried
                          // over, the switch at 70 ms does not break the wave.
                          ph += (t < 0.07 ? 620 : 930) / double(kRate);
                          // Until 70 ms the second envelope is handed a negative time, so envAD
                          // has to stay silent there.
                          return sine(ph) * (envAD(t, 0.003, 0.07, 2) + envAD(t - 0.07, 0.003, 0.11, 2));
                      }),
                      0.5);
    });
    registerSound(O + "select_02.mp3", [] {
        // A fifth upwards, the second note 90 ms after the first while that still rings.
        return finish(render(0.45, [&](double t) { return bell(t, midi(84), 9) + bell(t - 0.09, midi(91), 8); }), 0.5,
                      10);
    });
    registerSound(O + "bubble_01.mp3", [] { return bubble(350, 1400, 0.08, 1); });
    registerSound(O + "bubble_03.mp3", [] { return bubble(250, 1100, 0.07, 3); });
    registerSound(O + "bubble_04.mp3", [] { return bubble(420, 1700, 0.06, 4); });
    registerSound(O + "star_01.mp3", [] {
        return finish(render(1.1, [&](double t) {
                          double v = 0;
                          const int notes[] = {76, 79, 83, 88, 91, 95};
                          // Notes start 70 ms apart, the last at 0.35 s, and ring into one another
                          // for a chord that builds up.
                          for (int k = 0; k < 6; ++k) v += bell(t - k * 0.07, midi(notes[k]), 6) * 0.6;
                          return v;
                      }),
                      0.5, 20);
    });
    registerSound(O + "star_reward_01.mp3", [] {
        return finish(render(1.2, [&](double t) {
                          return bell(t, midi(88), 4) + 0.8 * bell(t - 0.12, midi(95), 3.5) +
                                 0.5 * bell(t - 0.12, midi(100), 5);
                      }),
                      0.5, 30);
    });
    registerSound(O + "spray_03.mp3", [] {
        // Four swells a second make exactly six in 1.5 s, so the loop closes at the same loudness.
        return finish(noiseBand(1.5, 2500, 7000, 1, 8, true, [](double t) { return 1 + 0.1 * std::sin(kTau * 4 * t); }),
                      0.3, 0);
    });
    registerSound(O + "action1.mp3", [] {  // foam squish
        Rng r(11);
        SVF f;
        double ph = 0;
        return finish(render(0.5, [&](double t) {
                          double band;
                          // Opens from 500 to 2000 and back by 0.45 s. Without the cap the sine
                          // would turn negative afterwards and push the frequency below zero near
                          // 0.5 s.
                          double cut = 500 + 1500 * std::sin(M_PI * std::min(1.0, t / 0.45));
                          f.process(r.bi(), cut, nullptr, &band);
                          ph += (180 + 120 * std::sin(kTau * 9 * t)) / kRate;
                          return (band * 1.5 + 0.25 * sine(ph)) * envAD(t, 0.05, 0.5, 1.5);
                      }),
                      0.45, 10);
    });
    registerSound(O + "action2.mp3", [] {  // shower: wide hiss with droplets
        Rng r(12);
        SVF a, b;
        return finish(seamless(2.0,
                               [&](double) {
                                   double y = a.process(r.bi(), 6000), h;
                                   b.process(y, 900, &h);
                                   // A rare chance per sample, so drops come at about 0.002 *
                                   // kRate a second. They are added after the filters and stay
                                   // sharp single-sample ticks.
                                   double drop = r.next() < 0.002 ? r.bi() * 3 : 0;
                                   return h + drop * 0.2;
                               }),
                      0.3, 0);
    });
    registerSound(O + "action3.mp3", [] {  // tire brush scrub: two strokes
        return finish(noiseBand(0.6, 1500, 5000, 1, 13, false,
                                [](double t) { return std::pow(std::sin(M_PI * std::fmod(t, 0.3) / 0.3), 2); }),
                      0.4, 10);
    });
    registerSound(O + "action3_hart.mp3", [] {  // mud coming off: splosh
        Rng r(14);
        OnePole lp;
        double ph = 0;
        return finish(render(0.4, [&](double t) {
                          // The tone falls from 380 towards 80 Hz, passing 202 after 0.1 s; the
                          // added 80 keeps it audible as a low thud.
                          ph += (300 * std::exp(-t * 9) + 80) / kRate;
                          return lp.lp(r.bi(), 1200) * envAD(t, 0.005, 0.3, 2) + 0.5 * sine(ph) * envAD(t, 0.003, 0.25);
                      }),
                      0.5);
    });
    registerSound(O + "action4.mp3", [] {  // roller brush: whooshing at 4 strokes a second
        Rng r(15);
        SVF f;
        return finish(seamless(2.0, [&](double t) {
                          double band;
                          // Filter frequency and loudness follow the same wave, so each stroke is
                          // brightest when loudest. The strokes and the 70 Hz hum both fit the 2 s
                          // loop in whole cycles.
                          f.process(r.bi(), 1800 + 800 * std::sin(kTau * 4 * t), nullptr, &band);
                          return band * (0.6 + 0.4 * std::sin(kTau * 4 * t)) + 0.1 * sine(70 * t);
                      }),
                      0.35, 0);
    });
    registerSound(O + "action5.mp3", [] {  // magnifier: curious "ooh?"
        double ph = 0;
        return finish(render(0.7, [&](double t) {
                          // Holds 520, then climbs by 900 a second to 880 at the end. Both halves
                          // meet at 520, so the questioning rise starts without a step.
                          double f = t < 0.3 ? 520 : 520 + (t - 0.3) * 900;
                          ph += f * (1 + 0.02 * std::sin(kTau * 7 * t)) / kRate;
                          return (sine(ph) + 0.3 * sine(ph * 2)) * envFade(t, 0.7, 0.06);
                      }),
                      0.4);
    });
    registerSound(O + "action6.mp3", [] {  // water jet: pressure hiss
        return finish(noiseBand(2.0, 1200, 9000, 1, 16, true, [](double t) { return 1 + 0.15 * std::sin(kTau * 6 * t); }),
                      0.35, 0);
    });
    registerSound(O + "action7.mp3", [] {  // drips
        double v = 0;
        return finish(render(0.7, [&](double t) {
                          v = 0;
                          const double at[] = {0.0, 0.22, 0.41};
                          const double f[] = {900, 1200, 1000};
                          for (int k = 0; k < 3; ++k) {
                              double u = t - at[k];
                              // The growing factor bends each drip upwards: the heard pitch is f *
                              // (1 + 16u), from 900 to about 2600 for the first one. Cutting it at
                              // 0.12 s goes unheard, as less than 1% of it is left.
                              if (u >= 0 && u < 0.12) v += std::sin(kTau * f[k] * u * (1 + u * 8)) * std::exp(-u * 40);
                          }
                          return v;
                      }),
                      0.5);
    });
    registerSound(O + "action8.mp3", [] {  // magic wand sparkle
        Rng r(18);
        std::vector<std::pair<double, double>> grains;
        // Start times and pitches are drawn once before rendering. Drawn inside the callback they
        // would change with every sample and give noise instead of notes.
        for (int k = 0; k < 14; ++k) grains.push_back({k * 0.055 + r.next() * 0.02, midi(84 + r.next() * 20)});
        return finish(render(1.1, [&](double t) {
                          double v = 0;
                          for (auto& [at, f] : grains) v += bell(t - at, f, 14) * 0.5;
                          return v;
                      }),
                      0.45, 20);
    });
    registerSound(O + "powerdryer_01.mp3", [] {  // hair dryer: motor hum and airflow
        Rng r(19);
        OnePole lp;
        return finish(seamless(2.0, [&](double t) {
                          // Hum and overtone run at 115 and 230 Hz, which makes 230 and 460 whole
                          // cycles in the 2 s loop.
                          return lp.lp(r.bi(), 1600) * 1.2 + 0.25 * softSaw(115 * t) + 0.1 * sine(230 * t);
                      }),
                      0.3, 0);
    });
    registerSound(O + "action10.mp3", [] {  // glow: rising shimmer
        double p1 = 0, p2 = 0;
        return finish(render(0.9, [&](double t) {
                          // Triples the pitch evenly by ratio, from 400 to 1200.
                          double f = 400 * std::pow(3.0, t / 0.9);
                          p1 += f / kRate;
                          // The second tone is 0.7% sharp. The two beat against each other about 3
                          // times a second at first and 8 at the end, which makes the shimmer.
                          p2 += f * 1.007 / kRate;
                          return (sine(p1) + sine(p2) + 0.3 * bell(t - 0.6, midi(96), 8)) * envFade(t, 0.9, 0.08);
                      }),
                      0.4);
    });
    registerSound(O + "action11.mp3", [] {  // dragon wings: a whoomp twice a second
        Rng r(21);
        OnePole lp;
        return finish(seamless(4.0, [&](double t) {
                          double p = std::fmod(t, 0.5) / 0.5;
                          // The cube narrows each beat to a short gust with quiet between. Eight
                          // beats fill the 4 s loop exactly.
                          double gust = std::pow(std::sin(M_PI * p), 3);
                          return lp.lp(r.bi(), 300 + 700 * gust) * (0.2 + gust);
                      }),
                      0.5, 0);
    });
    registerSound(O + "action12.mp3", [] {  // balloon pop
        Rng r(22);
        OnePole lp;
        double ph = 0;
        return finish(render(0.35, [&](double t) {
                          ph += (150 * std::exp(-t * 20) + 60) / kRate;
                          // The sharp crack falls to 37% within 22 ms, while the low thump and a
                          // softer tail last longer and give the pop its body.
                          return r.bi() * std::exp(-t * 45) + 0.6 * sine(ph) * std::exp(-t * 18) +
                                 0.2 * lp.lp(r.bi(), 800) * std::exp(-t * 10);
                      }),
                      0.6, 1);
    });
    registerSound(O + "action13.mp3", [] {  // water rushing in, with bubbles
        Rng r(23);
        OnePole lp;
        std::vector<std::pair<double, double>> pops;
        // Bubbles are fixed before rendering, as each must keep its pitch for its 60 ms. For draws
        // up to 1 the last one starts by 2.3 s and is over before the water stops.
        for (int k = 0; k < 26; ++k) pops.push_back({0.3 + r.next() * 2.0, 300 + r.next() * 700});
        return finish(render(2.6, [&](double t) {
                          // Rises over the first 0.6 s, holds, and falls to zero over the last 0.8
                          // s.
                          double swell = std::min(1.0, t / 0.6) * std::min(1.0, (2.6 - t) / 0.8);
                          double v = lp.lp(r.bi(), 400 + 1600 * std::min(1.0, t / 0.8)) * swell * 1.5;
                          for (auto& [at, f] : pops) {
                              double u = t - at;
                              // Each bubble chirps upwards and fades in a straight line, reaching
                              // zero just where the test cuts it off.
                              if (u >= 0 && u < 0.06) v += 0.25 * std::sin(kTau * f * u * (1 + u * 20)) * (1 - u / 0.06);
                          }
                          return v;
                      }),
                      0.5, 10);
    });
    registerSound(O + "action14.mp3", [] {  // oil: glug glug
        Rng r(24);
        OnePole lp;
        return finish(seamless(2.0, [&](double t) {
                          double p = std::fmod(t, 0.25) / 0.25;
                          // Since f grows while it is multiplied by the time, the heard pitch
                          // climbs from 110 to about 390 within a glug, further than f itself.
                          double f = 110 + 140 * p;
                          // The squared sine is zero at both ends of a glug, which hides the
                          // restart of the tone every quarter second.
                          return 0.6 * std::sin(kTau * f * p * 0.25) * std::pow(std::sin(M_PI * p), 2) +
                                 0.3 * lp.lp(r.bi(), 500);
                      }),
                      0.45, 0);
    });
    registerSound(O + "KidsCheering_01.mp3", [] { return cheering(31); });
    registerSound(O + "KidsCheering_02.mp3", [] { return cheering(32); });
    registerSound(O + "alienbug1.mp3", [] { return alien(41); });
    registerSound(O + "alienbug2.mp3", [] { return alien(42); });
    registerSound(O + "dirtdevil_poof_01.mp3", [] { return poof(51, 600); });
    registerSound(O + "dirtdevil_poof_02.mp3", [] { return poof(52, 420); });
    registerSound(O + "dragon2.mp3", [] {  // fire: roar with crackles
        Rng r(61);
        OnePole lp, lp2;
        return finish(seamless(2.0, [&](double t) {
                          double roar = lp.lp(r.bi(), 700 + 200 * std::sin(kTau * 3 * t));
                          // Crackles are rare single spikes with a filter of their own, apart from
                          // the roar, whose tone swells three times a second, six times per loop.
                          double crackle = r.next() < 0.003 ? r.bi() * 2 : 0;
                          return roar * 1.6 + lp2.lp(crackle, 3000);
                      }),
                      0.5, 0);
    });
    // Base frequency and roughness set the characters: the first engine is the slowest and
    // grittiest, the second the fastest and smoothest.
    registerSound(O + "cars/engine_1.mp3", [] { return engine(24, 3.0, 0.5, 71); });
    registerSound(O + "cars/engine_2.mp3", [] { return engine(36, 3.0, 0.25, 72); });
    registerSound(O + "cars/engine_3.mp3", [] { return engine(30, 3.0, 0.4, 73); });
    // the car honks twice, 300 ms apart on one channel: each honk must be over before the next
    registerSound(O + "cars/horn_1.mp3", [] { return horn(523, 659, 0.24); });
    registerSound(O + "cars/horn_2.mp3", [] { return horn(349, 440, 0.25); });
    registerSound(O + "cars/horn_3.mp3", [] { return horn(440, 554, 0.22); });
    registerSound(O + "transition_02.mp3", [] {  // curtain swish, as long as the curtain moves
        Rng r(81);
        SVF f;
        return finish(render(1.65, [&](double t) {
                          double u = t / 1.6;
                          double band;
                          f.process(r.bi(), 500 + 2500 * std::sin(M_PI * std::min(1.0, u)), nullptr, &band);
                          // The cap matters for the last 0.05 s: past u = 1 the sine would be
                          // negative, and raising a negative number to 1.5 gives NaN. With it, the
                          // swish ends in silence.
                          return band * std::pow(std::sin(M_PI * std::min(1.0, u)), 1.5);
                      }),
                      0.35, 20);
    });
    registerSound("sounds/slide.wav", [] {
        Rng r(82);
        SVF f;
        return finish(render(0.4, [&](double t) {
                          double band;
                          // Sweeps from 800 to 4800 while the half-sine loudness starts and ends
                          // at zero.
                          f.process(r.bi(), 800 + 4000 * t / 0.4, nullptr, &band);
                          return band * std::sin(M_PI * t / 0.4);
                      }),
                      0.35);
    });
    registerSound("werbung/Sounds_NewGameAvailable.wav", [] {
        return finish(render(1.3, [&](double t) {
                          // A major chord broken upwards in steps of 0.15 s; the top note decays
                          // slowest and is left ringing.
                          return bell(t, midi(72), 5) + bell(t - 0.15, midi(76), 5) + bell(t - 0.3, midi(79), 4) +
                                 0.8 * bell(t - 0.45, midi(84), 3);
                      }),
                      0.45, 20);
    });
    registerSound("werbung/squeeze-toy-1.wav", [] {
        double ph = 0;
        return finish(render(0.5, [&](double t) {
                          // Up from 900 to 1400 in 0.2 s, then down to 860: the squeeze and the
                          // release. The branches meet at 1400, so changing one slope means
                          // changing the other's start.
                          double f = t < 0.2 ? 900 + t * 2500 : 1400 - (t - 0.2) * 1800;
                          ph += f * (1 + 0.03 * std::sin(kTau * 25 * t)) / kRate;
                          return (sine(ph) + 0.5 * softSquare(ph) * 0.3) * envFade(t, 0.5, 0.03);
                      }),
                      0.45);
    });
    registerSound("sounds/Audiologo.mp3", [] {  // logo jingle, about 3 s
        return finish(render(3.1, [&](double t) {
                          // Melody and start times are read by the same index, so the two lists
                          // must stay equally long.
                          const int mel[] = {72, 76, 79, 84, 83, 84};
                          const double at[] = {0, 0.18, 0.36, 0.54, 0.9, 1.08};
                          double v = 0;
                          for (int k = 0; k < 6; ++k) v += bell(t - at[k], midi(mel[k]), 4.5) * 0.7;
                          // The chord enters at 1.08 s together with the last melody note, and its
                          // slow decay carries the rest of the jingle.
                          for (int n : {60, 64, 67, 72}) v += 0.35 * bell(t - 1.08, midi(n), 1.6);
                          for (int k = 0; k < 8; ++k) v += 0.12 * bell(t - 1.2 - k * 0.09, midi(96 + (k % 3) * 3), 10);
                          // The chord is still sounding at 2.6 s, so the last half second is drawn
                          // down to zero to avoid an abrupt end.
                          return v * envFade(t, 3.1, 0.01) * std::min(1.0, (3.1 - t) / 0.5);
                      }),
                      0.55, 10);
    });
}

}  // namespace assetgen

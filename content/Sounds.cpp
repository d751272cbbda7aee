#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"

namespace Content {

namespace {

constexpr int kRate = Engine::AudioClip::kDefaultSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// One sine cycle, read with linear interpolation: the clips need millions of sines at start.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i) {
            _values[static_cast<std::size_t>(i)] =
                static_cast<float>(Engine::Mathf::Sin(kTwoPi * static_cast<double>(i) / kSize));
        }
    }
    // `cycles` is the phase in whole turns.
    float At(double cycles) const {
        const double turn = cycles - static_cast<double>(static_cast<std::int64_t>(cycles));
        const double position = (turn < 0 ? turn + 1 : turn) * kSize;
        const int index = std::min(static_cast<int>(position), kSize - 1);
        const float fraction = static_cast<float>(position - index);
        const float a = _values[static_cast<std::size_t>(index)];
        return a + (_values[static_cast<std::size_t>(index) + 1] - a) * fraction;
    }

private:
    static constexpr int kSize = 4096;
    std::array<float, kSize + 1> _values{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// sin(2 pi hz t) at t = 0, 1/rate, 2/rate, ... by the two-term recurrence: one multiply per sample.
class Oscillator {
public:
    Oscillator(double hz, int rate) {
        const double w = kTwoPi * hz / rate;
        _k = 2 * Engine::Mathf::Cos(w);
        _y1 = -Engine::Mathf::Sin(w);
        _y2 = -Engine::Mathf::Sin(2 * w);
    }
    float Next() {
        const double y = _k * _y1 - _y2;
        _y2 = _y1;
        _y1 = y;
        return static_cast<float>(y);
    }

private:
    double _k, _y1, _y2;
};

// The game's own noise source, so no sound draws from the shared random generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    // Uniform in [-1, 1).
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

// A band-pass biquad (constant peak gain), for coloured noise.
class BandPass {
public:
    BandPass(float centre, float q) {
        const double w = kTwoPi * centre / kRate;
        const double alpha = Engine::Mathf::Sin(w) / (2.0 * q);
        const double a0 = 1 + alpha;
        _b0 = alpha / a0;
        _b2 = -alpha / a0;
        _a1 = -2 * Engine::Mathf::Cos(w) / a0;
        _a2 = (1 - alpha) / a0;
    }
    float Next(float x) {
        const double y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return static_cast<float>(y);
    }

private:
    double _b0, _b2, _a1, _a2;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

int Samples(float seconds, int rate = kRate) {
    return static_cast<int>(seconds * static_cast<float>(rate));
}

// Samples being written: a one-shot, or a loop whose overhang wraps round to its start.
struct Track {
    std::vector<float> samples;
    int rate = kRate;
    bool wrap = false;

    Track(float seconds, int sampleRate, bool loop)
        : samples(static_cast<std::size_t>(Samples(seconds, sampleRate))), rate(sampleRate), wrap(loop) {}
    void Mix(std::size_t index, float value) {
        if (index < samples.size()) {
            samples[index] += value;
        } else if (wrap) {
            samples[index % samples.size()] += value;
        }
    }
};

float NoteHz(int semitonesFromA4) {
    return 440.0f * Engine::Mathf::Exp2(static_cast<float>(semitonesFromA4) / 12.0f);
}

struct Partial {
    float ratio;      ///< Of the fundamental.
    float amplitude;  ///< Of the note's.
};

// A struck tone: a quick linear attack, then each partial dying away exponentially (the higher the faster),
// faded to exact silence over the last few milliseconds.
void AddStruck(Track& out, float start, float hz, float amplitude, float decay,
               std::initializer_list<Partial> partials) {
    const int attackSamples = Samples(0.004f, out.rate);
    const int fadeSamples = Samples(0.01f, out.rate);
    const std::size_t first = static_cast<std::size_t>(Samples(start, out.rate));
    for (const Partial& partial : partials) {
        // Each partial until it has died away by e^-6, the higher ones sooner.
        const float partialDecay = decay / (0.6f + 0.4f * partial.ratio);
        const int count = Samples(partialDecay * 6.0f, out.rate);
        const float step = Engine::Mathf::Exp(-1.0f / (partialDecay * static_cast<float>(out.rate)));
        float envelope = 1;
        Oscillator tone(static_cast<double>(hz) * partial.ratio, out.rate);
        for (int i = 0; i < count; ++i) {
            float shape = envelope;
            if (i < attackSamples) {
                shape *= static_cast<float>(i) / static_cast<float>(attackSamples);
            }
            if (i > count - fadeSamples) {
                shape *= static_cast<float>(count - i) / static_cast<float>(fadeSamples);
            }
            out.Mix(first + static_cast<std::size_t>(i), amplitude * partial.amplitude * shape * tone.Next());
            envelope *= step;
        }
    }
}

// A held tone with raised-cosine attack and release: the music's pads and bass.
void AddHeld(Track& out, float start, float hold, float hz, float amplitude, float attack, float release,
             std::initializer_list<Partial> partials) {
    const SineTable& sine = Sine();
    const int attackSamples = Samples(attack, out.rate);
    const int holdSamples = Samples(hold, out.rate);
    const int count = holdSamples + Samples(release, out.rate);
    const std::size_t first = static_cast<std::size_t>(Samples(start, out.rate));
    std::vector<float> shape(static_cast<std::size_t>(count), amplitude);
    for (int i = 0; i < attackSamples; ++i) {
        shape[static_cast<std::size_t>(i)] *= 0.5f - 0.5f * sine.At(0.25 + 0.5 * i / attackSamples);
    }
    for (int i = holdSamples; i < count; ++i) {
        shape[static_cast<std::size_t>(i)] *=
            0.5f + 0.5f * sine.At(0.25 + 0.5 * (i - holdSamples) / (count - holdSamples));
    }
    for (const Partial& partial : partials) {
        Oscillator tone(static_cast<double>(hz) * partial.ratio, out.rate);
        for (int i = 0; i < count; ++i) {
            out.Mix(first + static_cast<std::size_t>(i),
                    partial.amplitude * shape[static_cast<std::size_t>(i)] * tone.Next());
        }
    }
}

// Scales the clip so its largest magnitude is `peak`.
void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (const float s : samples) {
        largest = std::max(largest, s < 0 ? -s : s);
    }
    if (largest > 0) {
        const float gain = peak / largest;
        for (float& s : samples) {
            s *= gain;
        }
    }
}

// Removes the mean, so a loop carries no offset (a one-shot's envelope already ends at zero).
void RemoveOffset(std::vector<float>& samples) {
    if (samples.empty()) {
        return;
    }
    double sum = 0;
    for (const float s : samples) {
        sum += s;
    }
    const float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) {
        s -= mean;
    }
}

Engine::AudioClip Clip(std::vector<float> samples, int rate = kRate) {
    Engine::AudioClip clip;
    clip.samples = std::move(samples);
    clip.sampleRate = rate;
    return clip;
}

Engine::AudioClip Clip(Track track) {
    return Clip(std::move(track.samples), track.rate);
}

}  // namespace

void Sounds::Register() {
    Engine::AudioSystem& audio = Engine::AudioSystem::Current();
    audio.AddClip(kGrind, Grind());
    audio.AddClip(kClick, Click());
    audio.AddClip(kCoin, Coin());
    audio.AddClip(kChime, Chime());
    audio.AddClip(kSoftChime, SoftChime());
    audio.AddClip(kCrack, Crack());
    audio.AddClip(kMusic, Music());
}

Engine::AudioClip Sounds::Grind() {
    // 1.2 s of band-passed noise (a hiss at two pitches) over a low hum, trembling 25 times a second and
    // swelling slowly; every periodic part makes whole cycles in the loop, and the noise is cross-faded
    // over its seam.
    const float seconds = 1.2f;
    const int length = Samples(seconds);
    const int fade = Samples(0.15f);
    Noise noise(0x5eed1234u);
    BandPass low(1700, 2.5f);
    BandPass high(4300, 3.0f);
    std::vector<float> hiss(static_cast<std::size_t>(length + fade));
    for (float& s : hiss) {
        const float n = noise.Next();
        s = low.Next(n) + 0.45f * high.Next(n);
    }
    std::vector<float> out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        float h = hiss[static_cast<std::size_t>(i)];
        if (i < fade) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            h = h * w + hiss[static_cast<std::size_t>(length + i)] * (1 - w);
        }
        const double t = static_cast<double>(i) / kRate;
        const SineTable& sine = Sine();
        const float tremble = 0.7f + 0.3f * sine.At(25.0 * t);
        const float swell = 0.85f + 0.15f * sine.At(2.5 * t);
        const float hum =
            0.18f * sine.At(100.0 * t) + 0.08f * sine.At(200.0 * t) + 0.04f * sine.At(300.0 * t);
        out[static_cast<std::size_t>(i)] = swell * (tremble * h + hum);
    }
    RemoveOffset(out);
    Normalize(out, 0.3f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Click() {
    // A soft tick: two high partials dying within a few milliseconds.
    Track out(0.05f, kRate, false);
    AddStruck(out, 0, 1800, 1.0f, 0.006f, {{1, 1}, {1.9f, 0.4f}});
    Normalize(out.samples, 0.3f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Coin() {
    // The two-note coin: B5, then E6 ringing out, with a touch of odd partials for the metal.
    Track out(0.75f, kRate, false);
    const std::initializer_list<Partial> metal = {{1, 1}, {3, 0.18f}, {5, 0.06f}};
    AddStruck(out, 0, NoteHz(14), 0.7f, 0.05f, metal);
    AddStruck(out, 0.075f, NoteHz(19), 1.0f, 0.09f, metal);
    Normalize(out.samples, 0.35f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Chime() {
    // A rising C major arpeggio of bells, with the bell's inharmonic partials.
    Track out(2.0f, kRate, false);
    const std::initializer_list<Partial> bell = {{1, 1}, {2, 0.3f}, {2.76f, 0.14f}, {5.4f, 0.04f}};
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        AddStruck(out, 0.11f * static_cast<float>(i), NoteHz(notes[i]), i == 3 ? 1.0f : 0.8f, 0.2f, bell);
    }
    Normalize(out.samples, 0.4f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::SoftChime() {
    // Two soft wooden notes, G4 then C5, short and quiet beside the chime.
    Track out(1.3f, kRate, false);
    const std::initializer_list<Partial> wood = {{1, 1}, {3.9f, 0.08f}};
    AddStruck(out, 0, NoteHz(-2), 0.8f, 0.12f, wood);
    AddStruck(out, 0.14f, NoteHz(3), 1.0f, 0.16f, wood);
    Normalize(out.samples, 0.25f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Crack() {
    // A short dry crack: a burst of bright noise dying within 60 ms over a low knock.
    Track out(0.2f, kRate, false);
    Noise noise(0xc4ac4u);
    BandPass bright(3200, 0.9f);
    const int count = Samples(0.12f);
    const int attack = Samples(0.002f);
    for (int i = 0; i < count; ++i) {
        float shape = Engine::Mathf::Exp(-static_cast<float>(i) / (0.018f * kRate));
        if (i < attack) {
            shape *= static_cast<float>(i) / static_cast<float>(attack);
        }
        // Faded to exact silence at the end.
        shape *= std::min(1.0f, static_cast<float>(count - i) / static_cast<float>(Samples(0.01f)));
        out.Mix(static_cast<std::size_t>(i), shape * bright.Next(noise.Next()));
    }
    AddStruck(out, 0, 140, 0.6f, 0.03f, {{1, 1}, {2.3f, 0.3f}});
    Normalize(out.samples, 0.35f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Music() {
    // Four slow chords (Cmaj7, Am7, Fmaj7, G6), 2.4 s each: soft pads, a bass note and a plucked line.
    // Everything is laid on a ring, so the last chord's release runs into the first bar: the loop is
    // seamless.
    // Soft tones well below 5 kHz: half the rate is plenty, and half the work at start.
    const float bar = 2.4f;
    Track out(4 * bar, kRate / 2, true);
    struct Chord {
        int bass;
        int notes[4];
    };
    const Chord chords[] = {
        {-33, {-21, -17, -14, -10}},  // C2; C3 E3 G3 B3
        {-36, {-24, -21, -17, -14}},  // A1; A2 C3 E3 G3
        {-40, {-28, -24, -21, -17}},  // F1; F2 A2 C3 E3
        {-38, {-26, -22, -19, -17}},  // G1; G2 B2 D3 E3
    };
    const std::initializer_list<Partial> pad = {{1, 1}, {2, 0.25f}, {3, 0.08f}};
    const std::initializer_list<Partial> bass = {{1, 1}, {2, 0.3f}};
    const std::initializer_list<Partial> pluck = {{1, 1}, {2, 0.2f}, {3, 0.05f}};
    const int pattern[] = {0, 2, 1, 3, 2, 1};
    for (int c = 0; c < 4; ++c) {
        const float start = bar * static_cast<float>(c);
        for (const int note : chords[c].notes) {
            AddHeld(out, start, bar - 0.3f, NoteHz(note), 0.05f, 0.5f, 1.0f, pad);
        }
        AddHeld(out, start, bar - 0.4f, NoteHz(chords[c].bass + 12), 0.09f, 0.08f, 0.6f, bass);
        for (int step = 0; step < 6; ++step) {
            const int note = chords[c].notes[pattern[step]] + 24;
            AddStruck(out, start + 0.4f * static_cast<float>(step), NoteHz(note), step == 0 ? 0.07f : 0.05f,
                      0.25f, pluck);
        }
    }
    RemoveOffset(out.samples);
    Normalize(out.samples, 0.3f);
    return Clip(std::move(out));
}

}  // namespace Content

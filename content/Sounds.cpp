#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"

namespace Content {

namespace {

constexpr int kRate = Engine::AudioClip::kDefaultSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// The mix: each clip's peak, set so that a level with music sounds at about -16 LUFS and the chime stands
// well above the music.
constexpr float kMusicPeak = 0.65f;
constexpr float kGrindPeak = 0.85f;
constexpr float kClickPeak = 0.55f;
constexpr float kCoinPeak = 0.85f;
constexpr float kChimePeak = 0.9f;
constexpr float kSmallPeak = 0.45f;   ///< The wheel, the turns, the ticks, the confetti.
constexpr float kSettingPeak = 0.7f;  ///< The clink and the glint of the jewelry step.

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

// Rounds the peaks off (tanh, `drive` times the clip's peak in): louder for the same peak, a little
// warmer.
void Saturate(std::vector<float>& samples, float drive) {
    Normalize(samples, 1.0f);
    // tanh(x) = 1 - 2 / (e^2x + 1)
    auto tanh = [](float x) { return 1.0f - 2.0f / (Engine::Mathf::Exp(2.0f * x) + 1.0f); };
    const float scale = 1.0f / tanh(drive);
    for (float& s : samples) {
        s = scale * tanh(drive * s);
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

Engine::AudioSource& Sounds::Attach(Engine::GameObject& object, const char* clip) {
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.clip = clip;
    source.playOnAwake = false;
    object.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    return source;
}

void Sounds::Register() {
    Engine::AudioSystem& audio = Engine::AudioSystem::Current();
    audio.AddClip(kGrind, Grind());
    audio.AddClip(kClick, Click());
    audio.AddClip(kCoin, Coin());
    audio.AddClip(kChime, Chime());
    audio.AddClip(kSoftChime, SoftChime());
    audio.AddClip(kCrack, Crack());
    audio.AddClip(kMusic, Music());
    audio.AddClip(kSnap, Snap());
    audio.AddClip(kTurn, Turn());
    audio.AddClip(kTick, Tick());
    audio.AddClip(kConfetti, Confetti());
    audio.AddClip(kClink, Clink());
    audio.AddClip(kGlint, Glint());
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
    Normalize(out, kGrindPeak);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Click() {
    // A soft tick: two high partials dying within a few milliseconds.
    Track out(0.05f, kRate, false);
    AddStruck(out, 0, 1800, 1.0f, 0.006f, {{1, 1}, {1.9f, 0.4f}});
    Normalize(out.samples, kClickPeak);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Coin() {
    // The two-note coin: B5, then E6 ringing out, with a touch of odd partials for the metal.
    Track out(0.75f, kRate, false);
    const std::initializer_list<Partial> metal = {{1, 1}, {3, 0.18f}, {5, 0.06f}};
    AddStruck(out, 0, NoteHz(14), 0.7f, 0.05f, metal);
    AddStruck(out, 0.075f, NoteHz(19), 1.0f, 0.09f, metal);
    Normalize(out.samples, kCoinPeak);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Chime() {
    // A rising C major arpeggio of bells an octave above the music, ringing on together over a low C, with
    // the bell's inharmonic partials: long notes, so that it stays loud while it rings.
    Track out(3.8f, kRate, false);
    const std::initializer_list<Partial> bell = {{1, 1}, {2, 0.35f}, {2.76f, 0.15f}, {5.4f, 0.05f}};
    const int notes[] = {15, 19, 22, 27};  // C6 E6 G6 C7
    const float loudness[] = {0.7f, 0.75f, 0.8f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        AddStruck(out, 0.09f * static_cast<float>(i), NoteHz(notes[i]), loudness[i], 0.55f, bell);
    }
    AddStruck(out, 0.0f, NoteHz(3), 0.5f, 0.6f, bell);  // C5
    Saturate(out.samples, 1.2f);
    Normalize(out.samples, kChimePeak);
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

Engine::AudioClip Sounds::Snap() {
    // A wooden click: a short burst of band-passed noise over a low knock.
    Track out(0.09f, kRate, false);
    Noise noise(0x51a9u);
    BandPass body(2600, 2.0f);
    const int burst = Samples(0.03f);
    for (int i = 0; i < burst; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(burst);
        const float envelope = (1 - t) * (1 - t) * std::min(1.0f, static_cast<float>(i) / 40.0f);
        out.Mix(static_cast<std::size_t>(i), 0.8f * envelope * body.Next(noise.Next()));
    }
    AddStruck(out, 0, 190, 0.6f, 0.012f, {{1, 1}, {2.3f, 0.3f}});
    Normalize(out.samples, kSmallPeak);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Turn() {
    // A soft whoosh: noise through a band that sweeps up, swelling and fading over a quarter second.
    Track out(0.28f, kRate, false);
    Noise noise(0x7a11u);
    const int count = static_cast<int>(out.samples.size());
    const SineTable& sine = Sine();
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // A new filter every 5 ms would click; one band-pass, its input weighted instead.
        out.samples[static_cast<std::size_t>(i)] = noise.Next() * (0.5f - 0.5f * sine.At(0.25 + t));
    }
    BandPass low(700, 1.2f);
    BandPass high(1600, 1.2f);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        float& s = out.samples[static_cast<std::size_t>(i)];
        s = (1 - t) * low.Next(s) + t * high.Next(s);
    }
    // Ends at silence.
    const int fade = Samples(0.01f);
    for (int i = 0; i < fade; ++i) {
        out.samples[static_cast<std::size_t>(count - 1 - i)] *=
            static_cast<float>(i) / static_cast<float>(fade);
        out.samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    RemoveOffset(out.samples);
    Normalize(out.samples, kSmallPeak * 0.7f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Tick() {
    // A light glassy tick for counters: high, short, with one overtone.
    Track out(0.06f, kRate, false);
    AddStruck(out, 0, 2400, 1.0f, 0.008f, {{1, 1}, {2.4f, 0.3f}});
    Normalize(out.samples, kSmallPeak * 0.8f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Confetti() {
    // Two cannon pops, then paper rustling down in a scatter of tiny high clicks.
    Track out(0.9f, kRate, false);
    Noise noise(0xc0f3u);
    for (const float start : {0.0f, 0.05f}) {
        BandPass pop(900, 1.5f);
        const int count = Samples(0.05f);
        const std::size_t first = static_cast<std::size_t>(Samples(start));
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float envelope =
                (1 - t) * (1 - t) * (1 - t) * std::min(1.0f, static_cast<float>(i) / 30.0f);
            out.Mix(first + static_cast<std::size_t>(i), envelope * pop.Next(noise.Next()));
        }
    }
    for (int i = 0; i < 24; ++i) {
        const float at = 0.1f + 0.7f * 0.5f * (noise.Next() + 1) * 0.95f;
        const float hz = 3000 + 2500 * 0.5f * (noise.Next() + 1);
        AddStruck(out, at, hz, 0.15f + 0.1f * 0.5f * (noise.Next() + 1), 0.004f, {{1, 1}});
    }
    Normalize(out.samples, kSmallPeak);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Clink() {
    // Metal meeting stone: a bright inharmonic strike that rings briefly.
    Track out(0.8f, kRate, false);
    AddStruck(out, 0, 2100, 1.0f, 0.12f, {{1, 1}, {2.76f, 0.45f}, {5.4f, 0.2f}, {8.93f, 0.08f}});
    AddStruck(out, 0.004f, 3300, 0.4f, 0.06f, {{1, 1}, {2.1f, 0.2f}});
    Normalize(out.samples, kSettingPeak);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Glint() {
    // A sparkle: a quick run of five high bell notes up a pentatonic scale.
    Track out(1.2f, kRate, false);
    const int notes[] = {27, 29, 31, 34, 36};  // C7 D7 E7 G7 A7
    for (int i = 0; i < 5; ++i) {
        AddStruck(out, 0.05f * static_cast<float>(i), NoteHz(notes[i]), 0.6f + 0.1f * static_cast<float>(i),
                  0.12f, {{1, 1}, {2.76f, 0.12f}});
    }
    Normalize(out.samples, kSettingPeak * 0.8f);
    return Clip(std::move(out));
}

Engine::AudioClip Sounds::Music(std::uint32_t seed) {
    // Seven phrases of four slow chords, 2.4 s each, in an order and with plucked lines drawn from `seed`:
    // soft pads, a bass note, a plucked line and, in some phrases, a bell melody above. Everything is laid
    // on a ring, so the last chord's release runs into the first bar: the 67 s loop is seamless.
    // Soft tones well below 5 kHz: half the rate is plenty, and half the work at start.
    const float bar = 2.4f;
    constexpr int kPhrases = 7;
    Track out(kPhrases * 4 * bar, kRate / 2, true);
    struct Chord {
        int bass;
        int notes[4];
    };
    const Chord C{-33, {-21, -17, -14, -10}};   // C2; C3 E3 G3 B3
    const Chord Am{-36, {-24, -21, -17, -14}};  // A1; A2 C3 E3 G3
    const Chord F{-40, {-28, -24, -21, -17}};   // F1; F2 A2 C3 E3
    const Chord G{-38, {-26, -22, -19, -17}};   // G1; G2 B2 D3 E3
    const Chord Dm{-43, {-31, -28, -24, -21}};  // D1; D2 F2 A2 C3
    const Chord Em{-41, {-29, -26, -22, -19}};  // E1; E2 G2 B2 D3
    const Chord phrases[kPhrases][4] = {{C, Am, F, G},  {Am, F, C, G}, {F, G, Em, Am}, {C, Em, F, G},
                                        {Dm, G, C, Am}, {F, C, Dm, G}, {Am, Dm, G, C}};
    const std::initializer_list<Partial> pad = {{1, 1}, {2, 0.25f}, {3, 0.08f}};
    const std::initializer_list<Partial> bass = {{1, 1}, {2, 0.3f}};
    const std::initializer_list<Partial> pluck = {{1, 1}, {2, 0.12f}};
    const std::initializer_list<Partial> bell = {{1, 1}, {2, 0.2f}};
    Noise dice(seed * 2654435761u + 0x9e3779b9u);
    auto roll = [&dice](int count) {
        const float u = 0.5f * (dice.Next() + 1.0f);  // [0, 1)
        return std::min(count - 1, static_cast<int>(u * static_cast<float>(count)));
    };
    // The phrases' order: the first stays first, the rest shuffled.
    int order[kPhrases];
    for (int i = 0; i < kPhrases; ++i) {
        order[i] = i;
    }
    for (int i = kPhrases - 1; i > 1; --i) {
        std::swap(order[i], order[1 + roll(i)]);
    }
    for (int p = 0; p < kPhrases; ++p) {
        const bool melody = p % 2 == 1;
        // One plucked figure per phrase: six chord tones per bar, an octave or two up.
        int figure[6];
        for (int& note : figure) {
            note = roll(4);
        }
        for (int c = 0; c < 4; ++c) {
            const Chord& chord = phrases[order[p]][c];
            const float start = bar * static_cast<float>(4 * p + c);
            for (const int note : chord.notes) {
                AddHeld(out, start, bar - 0.3f, NoteHz(note), 0.05f, 0.5f, 1.0f, pad);
            }
            AddHeld(out, start, bar - 0.4f, NoteHz(chord.bass + 12), 0.09f, 0.08f, 0.6f, bass);
            for (int step = 0; step < 6; ++step) {
                const int note = chord.notes[figure[step]] + 24;
                AddStruck(out, start + 0.4f * static_cast<float>(step), NoteHz(note),
                          step == 0 ? 0.07f : 0.05f, 0.25f, pluck);
            }
            if (melody) {
                // Two bell notes a bar, from the chord, above the plucks.
                for (int n = 0; n < 2; ++n) {
                    AddStruck(out, start + 0.2f + 1.2f * static_cast<float>(n),
                              NoteHz(chord.notes[roll(4)] + 24), 0.04f, 0.6f, bell);
                }
            }
        }
    }
    RemoveOffset(out.samples);
    Normalize(out.samples, kMusicPeak);
    return Clip(std::move(out));
}

}  // namespace Content

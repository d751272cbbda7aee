#pragma once

#include <vector>

namespace Engine {

// A sound held in memory: mono samples in [-1, 1] at `sampleRate` frames per second.
struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::vector<float> samples;
    int sampleRate = kDefaultSampleRate;

    // Seconds; 0 for an empty clip.
    float Duration() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace Engine

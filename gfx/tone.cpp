/*
 * Plays tones on the audio device and computes the same tones as signed 16-bit samples. play_tone
 * hands the frequency and duration to the backend's play_on_device, then sleeps until the duration
 * has passed. tone_samples fills a buffer through tone_frame_count and tone_sample, which the
 * header also offers to the backends. Each sample is a half-scale sine whose gain rises linearly
 * from 0 over the first 4 ms and falls back to 0 over the last 4 ms.
 */
#include "gfx/tone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "gfx/tone_device.h"

namespace gfx {

namespace {

constexpr double k_amplitude = 0.5 * 32767.0;
constexpr int k_ramp_ms = 4;

}  // namespace

int64_t tone_frame_count(int duration_ms, int sample_rate) {
    return duration_ms <= 0 ? 0 : static_cast<int64_t>(sample_rate) * duration_ms / 1000;
}

int16_t tone_sample(int64_t index, int64_t total, int frequency, int sample_rate) {
    // At 44100 Hz the ramp is 44100 * 4 / 1000 = 176 samples. A tone shorter than two ramps gets
    // total/2 for each ramp, so the rise and the fall meet in the middle.
    const int64_t ramp = std::min<int64_t>(sample_rate * k_ramp_ms / 1000, total / 2);
    double gain = 1.0;
    if (ramp > 0) {
        // The gain is the smallest of 1 and the distances from either end, counted in ramps. Index
        // 88 of a long 44100 Hz tone gets 0.5.
        gain = std::min({1.0, static_cast<double>(index) / static_cast<double>(ramp),
                         static_cast<double>(total - 1 - index) / static_cast<double>(ramp)});
    }
    // The phase is reduced to one period in exact integers, so it neither drifts nor overflows.
    const int64_t phase_steps = index % sample_rate * frequency % sample_rate;
    // Index 44101 at 440 Hz and a 44100 Hz rate gives 1 * 440 % 44100 = 440 steps, the same phase
    // as index 1.
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(phase_steps) /
                         static_cast<double>(sample_rate);
    return static_cast<int16_t>(std::lround(k_amplitude * gain * std::sin(phase)));
}

void play_tone(int frequency, int duration_ms) {
    if (duration_ms <= 0) return;
    // The end is taken before the device plays, so the call lasts the full duration whether the
    // device played the tone or failed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(duration_ms);
    // A frequency of 0 or below is a rest: nothing is played, and the call only waits.
    if (frequency > 0) play_on_device(frequency, duration_ms);
    std::this_thread::sleep_until(end);
}

std::vector<int16_t> tone_samples(int frequency, int duration_ms, int sample_rate) {
    const int64_t total = tone_frame_count(duration_ms, sample_rate);
    std::vector<int16_t> samples(static_cast<std::size_t>(total));
    for (int64_t i = 0; i < total; ++i) {
        // A frequency of 0 or below gives silence of the same length.
        samples[static_cast<std::size_t>(i)] =
            frequency > 0 ? tone_sample(i, total, frequency, sample_rate) : 0;
    }
    return samples;
}

}  // namespace gfx

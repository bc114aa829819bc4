#pragma once

#include <cstdint>

namespace gfx {

// What a system's audio backend (gfx/alsa/, gfx/winmm/) supplies to play_tone, and the
// samples they share.

// Plays a tone of the frequency for the duration on the default audio device, if there is
// one, and returns when it has played or the device failed; play_tone keeps the time either
// way. Called from one thread at a time; the device is opened on first use and kept open.
void play_on_device(int frequency, int duration_ms);

// The number of samples of a tone of the duration at the sample rate.
int64_t tone_frame_count(int duration_ms, int sample_rate);

// Sample `index` of a tone of `total` samples: a sine that rises from 0 over the first few
// milliseconds and falls back to 0 over the last few.
int16_t tone_sample(int64_t index, int64_t total, int frequency, int sample_rate);

}  // namespace gfx

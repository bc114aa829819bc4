// Tones on Windows. Until the waveOut device is driven here, tones are silent; play_tone
// still takes each tone's time, so the exercises keep their timing.

#include "gfx/tone_device.h"

namespace gfx {

void play_on_device(int /*frequency*/, int /*duration_ms*/) {}

}  // namespace gfx

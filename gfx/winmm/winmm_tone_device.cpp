// Tones on Windows, through waveOut.
//
// waveOut rather than WASAPI: it is on every Windows (and in Wine), takes a tone's samples as
// one buffer and plays exactly that many, and needs no COM apartment, device enumeration or
// mix-format negotiation (the system mixer takes 48 kHz mono 16-bit as it is). Its latency of
// some tens of milliseconds does not matter here: play_tone takes each tone's time from the
// clock, not from the device.

#include <windows.h>

#include <mmsystem.h>

#include <mutex>
#include <vector>

#include "gfx/tone.h"
#include "gfx/tone_device.h"

namespace gfx {

namespace {

constexpr int k_sample_rate = 48000;
// How long one wait for the device's signal lasts before the buffer's flag is looked at again.
constexpr DWORD k_done_poll_ms = 50;

// The default playback device, opened on the first audible tone and kept open. A machine
// without one (Wine without a sound driver, a server) stays silent.
class Playback {
  public:
    Playback() : done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    void play(int frequency, int duration_ms) {
        const std::lock_guard lock(mutex_);
        if (!open()) return;
        std::vector<int16_t> samples = tone_samples(frequency, duration_ms, k_sample_rate);
        if (samples.empty()) return;
        WAVEHDR header{};
        header.lpData = reinterpret_cast<LPSTR>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(int16_t));
        if (waveOutPrepareHeader(device_, &header, sizeof(header)) != MMSYSERR_NOERROR) return;
        if (waveOutWrite(device_, &header, sizeof(header)) == MMSYSERR_NOERROR) {
            // The device signals the event when a buffer is done; the flag says it is ours.
            while ((header.dwFlags & WHDR_DONE) == 0) WaitForSingleObject(done_, k_done_poll_ms);
        }
        waveOutUnprepareHeader(device_, &header, sizeof(header));
    }

  private:
    bool open() {
        if (tried_) return device_ != nullptr;
        tried_ = true;
        if (!done_) return false;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = k_sample_rate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_), 0,
                        CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            device_ = nullptr;
        }
        return device_ != nullptr;
    }

    std::mutex mutex_;
    HANDLE done_;  // lives as long as the process: the device may still signal it
    HWAVEOUT device_ = nullptr;
    bool tried_ = false;
};

Playback& playback() {
    // Never destroyed: the process may end while another thread plays a tone.
    static Playback* const instance = new Playback;
    return *instance;
}

}  // namespace

void play_on_device(int frequency, int duration_ms) {
    playback().play(frequency, duration_ms);
}

}  // namespace gfx

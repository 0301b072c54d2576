// The sound-file check: any file may lie where a sound is kept. A file
// passed as playable must hold exactly what the check promises the audio
// output, with its samples inside the file.
#include <cstdlib>

#include "shell/wavecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const sk::WaveCheck check = sk::checkWave(data, size);
    if (!check.playable) {
        if (check.problem.empty()) {
            std::abort();
        }
        return 0;
    }
    const int32_t frameBytes = check.channels * check.bitsPerSample / 8;
    if ((check.channels != 1 && check.channels != 2) || (check.bitsPerSample != 8 && check.bitsPerSample != 16) ||
        check.sampleRate < sk::WAVE_LOWEST_RATE || check.sampleRate > sk::WAVE_HIGHEST_RATE || check.dataBytes == 0 ||
        check.dataOffset > size || check.dataBytes > size - check.dataOffset || frameBytes <= 0) {
        std::abort();
    }
    return 0;
}

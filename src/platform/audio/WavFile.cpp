/*
 * Serialises a clip's 16-bit samples as a 44-byte RIFF header followed by the raw PCM data. Both
 * helpers emit integers low byte first by shifting, so the output doesn't depend on the host's
 * byte order.
 */
#include "platform/audio/WavFile.hpp"

#include <cstdint>
#include <fstream>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {
void Put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void Put32(std::ofstream& f, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  f.write(b, 4);
}
}  // namespace

bool WriteWav(const std::string& path, const AudioClip& clip) {
  const auto& pcm = clip.samples();
  const std::uint64_t dataBytes = pcm.size() * 2ull;
  // The RIFF size field is 32 bits and holds 36 header bytes plus the data, so at most 4294967259
  // data bytes fit. Checking before the open leaves an existing file untouched.
  if (dataBytes > 0xFFFFFFFFull - 36) {
    log::Warn("'{}' is too long for a WAV file", clip.name());
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    log::Warn("cannot write '{}'", path);
    return false;
  }
  const auto channels = static_cast<std::uint16_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  f.write("RIFF", 4);
  Put32(f, static_cast<std::uint32_t>(36 + dataBytes));
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, channels);
  Put32(f, rate);
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  Put32(f, rate * channels * 2u);
  Put16(f, static_cast<std::uint16_t>(channels * 2u));
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, static_cast<std::uint32_t>(dataBytes));
  for (std::int16_t s : pcm) Put16(f, static_cast<std::uint16_t>(s));
  // Pushes buffered bytes out first, so that a late write error still reaches the check below.
  f.flush();
  if (!f) {
    log::Warn("writing '{}' failed", path);
    return false;
  }
  return true;
}

}  // namespace skyramp

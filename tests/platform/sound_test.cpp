// The real sound service, its output recorded to a file: playing a number stops that number's
// voice, fading it out over a few milliseconds, and starts it again from the beginning; the sound
// switch fades every voice out the same way; and different numbers mix. Each case runs the
// sound service in a child process that ends through platform_exit, which closes the recording.
// SOUND_TEST_CAPTURE names the file the sound output is recorded in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level/little_endian.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_sound.h"

namespace {

// A RIFF WAVE image in the mixing format, each sample given once and put on every channel.
std::vector<unsigned char> wave_image(const std::vector<int16_t>& samples) {
  const uint32_t data_bytes = uint32_t(samples.size() * SOUND_CHANNELS * 2);
  std::vector<unsigned char> out;
  auto put = [&](uint32_t value, int bytes) { append_le(out, value, bytes); };
  auto text = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
  };
  text("RIFF");
  put(36 + data_bytes, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(SOUND_CHANNELS, 2);
  put(SOUND_RATE, 4);
  put(SOUND_RATE * SOUND_CHANNELS * 2, 4);
  put(SOUND_CHANNELS * 2, 2);
  put(16, 2);
  text("data");
  put(data_bytes, 4);
  for (int16_t s : samples)
    for (int c = 0; c < SOUND_CHANNELS; ++c) put(uint16_t(s), 2);
  return out;
}

std::vector<int16_t> ramp(int length) {
  std::vector<int16_t> samples;
  for (int i = 1; i <= length; ++i) samples.push_back(int16_t(i));
  return samples;
}

std::vector<int16_t> sine(int length, double frequency, int amplitude) {
  std::vector<int16_t> samples;
  for (int i = 0; i < length; ++i)
    samples.push_back(int16_t(std::lround(amplitude * std::sin(6.283185307179586 * frequency * i / SOUND_RATE))));
  return samples;
}

std::vector<int16_t> square(int length, int period, int amplitude) {
  std::vector<int16_t> samples;
  for (int i = 0; i < length; ++i) samples.push_back(int16_t(i % period < period / 2 ? amplitude : -amplitude));
  return samples;
}

std::string capture_file() {
  const char* name = std::getenv("SOUND_TEST_CAPTURE");
  return name ? name : "";
}

long capture_size() {
  struct stat info;
  return stat(capture_file().c_str(), &info) == 0 ? long(info.st_size) : 0;
}

// Runs `play` with the sound service up in a child, lets the output run on for `frames` more
// frames, then ends the child through platform_exit. Returns the child's exit status.
int run_sound_child(const std::function<void()>& play, long frames) {
  const pid_t child = fork();
  if (child == 0) {
    if (!platform_init_sound()) _exit(3);
    play();
    // The recording grows as the mixer runs; the extra bytes cover what is still buffered.
    const long wanted = capture_size() + frames * SOUND_CHANNELS * 2 + 65536;
    for (int waited = 0; capture_size() < wanted; waited += 5) {
      if (waited > 60000) _exit(4);
      platform_wait_ms(5);
    }
    platform_exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// The first channel of the recording.
std::vector<int> recorded_samples() {
  std::ifstream file(capture_file(), std::ios::binary);
  std::vector<int> samples;
  int16_t frame[SOUND_CHANNELS];
  while (file.read(reinterpret_cast<char*>(frame), sizeof frame)) samples.push_back(frame[0]);
  return samples;
}

constexpr int RAMP_LENGTH = 20000;

// Whether the recording holds a sound sample after its first `offset` bytes.
bool heard_after(long offset) {
  std::ifstream file(capture_file(), std::ios::binary);
  file.seekg(offset);
  int16_t frame[SOUND_CHANNELS];
  while (file.read(reinterpret_cast<char*>(frame), sizeof frame))
    if (frame[0] != 0) return true;
  return false;
}

// The largest step between two neighbouring samples of the recording, from `from` to `to`.
int largest_step(const std::vector<int>& samples, std::size_t from, std::size_t to) {
  int largest = 0;
  for (std::size_t i = from + 1; i < to && i < samples.size(); ++i)
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  return largest;
}

// A stopped voice fades out within this many frames (a few milliseconds) instead of stopping dead.
constexpr int FADE_BOUND = SOUND_RATE / 100;

TEST(SdlSound, PlayingANumberAgainRestartsItFromTheStart) {
  ASSERT_FALSE(capture_file().empty()) << "SOUND_TEST_CAPTURE is not set";
  const std::vector<unsigned char> image = wave_image(ramp(RAMP_LENGTH));
  const int status = run_sound_child(
      [&] {
        sound_register_wav(1, image.data(), image.size());
        const long before = capture_size();
        sound_play(1);
        // Played again once the first voice is being heard: the recording slows the output to a
        // pace at which the ramp lasts seconds, so the second play comes in the middle of it.
        for (int waited = 0; !heard_after(before); waited += 5) {
          if (waited > 60000) _exit(5);
          platform_wait_ms(5);
        }
        sound_play(1);
      },
      RAMP_LENGTH);
  ASSERT_EQ(status, 0);

  // The ramp counts 1, 2, 3...: the first voice counts up until the second play, then fades out
  // over a few milliseconds while the second counts from 1 again, and the second alone reaches
  // the end, once.
  const std::vector<int> samples = recorded_samples();
  ASSERT_GT(samples.size(), std::size_t(RAMP_LENGTH));
  std::size_t first = 0;
  while (first < samples.size() && samples[first] != 1) ++first;
  std::size_t end = first;
  while (end < samples.size() && samples[end] != RAMP_LENGTH) ++end;
  ASSERT_LT(end, samples.size()) << "the sound is never heard to its end";
  ASSERT_GT(end, std::size_t(RAMP_LENGTH)) << "the second play did not start the sound again";
  const std::size_t second = end - (RAMP_LENGTH - 1);  // where the voice heard to the end began
  ASSERT_GT(second, first + FADE_BOUND) << "the second play came too early to judge the first voice's end";
  int complete_runs = 0;
  for (int s : samples) complete_runs += s == RAMP_LENGTH;
  EXPECT_EQ(complete_runs, 1) << "the sound must be heard to its end once, after the last play";
  // Before the second play only the first voice, counting up.
  for (std::size_t i = first; i < second; ++i) ASSERT_EQ(samples[i], int(i - first) + 1) << "sample " << i;
  // From a few milliseconds after it, only the second voice: the first has faded out.
  for (std::size_t i = second + FADE_BOUND; i <= end; ++i)
    ASSERT_EQ(samples[i], int(i - second) + 1) << "the first voice is still heard at sample " << i;
  // Meanwhile the first voice went down gradually, by far less than its height at any one step.
  const int height = int(second - first);
  EXPECT_LT(largest_step(samples, first, end), height / 20) << "the first voice was cut at " << height;
  EXPECT_EQ(samples.back(), 0) << "nothing plays after the sound has ended";
}

TEST(SdlSound, SwitchingTheSoundOffFadesEveryVoiceOut) {
  ASSERT_FALSE(capture_file().empty()) << "SOUND_TEST_CAPTURE is not set";
  // Two long low tones, loud enough that stopping either dead would jump by thousands.
  const std::vector<unsigned char> low = wave_image(sine(40000, 110, 12000));
  const std::vector<unsigned char> lower = wave_image(sine(40000, 70, 9000));
  const int status = run_sound_child(
      [&] {
        sound_register_wav(3, low.data(), low.size());
        sound_register_wav(4, lower.data(), lower.size());
        const long before = capture_size();
        sound_play(3);
        sound_play(4);
        for (int waited = 0; !heard_after(before + 8192); waited += 5) {
          if (waited > 60000) _exit(5);
          platform_wait_ms(5);
        }
        sound_stop_all();
      },
      40000);
  ASSERT_EQ(status, 0);

  const std::vector<int> samples = recorded_samples();
  std::size_t heard = 0, last = 0;
  while (heard < samples.size() && samples[heard] == 0) ++heard;
  for (std::size_t i = heard; i < samples.size(); ++i)
    if (samples[i] != 0) last = i;
  ASSERT_LT(heard, samples.size()) << "nothing was heard";
  EXPECT_LT(last - heard, std::size_t(30000)) << "the tones played on to their end instead of stopping";
  // The tones' own steps stay below 300 and the fade adds at most 200 to them; a stop dead
  // mid-waveform jumps by up to 21000.
  EXPECT_LT(largest_step(samples, heard, samples.size()), 800);
  // And they stop within a few milliseconds: the last stretch before silence is short and low.
  std::size_t fading = last;
  while (fading > heard && std::abs(samples[fading]) < 1000) --fading;
  EXPECT_LT(last - fading, std::size_t(FADE_BOUND)) << "the fade lasts longer than a few milliseconds";
}

TEST(SdlSound, DifferentNumbersMixAndEmptyNumbersStaySilent) {
  ASSERT_FALSE(capture_file().empty()) << "SOUND_TEST_CAPTURE is not set";
  const std::vector<unsigned char> low = wave_image(square(8000, 40, 3000));
  const std::vector<unsigned char> high = wave_image(square(8000, 16, 1000));
  const unsigned char unreadable[64] = {'R', 'I', 'F', 'F'};
  const int status = run_sound_child(
      [&] {
        sound_register_wav(2, low.data(), low.size());
        sound_register_wav(5, high.data(), high.size());
        sound_register_wav(6, unreadable, sizeof unreadable);
        sound_play(9);  // never registered
        sound_play(6);
        sound_play(2);
        sound_play(5);
      },
      8000);
  ASSERT_EQ(status, 0);

  std::set<int> values;
  for (int s : recorded_samples()) values.insert(s);
  // Together the tones give 3000 + 1000 and 3000 - 1000 with both signs; nothing else is heard.
  for (int sum : {4000, 2000, -2000, -4000}) EXPECT_TRUE(values.count(sum)) << "no sample of " << sum;
  const std::set<int> possible = {0, 1000, -1000, 3000, -3000, 4000, 2000, -2000, -4000};
  for (int v : values) EXPECT_TRUE(possible.count(v)) << "unexpected sample " << v;
}

}  // namespace

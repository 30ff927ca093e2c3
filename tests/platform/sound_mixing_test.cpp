// What a player hears when sounds meet in one frame, recorded from the real sound backend by
// SDL's disk audio driver: two numbers mix, one number played twice is heard once from its
// start, and a sound started again or switched off ends without a click. The recording is
// matched against the built-in sounds themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "assets/builtin_assets.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_sound.h"

void close_sound();  // the SDL backend's own shut-down of the sound output

namespace {

using Signal = std::vector<double>;

std::string recording_path() {
  const char* path = std::getenv("SDL_DISKAUDIOFILE");
  return path ? path : "";
}

long recorded_bytes() {
  std::error_code error;
  const auto size = std::filesystem::file_size(recording_path(), error);
  return error ? 0 : long(size);
}

// The left channel of the recording, as floating-point sample values.
Signal read_recording() {
  std::ifstream in(recording_path(), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Signal left;
  const std::size_t frame = 2 * SOUND_CHANNELS;
  for (std::size_t at = 0; at + frame <= bytes.size(); at += frame) {
    int16_t v;
    std::memcpy(&v, &bytes[at], 2);
    left.push_back(v);
  }
  return left;
}

// A built-in sound as 16-bit values at the mixing rate, by linear interpolation.
Signal reference(int number) {
  const EmbeddedFile& file = BUILTIN_SOUNDS[number - 1];
  const unsigned char* d = file.data;
  const int rate = int(d[24] | (d[25] << 8) | (d[26] << 16));
  const int bits = d[34];
  const std::size_t count = (file.size - 44) / std::size_t(bits / 8);
  Signal source;
  for (std::size_t i = 0; i < count; ++i)
    source.push_back(bits == 8 ? (int(d[44 + i]) - 128) * 256.0
                               : double(int16_t(d[44 + 2 * i] | (d[45 + 2 * i] << 8))));
  Signal out;
  const double step = double(rate) / SOUND_RATE;
  for (double at = 0; at + 1 < double(source.size()); at += step) {
    const std::size_t i = std::size_t(at);
    out.push_back(source[i] + (source[i + 1] - source[i]) * (at - double(i)));
  }
  return out;
}

// Opens the sound output onto a fresh recording, registers the built-in sounds, plays `numbers`
// one after the other at once (as one frame would), and records until `seconds` of output follow.
Signal record_frame(const std::vector<int>& numbers, double seconds) {
  std::error_code ignored;
  std::filesystem::remove(recording_path(), ignored);
  if (recording_path().empty() || platform_init_sound() != 1) {
    ADD_FAILURE() << "no disk audio output: run with SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE set, as ctest does";
    return {};
  }
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i)
    sound_register_wav(BUILTIN_SOUNDS[i].number, BUILTIN_SOUNDS[i].data, BUILTIN_SOUNDS[i].size);
  const long before = recorded_bytes();
  for (int number : numbers) sound_play(number);
  const long wanted = before + long((seconds + 0.3) * SOUND_RATE) * 2 * SOUND_CHANNELS;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (recorded_bytes() < wanted && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  close_sound();
  return read_recording();
}

std::size_t first_sound(const Signal& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > 0) return i;
  return s.size();
}

double dot(const Signal& recording, std::size_t lag, const Signal& a) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size() && lag + i < recording.size(); ++i) sum += recording[lag + i] * a[i];
  return sum;
}

double energy(const Signal& s) { return dot(s, 0, s); }

// The offset at which `sound` lines up best with the recording, searched around its onset.
std::size_t best_lag(const Signal& recording, const Signal& sound) {
  const std::size_t onset = first_sound(recording);
  std::size_t best = onset;
  double best_score = -1e300;
  for (std::size_t lag = onset > 300 ? onset - 300 : 0; lag < onset + 300; ++lag) {
    const double score = dot(recording, lag, sound);
    if (score > best_score) best_score = score, best = lag;
  }
  return best;
}

TEST(SoundMixing, TwoNumbersInOneFrameAreBothInTheOutput) {
  const Signal crack = reference(3), clang = reference(9);
  const Signal recording = record_frame({3, 9}, 0.78);
  ASSERT_LT(first_sound(recording), recording.size()) << "nothing was heard";
  const std::size_t lag = best_lag(recording, clang);
  // Least-squares amounts of each sound in the recording: both at full level, nothing else left over.
  Signal mix(clang.size(), 0.0);
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = clang[i] + (i < crack.size() ? crack[i] : 0.0);
  const double cc = energy(crack), kk = energy(clang), ck = dot(clang, 0, crack);
  const double rc = dot(recording, lag, crack), rk = dot(recording, lag, clang);
  const double det = cc * kk - ck * ck;
  const double crack_amount = (rc * kk - rk * ck) / det, clang_amount = (rk * cc - rc * ck) / det;
  EXPECT_NEAR(crack_amount, 1.0, 0.2);
  EXPECT_NEAR(clang_amount, 1.0, 0.2);
  double residual = 0;
  for (std::size_t i = 0; i < mix.size() && lag + i < recording.size(); ++i)
    residual += std::pow(recording[lag + i] - mix[i], 2);
  EXPECT_LT(residual, 0.05 * energy(mix));
}

TEST(SoundMixing, OneNumberTwiceInOneFrameIsHeardOnceFromItsStart) {
  const Signal tick = reference(12);
  const Signal recording = record_frame({12, 12}, 0.11);
  ASSERT_LT(first_sound(recording), recording.size()) << "nothing was heard";
  const std::size_t lag = best_lag(recording, tick);
  // One copy at full level, not two on top of each other...
  EXPECT_NEAR(dot(recording, lag, tick) / energy(tick), 1.0, 0.2);
  // ...and nothing heard before or after that one copy.
  double outside = 0;
  for (std::size_t i = 0; i < recording.size(); ++i)
    if (i + 8 < lag || i > lag + tick.size() + 8) outside += recording[i] * recording[i];
  EXPECT_LT(outside, 0.01 * energy(tick));
  // It starts from the beginning: the first milliseconds of the recording match the sound's own.
  const Signal opening(tick.begin(), tick.begin() + SOUND_RATE / 100);
  EXPECT_NEAR(dot(recording, lag, opening) / energy(opening), 1.0, 0.2);
}

// Waits until `seconds` more of output have been recorded.
void record_on(double seconds) {
  const long wanted = recorded_bytes() + long(seconds * SOUND_RATE) * 2 * SOUND_CHANNELS;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (recorded_bytes() < wanted && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// What the recording holds above 13 kHz: the sounds, made at 22050 and 11025 Hz, hold nothing
// there, while a waveform cut dead splashes over the whole band. Two second-order high-passes.
double loudest_above_13_khz(const Signal& s) {
  const double w = 2 * 3.141592653589793 * 13000 / SOUND_RATE, alpha = std::sin(w) / (2 * std::sqrt(0.5));
  const double a0 = 1 + alpha, b0 = (1 + std::cos(w)) / 2 / a0, b1 = -(1 + std::cos(w)) / a0;
  const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  Signal once = s, twice;
  for (Signal* out : {&once, &twice}) {
    const Signal in = out == &once ? s : once;
    out->clear();
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double x : in) {
      const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      out->push_back(y);
    }
  }
  double loudest = 0;
  for (double v : twice) loudest = std::max(loudest, std::fabs(v));
  return loudest;
}

TEST(SoundMixing, SoundsStartedAgainOrSwitchedOffEndWithoutAClick) {
  // Long sounds near their loudest: the paddle's boing, the autopilot's chime, the pink tune,
  // each started again 60 ms in, then all switched off 60 ms later, as M does.
  std::error_code ignored;
  std::filesystem::remove(recording_path(), ignored);
  ASSERT_FALSE(recording_path().empty()) << "run with SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE set, as ctest does";
  ASSERT_EQ(platform_init_sound(), 1);
  for (int i = 0; i < BUILTIN_SOUND_COUNT; ++i)
    sound_register_wav(BUILTIN_SOUNDS[i].number, BUILTIN_SOUNDS[i].data, BUILTIN_SOUNDS[i].size);
  for (int number : {1, 13, 10}) sound_play(number);
  record_on(0.06);
  for (int number : {1, 13, 10}) sound_play(number);
  record_on(0.06);
  sound_stop_all();
  record_on(0.2);
  close_sound();
  const Signal recording = read_recording();
  const std::size_t start = first_sound(recording);
  ASSERT_LT(start, recording.size()) << "nothing was heard";
  double last = 0;
  for (std::size_t i = start; i < recording.size(); ++i)
    if (recording[i] != 0) last = double(i);
  EXPECT_LT((last - double(start)) / SOUND_RATE, 0.3) << "the switch did not stop the sounds";
  // Faded out, the voices leave that band nearly empty (about 30 of 32767 here); cut dead
  // mid-waveform, they splash to about 900.
  EXPECT_LT(loudest_above_13_khz(recording), 150.0);
}

}  // namespace

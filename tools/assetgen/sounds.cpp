// The seventeen sound effects, synthesised from oscillators, noise, envelopes and filters. Every
// sound ends in silence, is centred on zero and peaks low enough that whatever the game can start
// together mixes below full scale. Every note comes in over a few milliseconds, never at once: a
// note that starts at full strength is heard as a click.
#include <cmath>
#include <cstdint>

#include "tools/assetgen/catalogue.h"

namespace {

// Turns a sound's number into a buffer of samples. synthesize_sound allocates the buffer at the
// length and rate of the spec and picks a generator, which fills it sample by sample with time t =
// n / rate in seconds. Generators build on the small helpers here: Noise, Biquad and Phase carry
// state from sample to sample, so they are created once per sound and stepped in order, while the
// envelopes depend on t alone. Generators may overshoot full scale, because finish runs last and
// settles offset, ends and peak.
constexpr double TAU = 6.283185307179586;

// Fixed-seed white noise in -1..1.
struct Noise {
  // Unsigned overflow wraps modulo 2^32, which the generator relies on. The same seed gives the
  // same samples, so a sound comes out alike on each run.
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so the lowest eight are dropped. The
    // remaining 24 bits, 0..16777215, are shifted to -8388608..8388607 and divided by 8388608,
    // giving -1 up to just under 1.
    return float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
  }
};

// Second-order filter with the usual audio-cookbook coefficients.
struct Biquad {
  // Until set is called these values pass the input through unchanged. x1, x2 are the last two
  // inputs and y1, y2 the last two outputs.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Changes the coefficients only and leaves the history alone, so a running filter can be retuned
  // on every sample without a restart. q must not be zero, and freq belongs below half the rate.
  void set(int kind, double freq, double q, double rate) {  // 0 low-pass, 1 band-pass, 2 high-pass
    const double w = TAU * freq / rate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    const double a0 = 1 + alpha;
    if (kind == 0) b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
    if (kind == 1) b0 = alpha, b1 = 0, b2 = -alpha;
    if (kind == 2) b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
    b0 /= a0, b1 /= a0, b2 /= a0;
    a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
  }
  float run(float x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first: setting x1 before x2 would lose the previous input, and the
    // same goes for y.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return float(y);
  }
};

// A phase that follows a changing frequency without jumps.
struct Phase {
  double value = 0;
  double step(double freq, double rate) {
    value += TAU * freq / rate;
    // Takes off a million whole turns, so the sine does not jump. That also holds for callers that
    // multiply the phase by a whole number, or by 1.5 as atom_zap does.
    if (value > TAU * 1e6) value -= TAU * 1e6;
    return value;
  }
};

float decay(double t, double tau) { return float(std::exp(-t / tau)); }
// Rises from 0 to 1 over `length` seconds along half a cosine, so the note starts without a corner.
float attack(double t, double length) {
  if (t <= 0) return 0;
  return t >= length ? 1.f : float(0.5 - 0.5 * std::cos(t / length * TAU / 2));
}

// How long a note takes to come in, and a percussive hit: long enough that neither clicks.
constexpr double NOTE_ATTACK = 0.006, HIT_ATTACK = 0.0015;

// A struck bell tone: FM with a decaying index gives a bright strike that mellows.
float bell(double t, double freq, double ratio, double index, double tau) {
  if (t < 0) return 0;
  const double i = index * std::exp(-t / (tau * 0.5));
  return attack(t, NOTE_ATTACK) * decay(t, tau) *
         float(std::sin(TAU * freq * t + i * std::sin(TAU * freq * ratio * t)));
}

// A soft square: the first odd harmonics only, so it stays free of aliasing.
float soft_square(double phase) { return float(std::sin(phase) + std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25); }

void paddle_boing(std::vector<float>& out, double rate) {
  Phase p;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    // A spring's twang: the pitch drops from its strike and keeps wobbling as it settles.
    double f = 200 + 190 * std::exp(-t * 7);
    f *= 1 + 0.11 * std::sin(TAU * 9 * t) * std::exp(-t * 1.8);
    const double ph = p.step(f, rate);
    const double index = 0.4 + 1.4 * std::exp(-t * 5);
    out[n] = attack(t, 0.004) * decay(t, 0.2) * float(std::sin(ph + index * std::sin(ph)));
  }
}

void ball_lost_fall(std::vector<float>& out, double rate) {
  // A buzzing tone that falls, as a ball drops away: its harmonics sit between 300 and 1,500 Hz,
  // where even a small speaker plays, over a low thud felt on larger ones.
  Phase buzz, thud;
  Noise noise{202};
  Biquad lp, body;
  body.set(0, 400, 0.7, rate);
  const double length = out.size() / rate;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate, u = t / length;
    const double f = 150 + 430 * std::exp(-u * 2.2);
    const double ph = buzz.step(f, rate);
    float tone = 0;
    for (int h = 1; h <= 7; ++h) tone += float(std::sin(h * ph) / h);
    lp.set(0, 700 + 1300 * std::exp(-u * 1.5), 1.2, rate);
    float v = attack(t, NOTE_ATTACK) * float(std::pow(1 - u, 0.8)) * lp.run(tone * 0.6f);
    v += 0.45f * attack(t, HIT_ATTACK) * decay(t, 0.07) * float(std::sin(thud.step(45 + 95 * std::exp(-t * 25), rate)));
    v += 0.3f * attack(t, HIT_ATTACK) * decay(t, 0.015) * body.run(noise.next());
    out[n] = v;
  }
}

void brick_crack(std::vector<float>& out, double rate) {
  Noise noise{303};
  Biquad band, high;
  band.set(1, 2500, 1.2, rate);
  high.set(2, 5000, 0.7, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    const float white = noise.next();
    float v = 2.2f * decay(t, 0.028) * band.run(white);
    v += 0.8f * decay(t, 0.002) * high.run(white);
    // Splinters: two smaller cracks just after the first.
    for (double late : {0.018, 0.041})
      if (t > late) v += 1.1f * attack(t - late, HIT_ATTACK) * decay(t - late, 0.008) * band.run(white) * 0.5f;
    v += 0.35f * decay(t, 0.035) * float(std::sin(TAU * 1800 * t) + 0.6 * std::sin(TAU * 2900 * t));
    v += 0.4f * decay(t, 0.025) * float(std::sin(TAU * 300 * t));
    out[n] = v;
  }
}

void paddle_end_tock(std::vector<float>& out, double rate) {
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    float v = attack(t, NOTE_ATTACK) * decay(t, 0.035) * soft_square(TAU * 880 * t);
    if (t > 0.055) v += attack(t - 0.055, NOTE_ATTACK) * decay(t - 0.055, 0.045) * soft_square(TAU * 1320 * t);
    out[n] = v;
  }
}

void shrink_whoosh(std::vector<float>& out, double rate) {
  Noise noise{505};
  Biquad band, band2;
  Phase p;
  const double length = out.size() / rate;
  for (std::size_t n = 0; n < out.size(); ++n) {
    // u runs from 0 to just below 1 over the sound, so the sweep and envelope stretch with its
    // length and 1 - u stays positive for pow.
    const double t = n / rate, u = t / length;
    const double centre = 350 + 2300 * std::exp(-u * 3.5);
    // Both bands are retuned on each sample to follow the sweep, from 2650 Hz down to about 420 Hz
    // for the first and half as high again for the second.
    band.set(1, centre, 2.0, rate);
    band2.set(1, centre * 1.5, 3.0, rate);
    const float white = noise.next();
    // The product peaks at u = 0.6 / (0.6 + 1.4) = 0.3, where it is about 0.29; the factor 2.6
    // lifts that to about 0.77.
    const float env = float(std::pow(u, 0.6) * std::pow(1 - u, 1.4)) * 2.6f;
    float v = env * (band.run(white) + 0.6f * band2.run(white));
    v += 0.25f * env * float(std::sin(p.step(600 * std::exp(-u * 1.4), rate)));
    out[n] = v;
  }
}

// Sums overlapping bells: note k begins at starts[k] and rings on under the later ones. Both
// arrays need at least count entries, and the last note takes last_tau so that it can ring longer.
void notes(std::vector<float>& out, double rate, const double* freqs, const double* starts, int count, double ratio,
           double index, double tau, double last_tau) {
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    float v = 0;
    for (int k = 0; k < count; ++k) v += bell(t - starts[k], freqs[k], ratio, index, k == count - 1 ? last_tau : tau);
    out[n] = v;
  }
}

void blue_jingle(std::vector<float>& out, double rate) {
  const double f[] = {1046.5, 1318.5, 1568.0}, s[] = {0, 0.075, 0.15};
  notes(out, rate, f, s, 3, 2.0, 1.2, 0.07, 0.09);
}

void unused_blip(std::vector<float>& out, double rate) {
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    const double f = t < 0.07 ? 784 : 587;
    // The decay clock restarts at 0.07 s, when the first note is down to about 0.25, so the second
    // strikes at full level.
    out[n] = attack(t, 0.003) * decay(t < 0.07 ? t : t - 0.07, 0.05) * soft_square(TAU * f * t);
  }
}

void unused_pluck(std::vector<float>& out, double rate) {
  // Two plucked strings (a delay line with an averaging loop) a fifth apart.
  Noise noise{808};
  for (double freq : {220.0, 330.0}) {
    // The line holds one period of the string, so its length sets the pitch: at 22050 samples a
    // second, 220 Hz takes 100 entries. The rate must exceed freq or the line would be empty.
    std::vector<float> line(std::size_t(rate / freq));
    for (float& s : line) s = noise.next() * 0.5f;
    std::size_t at = 0;
    for (std::size_t n = 0; n < out.size(); ++n) {
      const std::size_t next = (at + 1) % line.size();
      const float v = line[at];
      // Averaging neighbours wears down the high overtones first, as on a real string, and 0.996
      // lets the rest fade too. v was read before this overwrites the entry.
      line[at] = 0.996f * 0.5f * (line[at] + line[next]);
      at = next;
      // Adds rather than assigns, so both strings sound together; this relies on the buffer
      // starting at zero.
      out[n] += v;
    }
  }
}

void metal_clang(std::vector<float>& out, double rate) {
  // Partials of a struck metal bar (ratios of a free bar), each dying at its own pace; a pair of
  // close fundamentals beats like a real plate.
  const double freq[] = {420, 423.5, 1159, 2268, 3751, 5210};
  const double amp[] = {0.8, 0.5, 0.7, 0.5, 0.35, 0.2};
  const double tau[] = {0.32, 0.28, 0.2, 0.12, 0.07, 0.04};
  Noise noise{909};
  Biquad high;
  high.set(2, 3000, 0.7, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    float v = 0;
    for (int k = 0; k < 6; ++k) v += float(amp[k] * std::exp(-t / tau[k]) * std::sin(TAU * freq[k] * t + k));
    v *= attack(t, HIT_ATTACK);
    v += 0.9f * attack(t, HIT_ATTACK) * decay(t, 0.004) * high.run(noise.next());
    out[n] = v;
  }
}

void pink_jingle(std::vector<float>& out, double rate) {
  const double f[] = {523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0}, s[] = {0, 0.08, 0.16, 0.24, 0.32, 0.40};
  // The notes come 0.08 s apart but decay over 0.16 s, so each still has about 0.6 of its level
  // when the next one strikes.
  notes(out, rate, f, s, 6, 2.0, 1.0, 0.16, 0.32);
}

void last_bounce_warning(std::vector<float>& out, double rate) {
  Phase high, low;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    const double vib = 1 + 0.008 * std::sin(TAU * 6 * t);
    // Both phases advance on every sample, heard or not, so the high tone carries on unbroken into
    // the overlap after 0.3 s.
    const double high_phase = high.step(988 * vib, rate), low_phase = low.step(659 * vib, rate);
    float v = 0;
    // The level sinks from 1 to 0.7 by 0.3 s, which is where the 0.7 of the crossfade below picks
    // it up. Change the two together or the join will click.
    if (t < 0.3) v = attack(t, 0.01) * (1 - 0.3f * float(t / 0.3)) * soft_square(high_phase);
    if (t >= 0.3) v = attack(t - 0.3, 0.01) * decay(t - 0.3, 0.18) * soft_square(low_phase);
    // The first note dies quickly into the second instead of stopping dead.
    if (t >= 0.3 && t < 0.32) v += float(1 - (t - 0.3) / 0.02) * 0.7f * soft_square(high_phase);
    out[n] = v;
  }
}

void wall_tick(std::vector<float>& out, double rate) {
  Noise noise{1212};
  Biquad high;
  high.set(2, 4000, 0.7, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    float v = decay(t, 0.014) * float(std::sin(TAU * 2600 * t) + 0.3 * std::sin(TAU * 5200 * t));
    v += 0.7f * decay(t, 0.0012) * high.run(noise.next());
    out[n] = attack(t, HIT_ATTACK) * v;
  }
}

// A bell with the partials of a tuned chime: hum, prime, minor third, fifth and nominal.
float chime_bell(double t, double prime) {
  if (t < 0) return 0;
  const double ratio[] = {0.5, 1.0, 1.2, 1.5, 2.0, 2.5};
  const double amp[] = {0.35, 1.0, 0.45, 0.3, 0.4, 0.15};
  const double tau[] = {1.4, 1.0, 0.7, 0.6, 0.45, 0.3};
  float v = 0;
  for (int k = 0; k < 6; ++k) v += float(amp[k] * std::exp(-t / tau[k]) * std::sin(TAU * prime * ratio[k] * t));
  return attack(t, NOTE_ATTACK) * v;
}

void long_chime(std::vector<float>& out, double rate) {
  const double prime[] = {659.3, 523.3, 587.3, 392.0}, start[] = {0, 0.36, 0.72, 1.08};
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    float v = 0;
    // Notes start 0.36 s apart while the prime takes a full second to decay to about 0.37, so they
    // blend into one another.
    for (int k = 0; k < 4; ++k) v += chime_bell(t - start[k], prime[k]);
    out[n] = v;
  }
}

void missile_pop(std::vector<float>& out, double rate) {
  Noise noise{1414};
  Biquad lp;
  lp.set(0, 3000, 0.7, rate);
  Phase p;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    const double f = 120 + 800 * std::exp(-t / 0.015);
    float v = attack(t, HIT_ATTACK) * decay(t, 0.05) * float(std::sin(p.step(f, rate)));
    v += 0.8f * attack(t, HIT_ATTACK) * decay(t, 0.008) * lp.run(noise.next());
    v += 0.15f * decay(t, 0.06) * lp.run(noise.next());  // the smoke's hiss
    out[n] = v;
  }
}

void glass_chime(std::vector<float>& out, double rate) {
  const double f[] = {1318.5, 1975.5, 2637.0}, s[] = {0, 0.1, 0.2};
  // The modulator ratio of 1.41 is not a whole number, so the overtones fall off the harmonic
  // series and sound like glass; the jingles use 2.0 and stay harmonic.
  notes(out, rate, f, s, 3, 1.41, 0.8, 0.35, 0.45);
}

void power_down(std::vector<float>& out, double rate) {
  Phase p;
  Biquad lp;
  const double length = out.size() / rate;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate, u = t / length;
    const double f = (180 + 720 * std::exp(-u * 2.5)) * (1 + 0.03 * std::sin(TAU * 7 * t));
    const double ph = p.step(f, rate);
    float v = 0;
    // Six harmonics at 1/h approximate a sawtooth. The pitch never exceeds about 930 Hz, so the
    // highest partial stays below 5600 Hz.
    for (int h = 1; h <= 6; ++h) v += float(std::sin(h * ph) / h);
    // The low-pass closes from 3500 Hz to about 460 Hz as the pitch sinks, dulling the tone as it
    // dies.
    lp.set(0, 300 + 3200 * std::exp(-u * 3), 2.0, rate);
    out[n] = attack(t, 0.01) * float(1 - u) * lp.run(v * 0.5f);
  }
}

void atom_zap(std::vector<float>& out, double rate) {
  Phase p;
  Noise noise{1717};
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = n / rate;
    const double f = 180 + 2000 * std::exp(-t / 0.05);
    const double ph = p.step(f, rate);
    float v = float(std::sin(ph + 1.5 * std::sin(1.5 * ph)));
    v += 0.25f * noise.next() * decay(t, 0.03);
    out[n] = attack(t, HIT_ATTACK) * decay(t, 0.08) * v;
  }
}

// Every sound peaks here, so they keep their loudness relative to one another. The game may start
// any of the fifteen sounds it plays in one frame (a paddle-end bounce that ends three power-ups,
// catches a capsule, breaks a brick by the wall while a missile hits another and both chimes come
// round), and the mixer adds them from the same sample at full scale: all of them together peak
// at 4.4 times one sound's peak, so one sound peaks at a fifth of full scale at most.
constexpr float SOUND_PEAK = 0.17f;

// Removes any offset, fades both ends to silence and scales the peak to `peak`.
void finish(std::vector<float>& out, double rate, float peak) {
  const std::size_t n = out.size();
  // At 22050 samples a second these are 22 and 264 samples. If either comes to zero its branch
  // below is not entered, so nothing divides by zero.
  const std::size_t fade_in = std::size_t(rate * 0.001), fade_out = std::size_t(rate * 0.012);
  std::vector<float> window(n, 1.f);
  for (std::size_t i = 0; i < n; ++i) {
    if (i < fade_in) window[i] = float(i) / float(fade_in);
    if (n - 1 - i < fade_out) {
      const double u = double(n - 1 - i) / double(fade_out);  // 1 .. 0 at the last sample
      // Half a cosine wave, 1 at u = 1 and 0 at u = 0. It multiplies, so the two fades combine if
      // a very short sound makes them overlap.
      window[i] *= float(0.5 - 0.5 * std::cos(u * TAU / 2));
    }
  }
  double mean = 0, window_mean = 0;
  for (std::size_t i = 0; i < n; ++i) mean += out[i], window_mean += window[i];
  mean /= double(n), window_mean /= double(n);
  // The offset goes before the window is applied; subtracting it afterwards would lift the silent
  // ends away from zero.
  for (std::size_t i = 0; i < n; ++i) out[i] = float(out[i] - mean) * window[i];
  // Whatever offset the window brought back is taken out in the window's own shape, so the ends stay silent.
  double rest = 0;
  for (float v : out) rest += v;
  rest /= double(n);
  // Dividing by window_mean makes the average amount removed exactly rest. With rest 0.01 and
  // window_mean 0.98, the middle loses about 0.0102 and the ends lose nothing.
  for (std::size_t i = 0; i < n; ++i) out[i] -= float(rest * window[i] / window_mean);
  float most = 0;
  for (float v : out) most = std::fmax(most, std::fabs(v));
  // A wholly silent buffer stays silent instead of being divided by zero. Scaling comes last
  // because the steps above change the peak, and it disturbs neither the zero mean nor the silent
  // ends.
  if (most > 0)
    for (float& v : out) v *= peak / most;
}

}  // namespace

std::vector<float> synthesize_sound(const SoundSpec& spec) {
  std::vector<float> out(std::size_t(sample_count(spec)), 0.f);
  const double rate = spec.rate;
  switch (spec.number) {
    case 1:
      paddle_boing(out, rate);
      break;
    case 2:
      ball_lost_fall(out, rate);
      break;
    case 3:
      brick_crack(out, rate);
      break;
    case 4:
      paddle_end_tock(out, rate);
      break;
    case 5:
      shrink_whoosh(out, rate);
      break;
    case 6:
      blue_jingle(out, rate);
      break;
    case 7:
      unused_blip(out, rate);
      break;
    case 8:
      unused_pluck(out, rate);
      break;
    case 9:
      metal_clang(out, rate);
      break;
    case 10:
      pink_jingle(out, rate);
      break;
    case 11:
      last_bounce_warning(out, rate);
      break;
    case 12:
      wall_tick(out, rate);
      break;
    case 13:
      long_chime(out, rate);
      break;
    case 14:
      missile_pop(out, rate);
      break;
    case 15:
      glass_chime(out, rate);
      break;
    case 16:
      power_down(out, rate);
      break;
    case 17:
      atom_zap(out, rate);
      break;
  }
  finish(out, rate, SOUND_PEAK);
  return out;
}

/*
 * Draws sounds sample by sample into a buffer, then shapes the finished samples. Each drawing
 * function turns its start time into an index, computes one value per sample and mixes it in
 * through Buffer::Add, which handles positions outside the buffer. Phases and filter states are
 * local to a call, so calls share only the buffer and the random source; reordering calls that
 * draw random numbers therefore changes the result. The functions on plain vectors filter, echo,
 * fade, loop or scale what was drawn.
 */
#include "content/audio/synth/dsp.h"

#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace content::audio::synth {

namespace {

float Oscillator(Wave w, float phase) {  // phase in cycles
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Triangle:
            // Starts at its peak: 1 at p = 0, -1 at p = 0.5.
            return 4 * std::fabs(p - 0.5f) - 1;
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Square:
            return p < 0.5f ? 1.0f : -1.0f;
    }
    return 0;
}

// The decay runs from time zero, not from the end of the attack, so a slow attack lowers the peak:
// with attack and decay both 0.1 s, the level at 0.1 s is only exp(-1), about 0.37.
float Envelope(float t, float attack, float decay, float length) {
    if (t < 0 || t >= length) return 0;
    const float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    const float tail = std::min(1.0f, (length - t) / 0.01f);
    return a * std::exp(-t / decay) * tail;
}

// State-variable filter (Chamberlin), stable for cut-offs below a sixth of the rate.
struct Svf {
    float low = 0, band = 0;
    float Run(float x, float cutoff, float q, int rate) {
        // The clamp keeps f below 1: at 44100 Hz the cut-off stops at about 6785 Hz, where f is
        // about 0.93.
        const float f = 2 * std::sin(kPi * std::min(cutoff, rate / 6.5f) / rate);
        const float high = x - low - band / q;
        band += f * high;
        low += f * band;
        return low;
    }
    float Band(float x, float cutoff, float q, int rate) {
        Run(x, cutoff, q, rate);
        return band;
    }
};

}  // namespace

Buffer::Buffer(int r, float seconds, bool w) : rate(r), wrap(w), s(size_t(seconds * r), 0.0f) {}

void Buffer::Add(long index, float v) {
    if (wrap) {
        const long n = long(s.size());
        // The remainder of a negative index is negative in C++, hence the second one: for n = 100,
        // index -1 gives -1, then 99.
        s[size_t(((index % n) + n) % n)] += v;
    } else if (index >= 0 && size_t(index) < s.size()) {
        s[size_t(index)] += v;
    }
}

float NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

float Rand(float lo, float hi) {
    return engine::core::Random::Range(lo, hi);
}

void AddTone(Buffer& b, float at, const Tone& t) {
    const long start = long(at * b.rate), n = long(t.length * b.rate);
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        const float time = float(i) / b.rate;
        float f = t.f0 * std::pow(t.f1 / t.f0, time / t.length);
        f *= 1 + t.vibrato * std::sin(2 * kPi * t.vibratoRate * time);
        // Phase is summed step by step because f changes; f * time would bend the pitch wrongly
        // during a glide. A glide from 440 to 880 Hz passes 622 Hz halfway.
        phase += f / b.rate;
        b.Add(start + i,
              t.amp * Envelope(time, t.attack, t.decay, t.length) * Oscillator(t.wave, phase));
    }
}

void AddBell(Buffer& b, float at, float f, float amp, float decay, float ratio, float index) {
    // After five decays the level is down to exp(-5), under 1 percent, so little is lost by
    // stopping there.
    const long start = long(at * b.rate), n = long(decay * 5 * b.rate);
    for (long i = 0; i < n; ++i) {
        const float t = float(i) / b.rate;
        const float env = Envelope(t, 0.002f, decay, decay * 5);
        const float mod = index * std::exp(-t / (decay * 0.4f)) * std::sin(2 * kPi * f * ratio * t);
        b.Add(start + i, amp * env * std::sin(2 * kPi * f * t + mod));
    }
}

void AddPluck(Buffer& b, float at, float f, float amp, float damping) {
    // The line holds one period in whole samples, so pitch is rounded: 440 Hz at 44100 gives 100
    // samples, which sounds at 441 Hz.
    const size_t period = std::max<size_t>(2, size_t(b.rate / f));
    std::vector<float> line(period);
    for (float& x : line) x = Rand(-1.0f, 1.0f);
    const long start = long(at * b.rate), n = long(2.5f * b.rate);
    float prev = 0;
    for (long i = 0; i < n; ++i) {
        const size_t k = size_t(i) % period;
        const float out = line[k];
        // Each pass averages neighbouring samples, so high partials fade first and the noise
        // settles into a string tone.
        line[k] = damping * 0.5f * (out + prev);
        prev = out;
        const float t = float(i) / b.rate;
        b.Add(start + i, amp * out * std::min(1.0f, (2.5f - t) / 0.05f));
    }
}

void AddNoise(Buffer& b, float at, const Noise& n) {
    const long start = long(at * b.rate), len = long(n.length * b.rate);
    Svf low, high;
    // The filter must be skipped here, since its own clamp would still cut near 6785 Hz at a rate
    // of 44100. Only lowFrom decides, not the end of the glide.
    const bool open = n.lowFrom >= b.rate / 2.0f;  // no low-pass: hats and sizzle
    for (long i = 0; i < len; ++i) {
        const float t = float(i) / b.rate;
        const float cut = n.lowFrom * std::pow(n.lowTo / n.lowFrom, t / n.length);
        float x = Rand(-1.0f, 1.0f);
        if (!open) x = low.Run(x, cut, n.resonance, b.rate);
        x -= high.Run(x, n.high, 0.7f, b.rate);
        b.Add(start + i, n.amp * Envelope(t, n.attack, n.decay, n.length) * x);
    }
}

void AddStrike(Buffer& b, float at, const Strike& s) {
    const long start = long(at * b.rate), n = long(s.decay * 6 * b.rate);
    std::vector<float> phases(s.ratios.size());
    // Random phases keep the partials from all peaking together; the 1 ms ramp below hides the
    // jump of starting mid-cycle.
    for (float& p : phases) p = Rand(0.0f, 1.0f);
    Svf burstFilter;
    for (long i = 0; i < n; ++i) {
        const float t = float(i) / b.rate;
        float v = 0;
        for (size_t k = 0; k < s.ratios.size(); ++k) {
            // Higher partials die sooner, as in real struck bodies.
            const float d = s.decay / (1 + k * (1 - s.brightness));
            v += std::exp(-t / d) * std::sin(2 * kPi * (s.freq * s.ratios[k] * t + phases[k])) /
                 (1 + k * 0.5f);
        }
        // With a burst of 0 the test is never true, so nothing is divided by zero.
        const float burst =
            t < s.burst ? burstFilter.Run(Rand(-1.0f, 1.0f), 6000, 0.7f, b.rate) * (1 - t / s.burst)
                        : 0.0f;
        b.Add(start + i, s.amp * (0.6f * v * std::min(1.0f, t / 0.001f) + burst));
    }
}

void AddCrackle(Buffer& b, float at, float length, float perSecond, float amp, float tone) {
    // Rounded down: 0.5 s at 25 per second gives 12 clicks. A click may start right at the end of
    // length and ring past it.
    const int count = int(length * perSecond);
    for (int c = 0; c < count; ++c) {
        Strike click;
        click.freq = tone * Rand(0.6f, 1.6f);
        click.amp = amp * Rand(0.3f, 1.0f);
        click.decay = Rand(0.004f, 0.015f);
        click.burst = 0.002f;
        click.ratios = {1.0f, 1.7f};
        AddStrike(b, at + Rand(0.0f, length), click);
    }
}

void AddVoice(Buffer& b, float at, float length, float pitchFrom, float pitchTo, Vowel a, Vowel v2,
              float amp) {
    const long start = long(at * b.rate), n = long(length * b.rate);
    Svf f1, f2, f3;
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        const float t = float(i) / b.rate, u = t / length;
        const float pitch =
            pitchFrom + (pitchTo - pitchFrom) * u + 6 * std::sin(2 * kPi * 5.5f * t);
        phase += pitch / b.rate;
        const float p = phase - std::floor(phase);
        const float glottal = p < 0.4f ? std::sin(kPi * p / 0.4f) : 0.0f;  // soft pulse
        // The half-sine pulse averages 0.4 * 2 / pi, about 0.25, over a cycle; subtracting that
        // removes the constant offset before the filters. The noise adds breath.
        const float src = glottal - 0.25f + 0.05f * Rand(-1.0f, 1.0f);
        const float v = f1.Band(src, a.f1 + (v2.f1 - a.f1) * u, 8, b.rate) +
                        0.6f * f2.Band(src, a.f2 + (v2.f2 - a.f2) * u, 10, b.rate) +
                        0.3f * f3.Band(src, a.f3 + (v2.f3 - a.f3) * u, 12, b.rate);
        const float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (length - t) / 0.08f);
        b.Add(start + i, amp * env * v);
    }
}

void LowPass(std::vector<float>& s, int rate, float cutoff) {
    const float a = 1 - std::exp(-2 * kPi * cutoff / rate);
    float y = 0;
    for (float& x : s) x = y += a * (x - y);
}

void LowPassLoop(std::vector<float>& s, int rate, float cutoff) {
    // The first copy only brings the filter to its running state; the second, which starts from
    // there, is kept.
    std::vector<float> twice(s);
    twice.insert(twice.end(), s.begin(), s.end());
    LowPass(twice, rate, cutoff);
    std::copy(twice.begin() + long(s.size()), twice.end(), s.begin());
}

std::vector<float> EchoLoop(const std::vector<float>& s, size_t delay, float feedback) {
    const size_t n = s.size();
    std::vector<float> y(n, 0.0f);
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < n; ++i) y[i] = s[i] + feedback * y[(i + n - delay % n) % n];
    return y;
}

void HighPass(std::vector<float>& s, int rate, float cutoff) {
    std::vector<float> low = s;
    LowPass(low, rate, cutoff);
    for (size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

void FadeEdges(std::vector<float>& s, int rate, float in, float out) {
    // On a clip shorter than a fade, the fade shrinks to the clip's length; where both overlap,
    // their gains multiply.
    const size_t nIn = std::min(s.size(), size_t(in * rate));
    const size_t nOut = std::min(s.size(), size_t(out * rate));
    for (size_t i = 0; i < nIn; ++i) s[i] *= float(i) / nIn;
    for (size_t i = 0; i < nOut; ++i) s[s.size() - 1 - i] *= float(i) / nOut;
}

void CloseLoop(std::vector<float>& s, size_t loopLength) {
    // Needs at least loopLength samples, or this unsigned subtraction wraps round.
    const size_t overhang = s.size() - loopLength;
    for (size_t i = 0; i < overhang; ++i) {
        // The first sample is almost wholly overhang, which naturally follows the loop's last
        // sample; by the end of the fade the original start has taken over.
        const float u = (float(i) + 0.5f) / overhang * kPi / 2;
        s[i] = s[i] * std::sin(u) + s[loopLength + i] * std::cos(u);  // equal power
    }
    s.resize(loopLength);
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

float Rms(const std::vector<float>& s) {
    // Summed in double so that small squares are not lost against a large total.
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0f : float(std::sqrt(sum / s.size()));
}

void Normalize(std::vector<float>& s, float peak) {
    const float p = Peak(s);
    if (p <= 0) return;
    for (float& x : s) x *= peak / p;
}

}  // namespace content::audio::synth

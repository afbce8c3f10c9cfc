#pragma once
// The synthesizer's building blocks: mono sample buffers and the sounds drawn into them
// (tones with glides, FM bells, plucked strings, filtered noise, struck resonant bodies,
// formant voices). Every draw adds into the buffer, so sounds layer; positions past the end
// are dropped, or wrapped to the start when the buffer is a loop. Random draws come from the
// engine's seeded source: one seed per clip renders the same clip on every build.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace content::audio::synth {

constexpr float kPi = 3.14159265358979f;

struct Buffer {
    int rate = 44100;
    bool wrap = false;  // a loop: what runs past the end continues at the start
    std::vector<float> s;

    Buffer(int rate, float seconds, bool wrap = false);
    size_t size() const { return s.size(); }
    void Add(long index, float v);
    float Seconds(long index) const { return float(index) / float(rate); }
};

enum class Wave { Sine, Triangle, Saw, Square };

struct Tone {
    float f0 = 440, f1 = 440;  // frequency glides exponentially from f0 to f1
    float amp = 0.5f;
    float attack = 0.005f, decay = 0.2f;  // exponential decay time constant
    float length = 0.3f;                  // hard end (faded over the last 10 ms)
    Wave wave = Wave::Sine;
    float vibrato = 0, vibratoRate = 5;  // depth as a frequency ratio
};
void AddTone(Buffer& b, float at, const Tone& t);

// FM bell: carrier f, modulator at ratio, brightness fading with the decay.
void AddBell(Buffer& b, float at, float f, float amp, float decay, float ratio = 3.5f,
             float index = 2.5f);
// Karplus-Strong plucked string.
void AddPluck(Buffer& b, float at, float f, float amp, float damping = 0.996f);

struct Noise {
    float amp = 0.5f;
    float attack = 0.002f, decay = 0.1f, length = 0.3f;
    float lowFrom = 8000, lowTo = 8000;  // low-pass cut-off glides; from half the rate up: none
    float high = 40;                     // high-pass cut-off
    float resonance = 0.7f;              // filter Q (higher: whistling)
};
void AddNoise(Buffer& b, float at, const Noise& n);

// A struck body: decaying partials at freq * ratio, excited by a short noise burst (wood,
// metal, ice and glass differ in ratios, decays and brightness).
struct Strike {
    float freq = 300, amp = 0.5f, decay = 0.15f, burst = 0.01f, brightness = 0.5f;
    std::vector<float> ratios{1.0f, 2.3f, 3.9f, 5.4f};
};
void AddStrike(Buffer& b, float at, const Strike& s);

// Random short clicks (crackle, splinters, snow grains).
void AddCrackle(Buffer& b, float at, float length, float perSecond, float amp, float tone);

// A voice: a buzzing glottal pulse through three formants morphing from vowel a to vowel b.
struct Vowel {
    float f1, f2, f3;
};
void AddVoice(Buffer& b, float at, float length, float pitchFrom, float pitchTo, Vowel a, Vowel b2,
              float amp);

// Low-pass in place (one pole); high-pass by subtracting it. The loop form filters a
// periodic signal in its steady state, so the filter adds no seam at the wrap.
void LowPass(std::vector<float>& s, int rate, float cutoff);
void LowPassLoop(std::vector<float>& s, int rate, float cutoff);
// Feedback echo of a periodic signal (delay in samples), in its steady state.
std::vector<float> EchoLoop(const std::vector<float>& s, size_t delay, float feedback);
void HighPass(std::vector<float>& s, int rate, float cutoff);
// One-shot finish: short fades at both edges so nothing clicks.
void FadeEdges(std::vector<float>& s, int rate, float in = 0.004f, float out = 0.015f);
// Makes a loop of what was rendered past its length: the overhang is cross-faded into the
// start, so the end runs into the start without a seam.
void CloseLoop(std::vector<float>& s, size_t loopLength);
// Scales so the peak is at peak (nothing when silent).
void Normalize(std::vector<float>& s, float peak);
float Peak(const std::vector<float>& s);
float Rms(const std::vector<float>& s);

float NoteHz(float midi);
float Rand(float lo, float hi);  // the engine's seeded source

}  // namespace content::audio::synth

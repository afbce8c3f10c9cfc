// The sixteen music tracks. A small sequencer: a key, a tempo and a four-bar chord cycle per
// track, a melody built from phrases that repeat with a resolving variation, and winter
// instruments (bells, plucks, soft pads, sleigh bells, light drums). Track 0, the lobby's, is
// calm; 1-15 are lively. Notes that ring past the end wrap to the start and the echo runs in
// its steady state, so every track loops without a seam.
#include "content/audio/synth/catalogue.h"
#include "content/audio/synth/dsp.h"

#include "engine/core/random.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace content::audio::synth {

namespace {

constexpr int kRate = 32000;
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
// Chord cycles as scale degrees, one chord per bar.
constexpr std::array<std::array<int, 4>, 5> kProgressions{
    {{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 3}, {0, 3, 5, 4}}};
// Melody rhythms: which eighth notes of a bar start a note.
constexpr std::array<std::array<bool, 8>, 5> kRhythms{{{1, 0, 1, 0, 1, 1, 1, 0},
                                                       {1, 0, 0, 1, 1, 0, 1, 0},
                                                       {1, 1, 1, 0, 1, 0, 0, 0},
                                                       {1, 0, 1, 1, 0, 1, 1, 0},
                                                       {1, 0, 0, 0, 1, 0, 1, 1}}};

struct Note {
    int step;  // eighth notes from the phrase start
    int length;
    int pitch;  // MIDI
};
using Phrase = std::vector<Note>;  // four bars

struct Track {
    bool calm;
    int root, bpm, bars;
    std::array<int, 4> chords, chordsB;
    float EighthSeconds() const { return 30.0f / bpm; }
    float BarSeconds() const { return 8 * EighthSeconds(); }
    float Seconds() const { return bars * BarSeconds(); }
};

int ScaleNote(const Track& t, int degree) {  // degree may run over octaves
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return t.root + 12 * octave + kMajor[size_t(degree - 7 * octave)];
}

std::array<int, 3> Chord(const Track& t, int degree) {
    return {ScaleNote(t, degree), ScaleNote(t, degree + 2), ScaleNote(t, degree + 4)};
}

// A phrase walks the scale near the last note, landing on chord tones on the beats.
Phrase MakePhrase(const Track& t, const std::array<int, 4>& chords, bool resolve) {
    Phrase p;
    int degree = 7 + chords[0];
    for (int bar = 0; bar < 4; ++bar) {
        const auto& rhythm = kRhythms[size_t(engine::core::Random::Range(0, 5))];
        for (int slot = 0; slot < 8; ++slot) {
            if (!rhythm[size_t(slot)] && !(t.calm && slot == 0)) continue;
            if (slot % 2 == 0) {
                const int c = chords[size_t(bar)] + 2 * engine::core::Random::Range(0, 3);
                degree = 7 + c + (c + 7 < degree - 3 ? 7 : 0);
            } else {
                degree += engine::core::Random::Range(0, 2) ? 1 : -1;
            }
            degree = std::clamp(degree, 5, 16);
            int len = 1;
            while (slot + len < 8 && !rhythm[size_t(slot + len)]) ++len;
            p.push_back({bar * 8 + slot, len, ScaleNote(t, degree)});
        }
    }
    if (resolve) {  // the last bar comes home: one long tonic
        std::erase_if(p, [](const Note& n) { return n.step >= 24; });
        p.push_back({24, 8, ScaleNote(t, 7)});
    }
    if (t.calm)  // the lobby: fewer, longer notes
        std::erase_if(p, [](const Note& n) { return n.step % 2 == 1; });
    return p;
}

struct Mix {
    std::vector<float> left, right;
    void Add(const Buffer& mono, float gain, float pan) {  // pan -1 left .. 1 right
        const float a = (pan + 1) * kPi / 4;
        for (size_t i = 0; i < mono.size(); ++i) {
            left[i] += mono.s[i] * gain * std::cos(a);
            right[i] += mono.s[i] * gain * std::sin(a);
        }
    }
};

void Jingle(Buffer& b, float at, float amp) {
    AddStrike(b, at,
              {Rand(3000.0f, 3600.0f), amp, 0.05f, 0.004f, 0.9f, {1.0f, 1.37f, 1.93f, 2.41f}});
    AddNoise(b, at, {amp * 0.5f, 0.001f, 0.03f, 0.1f, kRate, kRate, 4000});
}

void Drums(const Track& t, Mix& mix, float len) {
    Buffer kick(kRate, len, true), snare(kRate, len, true), hat(kRate, len, true),
        bells(kRate, len, true);
    const float e = t.EighthSeconds();
    const bool halfTime = engine::core::Random::Range(0, 3) == 0;
    for (int step = 0; step < t.bars * 8; ++step) {
        const float at = step * e;
        const int inBar = step % 8;
        if (inBar == 0 || (!halfTime && inBar == 4) || (inBar == 7 && step % 32 == 31))
            AddTone(kick, at, {110, 45, 0.9f, 0.002f, 0.09f, 0.35f});
        if (inBar == (halfTime ? 4 : 2) || (!halfTime && inBar == 6)) {
            AddNoise(snare, at, {0.6f, 0.001f, 0.07f, 0.25f, 5000, 3000, 700});
            AddTone(snare, at, {200, 170, 0.3f, 0.001f, 0.04f, 0.15f});
        }
        AddNoise(hat, at, {inBar % 2 ? 0.4f : 0.6f, 0.001f, 0.018f, 0.08f, kRate, kRate, 6000});
        Jingle(bells, at, 0.5f);
        Jingle(bells, at + e / 2, 0.25f);
    }
    mix.Add(kick, 0.55f, 0);
    mix.Add(snare, 0.22f, -0.1f);
    mix.Add(hat, 0.08f, 0.3f);
    mix.Add(bells, 0.1f, -0.35f);
}

Rendered RenderTrack(const Track& t) {
    const float len = t.Seconds();
    const size_t n = size_t(len * kRate);
    Mix mix{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
    Buffer padL(kRate, len, true), padR(kRate, len, true), bass(kRate, len, true),
        arp(kRate, len, true), lead(kRate, len, true);
    const float bar = t.BarSeconds(), e = t.EighthSeconds();
    const Wave padWave = t.calm ? Wave::Triangle : Wave::Saw;
    const bool leadPluck = !t.calm && engine::core::Random::Range(0, 3) == 0;
    const float bellRatio = engine::core::Random::Range(0, 2) ? 3.5f : 2.0f;

    // Chords: pad, bass, arpeggio.
    for (int b = 0; b < t.bars; ++b) {
        const bool partB = (t.bars == 12 ? b >= 8 : (b >= 8 && b < 12));
        const auto chord = Chord(t, (partB ? t.chordsB : t.chords)[size_t(b % 4)]);
        const float at = b * bar;
        for (int note : chord) {
            const float f = NoteHz(float(note));
            AddTone(padL, at,
                    {f * 0.997f, f * 0.997f, 0.3f, bar * 0.3f, 4 * bar, bar + 0.3f, padWave});
            AddTone(padR, at,
                    {f * 1.003f, f * 1.003f, 0.3f, bar * 0.3f, 4 * bar, bar + 0.3f, padWave});
        }
        const float root = NoteHz(float(chord[0] - 24));
        for (int beat = 0; beat < 4; beat += t.calm ? 4 : 2)
            AddTone(bass, at + beat * 2 * e,
                    {root, root, 0.8f, 0.01f, t.calm ? bar : 0.5f, t.calm ? bar : 4 * e,
                     Wave::Triangle});
        const int perBar = t.calm ? 4 : 8;
        for (int k = 0; k < perBar; ++k) {
            const int idx = (k % 4 == 3) ? 1 : k % 4;  // up and back: 0 1 2 1
            AddPluck(arp, at + k * bar / perBar, NoteHz(float(chord[size_t(idx)] + 12)), 0.5f,
                     t.calm ? 0.998f : 0.995f);
        }
    }
    LowPassLoop(padL.s, kRate, t.calm ? 1200.0f : 1800.0f);
    LowPassLoop(padR.s, kRate, t.calm ? 1200.0f : 1800.0f);

    // Melody: A A' B A' (twelve bars: A A' B).
    const Phrase a = MakePhrase(t, t.chords, false);
    const Phrase a2 = [&] {
        Phrase p = a;
        std::erase_if(p, [](const Note& x) { return x.step >= 24; });
        p.push_back({24, 8, ScaleNote(t, 7)});
        return p;
    }();
    const Phrase bPart = MakePhrase(t, t.chordsB, false);
    std::vector<const Phrase*> order{&a, &a2, &bPart, &a2};
    order.resize(size_t(t.bars / 4));
    for (size_t ph = 0; ph < order.size(); ++ph)
        for (const Note& note : *order[ph]) {
            const float at = (ph * 32 + note.step) * e;
            const float f = NoteHz(float(note.pitch));
            if (leadPluck)
                AddPluck(lead, at, f, 0.7f, 0.997f);
            else
                AddBell(lead, at, f, 0.5f, std::min(0.6f, 0.15f + note.length * e * 0.5f),
                        bellRatio, 1.6f);
        }

    mix.Add(padL, t.calm ? 0.16f : 0.1f, -0.8f);
    mix.Add(padR, t.calm ? 0.16f : 0.1f, 0.8f);
    mix.Add(bass, t.calm ? 0.25f : 0.35f, 0);
    mix.Add(arp, 0.22f, -0.4f);
    mix.Add(lead, 0.3f, 0.2f);
    if (t.calm) {
        Buffer bells(kRate, len, true);
        for (int b = 0; b < t.bars; ++b) Jingle(bells, b * bar + 6 * e, 0.4f);
        mix.Add(bells, 0.06f, -0.3f);
    } else {
        Drums(t, mix, len);
    }

    // Space: a soft echo of everything, a little wider on the right.
    const size_t d = size_t(3 * e * kRate);
    const auto wetL = EchoLoop(mix.left, d, 0.3f), wetR = EchoLoop(mix.right, d * 2, 0.25f);
    Rendered r{2, kRate, std::vector<float>(2 * n)};
    for (size_t i = 0; i < n; ++i) {
        r.samples[2 * i] = mix.left[i] + 0.18f * wetR[i];
        r.samples[2 * i + 1] = mix.right[i] + 0.18f * wetL[i];
    }
    // Even loudness across tracks, never above the full-scale margin.
    const float gain = std::min(0.16f / Rms(r.samples), 0.89f / Peak(r.samples));
    for (float& x : r.samples) x *= gain;
    return r;
}

Track MakeTrack(int index) {
    using engine::core::Random;
    Track t{};
    t.calm = index == 0;
    t.root = 55 + Random::Range(0, 12);
    t.bpm = t.calm ? 76 : 108 + 4 * Random::Range(0, 9);
    t.chords = kProgressions[size_t(t.calm ? 0 : Random::Range(0, 5))];
    t.chordsB = kProgressions[size_t(Random::Range(0, 5))];
    for (int bars : {16, 12, 8})
        if (bars * t.BarSeconds() <= 40.0f) {
            t.bars = bars;
            break;
        }
    return t;
}

}  // namespace

void AddMusic(Catalogue& c) {
    for (int i = 0; i < 16; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "music_%02d", i);
        c.Add("musicList", name, ClipKind::Music, [i] { return RenderTrack(MakeTrack(i)); });
    }
}

}  // namespace content::audio::synth

// The game's short sounds and ride loops. Each recipe draws layers into a buffer; the helpers
// below finish one-shots (no DC, short edge fades, peak level) and loops (seamless join).
#include "content/audio/synth/catalogue.h"
#include "content/audio/synth/dsp.h"

#include <cmath>
#include <string>

namespace content::audio::synth {

namespace {

// Registers mono sound effects with a catalogue, each as a function that synthesises its samples
// when it is called. AddEffects passes the catalogue through the group functions, which pair a
// name with a recipe; OneShot or Loop wraps that recipe with a buffer, clean-up and final level.
// Recipes add layers on top of each other with the dsp.h generators, so their amplitudes set the
// balance within a sound and not its final loudness. Since recipes run after the group function
// has returned, they capture loop values by copy.
constexpr int kRate = 44100;
constexpr float kFullScale = 0.89f;  // -1 dBFS: headroom for lossy encoding
// Passed together with an explicit length, so that a tone or noise holds its level until the
// length cuts it off.
constexpr float kForever = 1e9f;     // a decay time that never decays

using Draw = std::function<void(Buffer&)>;

// Returns a closure that owns copies of its arguments, so it can run at any later time and gives
// every call a fresh buffer. The peak comes out at 0.89 * level: level 0.6 gives about 0.53,
// however loud the recipe drew its layers.
std::function<Rendered()> OneShot(float seconds, float level, Draw draw) {
    return [=] {
        Buffer b(kRate, seconds);
        draw(b);
        // The filter and the fades both change sample values, so they come before Normalize;
        // measuring the peak earlier would leave the finished sound off its level.
        HighPass(b.s, kRate, 25);
        FadeEdges(b.s, kRate);
        Normalize(b.s, kFullScale * level);
        // The leading 1 is the channel count; music.cpp passes 2 there, with left and right
        // samples interleaved.
        return Rendered{1, kRate, b.s};
    };
}

// Recipes for loops must keep sounding through the extra 0.3 s, because that tail is blended into
// the beginning. Steady tones should complete whole cycles in the nominal length so that both
// sides of the blend agree in phase: 70 Hz over 2 s is 140 cycles. There is no FadeEdges here, as
// it would put a dip in every repeat.
std::function<Rendered()> Loop(float seconds, float level, Draw draw) {
    return [=] {
        Buffer b(kRate, seconds + 0.3f);  // the overhang becomes the cross-fade into the start
        draw(b);
        HighPass(b.s, kRate, 25);
        // The length passed is the nominal one, without the overhang: 2 s is 88200 samples, while
        // the recipe drew about 101430.
        CloseLoop(b.s, size_t(seconds * kRate));
        Normalize(b.s, kFullScale * level);
        return Rendered{1, kRate, b.s};
    };
}

// Measures the buffer as allocated, so inside a Loop recipe it includes the overhang: 2.3 s for a
// 2 s loop.
float Length(const Buffer& b) {
    return b.Seconds(long(b.size()));
}

// Steady filtered noise over the whole buffer.
void Bed(Buffer& b, float low, float high, float amp, float q = 0.7f) {
    // The attack is 0 and the decay endless, so the noise is at full level from the first sample.
    // Passing low twice keeps the filter still where one-shots sweep it between two values.
    // Callers give low the larger number, as in 1400 and 120.
    AddNoise(b, 0, {amp, 0, kForever, Length(b), low, low, high, q});
}

// A short low tone that glides from one pitch to another. Its length follows from the decay, at
// five times as long: a decay of 0.25 asks for 1.25 s, which the caller's buffer should have room
// for.
void Thump(Buffer& b, float at, float from, float to, float amp, float decay) {
    AddTone(b, at, {from, to, amp, 0.002f, decay, decay * 5});
}

// Plays the pitches in list order, starting one every step seconds. The step does not shorten a
// bell, so with a decay longer than the step they ring over one another as a chord. An empty list
// draws nothing.
void Bells(Buffer& b, std::initializer_list<float> hz, float step, float amp, float decay,
           float ratio = 3.5f) {
    float at = 0;
    for (float f : hz) {
        AddBell(b, at, f, amp, decay, ratio, 1.8f);
        at += step;
    }
}

// Three layers starting together: a pitched knock, splinters and a burst of noise. The splinters
// follow the pitch at four times freq, so 420 puts them at 1680, while the noise stays the same
// for all pitches. Every layer scales with amp, so a caller can set a weaker second crack with one
// number.
void WoodCrack(Buffer& b, float at, float freq, float amp) {
    AddStrike(b, at, {freq, amp, 0.07f, 0.012f, 0.3f, {1.0f, 2.6f, 4.1f, 6.3f}});
    AddCrackle(b, at, 0.25f, 60, amp * 0.5f, freq * 4);
    AddNoise(b, at, {amp * 0.6f, 0.001f, 0.05f, 0.2f, 2500, 600, 60});
}

// Scatters small high strikes over length seconds above one noise burst. The random values are
// drawn while rendering, and braces evaluate from left to right, so reordering the Rand calls
// changes the result for the same random state.
void Shatter(Buffer& b, float length, float amp) {
    for (int i = 0; i < 28; ++i) {
        // Squaring crowds the strikes towards the start: a draw of 0.5 becomes 0.25, so about half
        // of them fall in the first quarter of length and the rest thin out.
        const float at = length * std::pow(Rand(0.0f, 1.0f), 2.0f);
        AddStrike(b, at,
                  {Rand(2500.0f, 6500.0f),
                   amp * Rand(0.3f, 1.0f),
                   Rand(0.02f, 0.08f),
                   0.002f,
                   0.8f,
                   {1.0f, 2.32f, 3.73f}});
    }
    AddNoise(b, 0, {amp * 0.5f, 0.001f, 0.12f, length, 9000, 4000, 2500});
}

// Two sustained saw tones roughly a major third apart. They are drawn in a buffer of their own so
// that the low-pass touches nothing already in b.
void Horn(Buffer& b) {
    Buffer tone(b.rate, Length(b));
    for (float f : {370.0f, 466.0f})
        AddTone(tone, 0, {f, f, 0.4f, 0.02f, kForever, 0.55f, Wave::Saw, 0.004f, 6});
    LowPass(tone.s, b.rate, 1500);
    // Runs to tone.size() but also indexes b.s, so tone must never be longer than b; it is built
    // from b's own rate and length for that reason.
    for (size_t i = 0; i < tone.size(); ++i) b.s[i] += tone.s[i];
}

void Interface(Catalogue& c) {
    const std::string ui = "uiSelectionClip";
    c.Add(ui, "ui_select", ClipKind::Effect, OneShot(0.15f, 0.6f, [](Buffer& b) {
              // Glides upwards, while ui_back glides downwards, which tells the two apart by ear.
              AddTone(b, 0, {1200, 1500, 0.5f, 0.002f, 0.03f, 0.08f});
              AddBell(b, 0.01f, 1800, 0.2f, 0.04f);
          }));
    c.Add(ui, "ui_back", ClipKind::Effect, OneShot(0.16f, 0.55f, [](Buffer& b) {
              AddTone(b, 0, {700, 450, 0.6f, 0.002f, 0.05f, 0.12f, Wave::Triangle});
          }));
    c.Add(ui, "ui_confirm", ClipKind::Effect, OneShot(0.5f, 0.6f, [](Buffer& b) {
              Bells(b, {880, 1320}, 0.07f, 0.5f, 0.12f, 2.0f);
          }));

    const std::string gen = "genericSoundClip";
    c.Add(gen, "generic_time_up", ClipKind::Effect, OneShot(1.1f, 0.8f, [](Buffer& b) {
              float at = 0;
              for (float f : {660.0f, 523.0f, 392.0f}) {
                  // The notes start at 0, 0.17 and 0.34 s. The first two last 0.15 s and leave a
                  // small gap; the third fails the at < 0.3 test and rings for 0.7 s, ending at
                  // 1.04 s inside the 1.1 s buffer.
                  AddTone(b, at,
                          {f, f, 0.5f, 0.005f, 0.2f, at < 0.3f ? 0.15f : 0.7f, Wave::Triangle,
                           0.01f, 6});
                  at += 0.17f;
              }
          }));
    c.Add(gen, "generic_crystal", ClipKind::Effect, OneShot(0.9f, 0.7f, [](Buffer& b) {
              Bells(b, {1568, 2093, 2637}, 0.05f, 0.4f, 0.18f, 2.0f);
              // The three bells before it start at 0, 0.05 and 0.10 s, so this higher one arrives
              // after a slightly longer wait.
              AddBell(b, 0.18f, 3136, 0.2f, 0.2f, 1.41f);
          }));
    c.Add(gen, "generic_tick", ClipKind::Effect, OneShot(0.12f, 0.6f, [](Buffer& b) {
              AddStrike(b, 0, {1800, 0.7f, 0.02f, 0.002f, 0.5f, {1.0f, 2.7f}});
          }));
}

void Items(Catalogue& c) {
    const std::string it = "itemClip";
    // The frequency is also part of the name, as in item_coin_1760, so retuning a variant renames
    // it for whoever looks it up. The same holds for the other loops that build names from f.
    for (float f : {1760.0f, 1976.0f, 2093.0f})
        c.Add(it, "item_coin_" + std::to_string(int(f)), ClipKind::Effect,
              OneShot(0.5f, 0.7f, [f](Buffer& b) {
                  Bells(b, {f, f * 1.5f}, 0.06f, 0.5f, 0.1f);
              }));
    for (int v = 0; v < 3; ++v)
        c.Add(it, "item_speed_" + std::to_string(v), ClipKind::Effect,
              OneShot(0.6f, 0.75f, [v](Buffer& b) {
                  // Writing 400.0f keeps the sum a float. With a plain 400 it would be an int that
                  // depends on v, and braces reject that narrowing conversion.
                  AddNoise(b, 0, {0.6f, 0.05f, 0.25f, 0.55f, 400.0f + 150 * v, 6000, 200, 1.4f});
                  AddTone(b, 0,
                          {300.0f + 60 * v, 1200.0f + 200 * v, 0.25f, 0.02f, 0.2f, 0.4f,
                           Wave::Triangle});
              }));
    for (int v = 0; v < 3; ++v)
        c.Add(it, "item_time_" + std::to_string(v), ClipKind::Effect,
              OneShot(0.7f, 0.7f, [v](Buffer& b) {
                  AddStrike(b, 0, {2500, 0.5f, 0.015f, 0.002f, 0.5f, {1.0f, 2.1f}});
                  AddStrike(b, 0.1f, {2000, 0.5f, 0.015f, 0.002f, 0.5f, {1.0f, 2.1f}});
                  // Each variant raises the bell by 12 percent over the one before: 1320, about
                  // 1478, then about 1656. The two ticks ahead of it are the same in all variants.
                  AddBell(b, 0.2f, 1320.0f * std::pow(1.12f, v), 0.5f, 0.14f, 2.0f);
              }));
    for (float f : {1047.0f, 1175.0f, 1319.0f})
        c.Add(it, "item_check_" + std::to_string(int(f)), ClipKind::Effect,
              OneShot(0.6f, 0.7f, [f](Buffer& b) {
                  AddBell(b, 0, f, 0.5f, 0.12f, 1.41f, 1.5f);
                  AddBell(b, 0.08f, f * 2, 0.25f, 0.1f, 1.41f, 1.0f);
              }));
    c.Add(it, "item_checkpoint", ClipKind::Effect, OneShot(1.2f, 0.8f, [](Buffer& b) {
              Bells(b, {523, 659, 784, 1047}, 0.08f, 0.4f, 0.25f, 2.0f);
              // Enters at 0.24 s together with the fourth bell (three steps of 0.08) and on the
              // same 1047 pitch, so it prolongs that last note.
              AddTone(b, 0.24f, {1047, 1047, 0.15f, 0.05f, 0.4f, 0.9f, Wave::Triangle, 0.006f});
          }));
    c.Add(it, "item_bomb", ClipKind::Effect, OneShot(1.3f, 1.0f, [](Buffer& b) {
              // With a decay of 0.25 the thump lasts 1.25 s, just inside the 1.3 s buffer.
              Thump(b, 0, 120, 35, 0.9f, 0.25f);
              AddNoise(b, 0, {0.7f, 0.002f, 0.35f, 1.2f, 3000, 200, 30});
              AddCrackle(b, 0.05f, 0.6f, 40, 0.25f, 900);
          }));
    c.Add(it, "item_energy", ClipKind::Effect, OneShot(0.6f, 0.7f, [](Buffer& b) {
              AddTone(b, 0, {200, 1600, 0.35f, 0.01f, 0.3f, 0.35f, Wave::Saw, 0.03f, 18});
              AddBell(b, 0.3f, 2000, 0.3f, 0.08f, 2.0f);
          }));
    c.Add(it, "item_heart", ClipKind::Effect, OneShot(0.6f, 0.7f, [](Buffer& b) {
              AddTone(b, 0, {440, 660, 0.5f, 0.01f, 0.1f, 0.12f});
              // Picks up at 0.12 s, exactly where the first tone ends, and from the 660 it had
              // reached, so the two are heard as one rising line. Move the start, length or pitch
              // of one and the other has to follow.
              AddTone(b, 0.12f, {660, 880, 0.5f, 0.01f, 0.15f, 0.3f});
              AddBell(b, 0.12f, 1760, 0.15f, 0.15f, 2.0f);
          }));
    c.Add(it, "item_teleport", ClipKind::Effect, OneShot(0.9f, 0.75f, [](Buffer& b) {
              // Four overlapping glides begin 0.06 s apart. They start at 300, 375, 450 and 525
              // and end at 2400, 2640, 2880 and 3120; the last stops at 0.78 s, before the buffer
              // does.
              for (int k = 0; k < 4; ++k)
                  AddTone(b, k * 0.06f,
                          {300.0f * (1 + k * 0.25f), 2400.0f * (1 + k * 0.1f), 0.25f, 0.05f, 0.4f,
                           0.6f, Wave::Triangle});
              AddNoise(b, 0, {0.3f, 0.2f, 0.3f, 0.8f, 500, 8000, 300, 2.0f});
          }));
}

void Abilities(Catalogue& c) {
    const std::string eq = "equipClip";
    c.Add(eq, "equip_spring", ClipKind::Effect, OneShot(0.6f, 0.8f, [](Buffer& b) {
              // The fields are filled by position, so the wave has to be written out here to reach
              // the two that follow it.
              AddTone(b, 0, {180, 420, 0.6f, 0.003f, 0.25f, 0.55f, Wave::Sine, 0.15f, 14});
              AddStrike(b, 0, {900, 0.3f, 0.05f, 0.003f, 0.7f, {1.0f, 2.76f, 5.4f}});
          }));
    c.Add(eq, "equip_rocket", ClipKind::Effect, OneShot(1.0f, 0.85f, [](Buffer& b) {
              AddNoise(b, 0, {0.7f, 0.02f, 0.4f, 0.95f, 1200, 6000, 100, 1.2f});
              AddTone(b, 0, {90, 60, 0.3f, 0.01f, 0.3f, 0.8f, Wave::Saw});
          }));
    for (int v = 0; v < 2; ++v)
        c.Add(eq, "equip_shockwave_" + std::to_string(v), ClipKind::Effect,
              OneShot(1.1f, 0.9f, [v](Buffer& b) {
                  // The second variant moves its layers in opposite directions: the thump starts
                  // higher, at 105 instead of 90, and the noise sweep starts lower, at 3200
                  // instead of 4000.
                  Thump(b, 0, 90.0f + 15 * v, 30, 0.8f, 0.3f);
                  AddNoise(b, 0, {0.5f, 0.005f, 0.4f, 1.0f, 4000.0f - 800 * v, 300, 60, 1.5f});
              }));
    c.Add(eq, "equip_magnet", ClipKind::Effect, OneShot(0.5f, 0.65f, [](Buffer& b) {
              AddTone(b, 0, {300, 900, 0.4f, 0.01f, 0.3f, 0.3f, Wave::Triangle, 0.05f, 20});
              AddBell(b, 0.25f, 1760, 0.3f, 0.06f, 2.0f);
          }));

    // The loops of the abilities that last: the thrust's roar, the shield's hum, the climb
    // assist's push.
    c.Add("", "snd_thrust", ClipKind::Loop, Loop(2.0f, 0.7f, [](Buffer& b) {
              Bed(b, 1400, 120, 0.6f, 1.5f);
              // An attack of 0 and a length of Length(b) keep the tone level from the first sample
              // to the end of the overhang; a fade-in here could be heard at each repeat.
              AddTone(b, 0, {70, 70, 0.25f, 0, kForever, Length(b), Wave::Saw, 0.01f, 4});
          }));
    c.Add("", "snd_shield", ClipKind::Loop, Loop(2.0f, 0.6f, [](Buffer& b) {
              // Harmonics of 220 whose level falls as 1/h: 0.35, 0.175 and about 0.117.
              for (int h : {1, 2, 3})
                  AddTone(b, 0, {220.0f * h, 220.0f * h, 0.35f / h, 0, kForever, Length(b)});
              // The gain swings between 0.5 and 1. One cycle takes a second, so at 2 s it is back
              // where it was at 0 and the overhang matches the start it is blended into.
              for (size_t k = 0; k < b.size(); ++k)  // a slow shimmer, two beats per loop
                  b.s[k] *= 0.75f + 0.25f * std::sin(2 * kPi * b.Seconds(long(k)));
          }));
    c.Add("", "snd_climb", ClipKind::Loop, Loop(2.0f, 0.6f, [](Buffer& b) {
              Bed(b, 700, 90, 0.5f);
              AddTone(b, 0, {110, 110, 0.2f, 0, kForever, Length(b), Wave::Square, 0.01f, 2});
          }));
}

void Purchases(Catalogue& c) {
    const std::string buy = "buyClip";
    c.Add(buy, "buy_pieces", ClipKind::Effect, OneShot(0.8f, 0.75f, [](Buffer& b) {
              for (int k = 0; k < 3; ++k)
                  AddStrike(
                      b, k * 0.085f,
                      {900.0f + 120 * k, 0.5f, 0.08f, 0.003f, 0.8f, {1.0f, 2.76f, 5.4f, 8.93f}});
              // The strikes fall at 0, 0.085 and 0.17 s, so the bell at 0.26 lands about where a
              // fourth one would and closes the rhythm.
              AddBell(b, 0.26f, 1568, 0.3f, 0.15f, 2.0f);
          }));
    c.Add(buy, "buy_equip", ClipKind::Effect, OneShot(0.5f, 0.7f, [](Buffer& b) {
              AddStrike(b, 0, {3000, 0.4f, 0.01f, 0.002f, 0.5f, {1.0f, 1.9f}});
              AddStrike(b, 0.04f, {1200, 0.5f, 0.03f, 0.002f, 0.5f, {1.0f, 2.3f}});
              AddBell(b, 0.06f, 1568, 0.35f, 0.1f, 2.0f);
          }));
    c.Add(buy, "buy_refused", ClipKind::Effect, OneShot(0.35f, 0.6f, [](Buffer& b) {
              // Two equal notes of 0.11 s, with 0.03 s of silence between them.
              for (float at : {0.0f, 0.14f})
                  AddTone(b, at, {165, 155, 0.6f, 0.005f, 0.08f, 0.11f, Wave::Triangle});
          }));
    c.Add(buy, "buy_gems_added", ClipKind::Effect, OneShot(0.9f, 0.75f, [](Buffer& b) {
              Bells(b, {1319, 1760, 2217, 2637}, 0.06f, 0.4f, 0.15f, 2.0f);
          }));
    c.Add(buy, "buy_gems_paid", ClipKind::Effect, OneShot(0.8f, 0.7f, [](Buffer& b) {
              // Walks down through the upper three pitches that buy_gems_added climbs, so paying
              // sounds like the reverse of receiving.
              Bells(b, {2637, 2217, 1760}, 0.06f, 0.4f, 0.13f, 2.0f);
          }));
    c.Add(buy, "buy_gifts_added", ClipKind::Effect, OneShot(0.9f, 0.75f, [](Buffer& b) {
              for (int k = 0; k < 6; ++k)
                  AddBell(b, k * 0.07f + Rand(0.0f, 0.02f), Rand(1700.0f, 2700.0f), 0.35f, 0.09f);
          }));
    c.Add(buy, "buy_gifts_paid", ClipKind::Effect, OneShot(0.7f, 0.7f, [](Buffer& b) {
              Bells(b, {1319, 1175, 988}, 0.08f, 0.4f, 0.1f);
          }));
    c.Add(buy, "buy_attention", ClipKind::Effect, OneShot(0.9f, 0.7f, [](Buffer& b) {
              Bells(b, {1568, 1568}, 0.18f, 0.45f, 0.18f, 2.76f);
          }));
    c.Add(buy, "buy_selected", ClipKind::Effect, OneShot(0.4f, 0.6f, [](Buffer& b) {
              AddStrike(b, 0, {2200, 0.3f, 0.01f, 0.002f, 0.5f, {1.0f, 1.9f}});
              AddBell(b, 0.02f, 1175, 0.4f, 0.08f, 2.0f);
          }));
}

void Breaking(Catalogue& c) {
    const std::string br = "breakSoundClip";
    // Gives the whole group its name prefix and a common level of 0.9. It may capture by reference
    // because it is called only within this function; the recipes passed to it run later and so
    // must hold their own copies.
    auto add = [&](const std::string& name, float seconds, Draw d) {
        c.Add(br, "break_" + name, ClipKind::Effect, OneShot(seconds, 0.9f, std::move(d)));
    };
    add("campfire", 1.3f, [](Buffer& b) {
        AddCrackle(b, 0, 1.1f, 90, 0.4f, 1500);
        AddNoise(b, 0, {0.6f, 0.01f, 0.3f, 1.2f, 1200, 300, 60, 1.2f});
        Thump(b, 0, 100, 50, 0.4f, 0.1f);
    });
    for (float f : {420.0f, 380.0f, 460.0f})
        add("fence_" + std::to_string(int(f)), 0.7f, [f](Buffer& b) {
            WoodCrack(b, 0, f, 0.7f);
            // A weaker second break 0.09 s later and a fifth lower in frequency: 336 after 420.
            WoodCrack(b, 0.09f, f * 0.8f, 0.4f);
        });
    for (float f : {150.0f, 130.0f, 170.0f})
        add("rock_" + std::to_string(int(f)), 0.8f, [f](Buffer& b) {
            AddNoise(b, 0, {0.6f, 0.002f, 0.2f, 0.7f, 1500, 300, 40});
            AddStrike(b, 0, {f, 0.7f, 0.1f, 0.01f, 0.2f, {1.0f, 1.9f, 3.1f}});
            AddCrackle(b, 0.02f, 0.4f, 120, 0.3f, 800);
        });
    for (float f : {250.0f, 220.0f, 280.0f})
        add("tree_" + std::to_string(int(f)), 1.3f, [f](Buffer& b) {
            // The creak lasts 0.6 s and the trunk's crack comes at 0.45, so the creak is still
            // sounding when the wood gives way.
            AddTone(b, 0, {120, 85, 0.25f, 0.1f, 0.4f, 0.6f, Wave::Saw, 0.03f, 9});
            WoodCrack(b, 0.45f, f, 0.8f);
            AddCrackle(b, 0.5f, 0.6f, 40, 0.3f, 1200);
        });
    for (float f : {700.0f, 800.0f})
        add("bark_" + std::to_string(int(f)), 0.5f, [f](Buffer& b) {
            AddStrike(b, 0, {f, 0.5f, 0.04f, 0.005f, 0.4f, {1.0f, 2.9f, 4.8f}});
            AddCrackle(b, 0, 0.25f, 160, 0.4f, 2500);
        });
    for (float f : {110.0f, 100.0f, 125.0f})
        add("barrel_" + std::to_string(int(f)), 0.9f, [f](Buffer& b) {
            AddStrike(b, 0, {f, 0.8f, 0.15f, 0.01f, 0.3f, {1.0f, 1.5f, 2.0f, 2.9f}});
            WoodCrack(b, 0.02f, 400, 0.4f);
            // Three loose pieces at 0.12, 0.21 and 0.30 s. Their pitches are drawn at render time,
            // so they are not fixed by the variant's f.
            for (int k = 0; k < 3; ++k)
                AddStrike(b, 0.12f + k * 0.09f,
                          {Rand(600.0f, 900.0f), 0.3f, 0.04f, 0.003f, 0.4f, {1.0f, 2.6f, 4.1f}});
        });
    for (float f : {300.0f, 340.0f})
        add("box_" + std::to_string(int(f)), 0.6f, [f](Buffer& b) {
            AddNoise(b, 0, {0.6f, 0.002f, 0.08f, 0.3f, 3000, 800, 100});
            AddCrackle(b, 0, 0.3f, 100, 0.35f, 1500);
            AddStrike(b, 0, {f, 0.5f, 0.05f, 0.006f, 0.3f, {1.0f, 2.4f, 3.8f}});
        });
    // The name takes tenths of a second, giving break_ice_6 and break_ice_8. The length only
    // spreads the shards; both variants use a 1 s buffer, which leaves the late ones time to ring
    // out.
    for (float len : {0.6f, 0.8f})
        add("ice_" + std::to_string(int(len * 10)), 1.0f, [len](Buffer& b) {
            Shatter(b, len, 0.5f);
            Thump(b, 0, 200, 90, 0.3f, 0.05f);
        });
    add("pipe", 2.0f, [](Buffer& b) {
        AddStrike(b, 0, {320, 0.8f, 0.8f, 0.004f, 0.85f, {1.0f, 2.76f, 5.40f, 8.93f}});
        // The fundamentals, 320 and 327, differ by 7 Hz, which is heard as seven swells a second.
        AddStrike(b, 0.004f, {327, 0.4f, 0.6f, 0.002f, 0.85f, {1.0f, 2.76f}});  // beating
    });
    for (float f : {2500.0f, 2200.0f, 2800.0f})
        add("snow_" + std::to_string(int(f)), 0.6f, [f](Buffer& b) {
            AddNoise(b, 0, {0.7f, 0.004f, 0.12f, 0.5f, f, 600, 80});
            AddCrackle(b, 0, 0.2f, 150, 0.15f, 1200);
            Thump(b, 0, 90, 50, 0.4f, 0.08f);
        });
    for (float f : {1400.0f, 1250.0f, 1550.0f})
        add("trap_" + std::to_string(int(f)), 0.6f, [f](Buffer& b) {
            AddStrike(b, 0, {f, 0.7f, 0.05f, 0.002f, 0.7f, {1.0f, 2.4f, 3.9f}});
            // The second strike and the saw tone share a start 0.03 s after the first strike, so
            // the trap is heard as a click followed by a clank.
            AddStrike(b, 0.03f, {600, 0.5f, 0.06f, 0.002f, 0.6f, {1.0f, 2.7f}});
            AddTone(b, 0.03f, {250, 180, 0.3f, 0.002f, 0.1f, 0.3f, Wave::Saw, 0.1f, 25});
        });
    add("crystal", 1.4f, [](Buffer& b) {
        Shatter(b, 0.5f, 0.45f);
        Bells(b, {2093, 2637, 3136}, 0.07f, 0.35f, 0.3f, 2.0f);
    });
}

void Scenery(Catalogue& c) {
    const std::string sp = "specificClip";
    for (int v = 0; v < 2; ++v)
        c.Add(sp, "specific_spikes_" + std::to_string(v), ClipKind::Effect,
              OneShot(0.8f, 0.85f, [v](Buffer& b) {
                  AddNoise(b, 0, {0.5f, 0.1f, 0.3f, 0.5f, 500, 4000.0f + 800 * v, 200, 1.5f});
                  Shatter(b, 0.4f, 0.3f);
                  Thump(b, 0.05f, 140.0f + 20 * v, 70, 0.4f, 0.08f);
              }));
    c.Add(sp, "specific_horn", ClipKind::Effect, OneShot(0.6f, 0.8f, Horn));

    // Children on the slope: formant voices with a child's pitch.
    const Vowel a{800, 1200, 2500}, e{500, 1900, 2500}, i{300, 2300, 3000}, o{450, 800, 2500},
        u{300, 700, 2400};
    // One spoken call: the pitch moves from one value to the other over length seconds while the
    // vowel moves from v1 to v2. Equal vowels, as in "wheee", hold the mouth shape still.
    struct Call {
        const char* name;
        float length, from, to;
        Vowel v1, v2;
    };
    const Call calls[] = {{"wheee", 0.7f, 420, 650, i, i},
                          {"hey", 0.35f, 380, 330, e, i},
                          {"yay", 0.45f, 400, 480, a, i},
                          {"woo", 0.6f, 380, 520, u, o}};
    for (const Call& call : calls)
        c.Add("voiceClip", "voice_" + std::string(call.name), ClipKind::Effect,
              OneShot(call.length + 0.05f, 0.7f, [call](Buffer& b) {
                  AddVoice(b, 0, call.length, call.from, call.to, call.v1, call.v2, 0.6f);
              }));
    c.Add("voiceClip", "voice_ohoh", ClipKind::Effect, OneShot(0.6f, 0.7f, [o](Buffer& b) {
              AddVoice(b, 0, 0.22f, 360, 350, o, o, 0.6f);
              AddVoice(b, 0.3f, 0.25f, 300, 270, o, o, 0.6f);
          }));
    c.Add("voiceClip", "voice_haha", ClipKind::Effect, OneShot(0.6f, 0.7f, [a](Buffer& b) {
              // Syllables of 0.12 s start every 0.17 s. Their opening pitch drops from 430 to 415
              // to 400 while the target stays at 400, so each falls less than the last and the
              // third is flat.
              for (int k = 0; k < 3; ++k)
                  AddVoice(b, k * 0.17f, 0.12f, 430.0f - 15 * k, 400, a, a, 0.6f);
          }));

    // Moving scenery's own sounds, looked up by name.
    c.Add("", "car_engine", ClipKind::Loop, Loop(2.0f, 0.6f, [](Buffer& b) {
              // The tones get their own buffer so that the 500 Hz low-pass dulls them alone; the
              // bed is added to b afterwards and keeps its own filtering. As in Horn, tone must
              // not outgrow b.
              Buffer tone(b.rate, Length(b));
              AddTone(tone, 0, {40, 40, 0.5f, 0, kForever, Length(tone), Wave::Saw, 0.01f, 3});
              AddTone(tone, 0, {80, 80, 0.3f, 0, kForever, Length(tone), Wave::Square});
              LowPass(tone.s, b.rate, 500);
              for (size_t k = 0; k < tone.size(); ++k) b.s[k] += tone.s[k];
              Bed(b, 700, 60, 0.15f);
          }));
    c.Add("", "helicopter_rotor", ClipKind::Loop, Loop(2.0f, 0.6f, [](Buffer& b) {
              // Six chops a second make twelve in the 2 s loop. The count being whole matters: the
              // chop at 2.0 s in the overhang then falls on the one at 0, where any other rate
              // would stumble at the join.
              for (float at = 0; at < Length(b); at += 1.0f / 6)
                  AddNoise(b, at, {0.7f, 0.005f, 0.05f, 0.15f, 500, 300, 40, 1.2f});
              AddTone(b, 0, {900, 900, 0.05f, 0, kForever, Length(b), Wave::Triangle, 0.002f, 2});
          }));
    c.Add("", "animal_call", ClipKind::Effect, OneShot(0.6f, 0.6f, [](Buffer& b) {
              for (int k = 0; k < 4; ++k)
                  AddTone(b, k * 0.12f, {3000, 4500, 0.5f, 0.005f, 0.04f, 0.08f});
          }));
}

void Ride(Catalogue& c) {
    c.Add("sndClips", "player_land", ClipKind::Effect, OneShot(0.5f, 0.9f, [](Buffer& b) {
              Thump(b, 0, 110, 45, 0.8f, 0.08f);
              AddNoise(b, 0, {0.5f, 0.003f, 0.1f, 0.4f, 2200, 500, 60});
          }));
    c.Add("sndClips", "player_crash", ClipKind::Effect, OneShot(1.2f, 0.9f, [](Buffer& b) {
              Thump(b, 0, 130, 40, 0.7f, 0.12f);
              AddCrackle(b, 0, 0.3f, 120, 0.35f, 900);
              // The noise joins at 0.15 s, after the impact, and its 1 s length ends at 1.15,
              // still inside the 1.2 s buffer.
              AddNoise(b, 0.15f, {0.4f, 0.1f, 0.5f, 1.0f, 5000, 300, 80, 1.5f});
              AddTone(b, 0.2f, {800, 150, 0.2f, 0.05f, 0.5f, 0.9f, Wave::Triangle});
          }));

    c.Add("", "snd_snow", ClipKind::Loop, Loop(2.0f, 0.7f, [](Buffer& b) {
              Bed(b, 5000, 1500, 0.5f);
              // Spans Length(b), not the nominal 2 s, so that the overhang crackles too and the
              // texture does not thin out at the join.
              AddCrackle(b, 0, Length(b), 40, 0.08f, 3000);
          }));
    c.Add("", "snd_turn", ClipKind::Loop, Loop(2.0f, 0.7f, [](Buffer& b) {
              Bed(b, 1800, 300, 0.5f, 1.5f);
              Bed(b, 900, 200, 0.3f);
          }));
    c.Add("", "snd_surface", ClipKind::Loop, Loop(2.0f, 0.7f, [](Buffer& b) {
              Bed(b, 250, 40, 0.6f);
              // The spacing must divide the loop length: 0.25 s gives eight knocks in 2 s, and
              // those at 2.0 and 2.25 s in the overhang coincide with the ones at 0 and 0.25.
              for (float at = 0; at < Length(b); at += 0.25f)  // planks under the runners
                  AddStrike(b, at, {160, 0.3f, 0.04f, 0.004f, 0.3f, {1.0f, 2.3f}});
          }));
    c.Add("", "snd_ice", ClipKind::Loop, Loop(2.0f, 0.6f, [](Buffer& b) {
              Bed(b, 4500, 2000, 0.5f, 4.0f);
              AddTone(b, 0, {2200, 2200, 0.04f, 0, kForever, Length(b), Wave::Sine, 0.01f, 1.5f});
          }));
    c.Add("", "snd_fly", ClipKind::Loop, Loop(3.0f, 0.7f, [](Buffer& b) {
              Bed(b, 600, 80, 0.5f, 2.0f);
              Bed(b, 1200, 300, 0.2f);
              // The divisor 3.0f is the loop length given above, and the two must change together
              // or the gust would jump at the join. The gain runs from 0.7 to 1.3; going over 1
              // does no harm because Normalize comes afterwards.
              for (size_t k = 0; k < b.size(); ++k)  // a slow gust, one per loop
                  b.s[k] *= 1 + 0.3f * std::sin(2 * kPi * b.Seconds(long(k)) / 3.0f);
          }));
    c.Add("", "snd_protectSpeed", ClipKind::Loop, Loop(2.0f, 0.6f, [](Buffer& b) {
              for (int h : {1, 2, 3, 4, 6})
                  AddTone(b, 0, {110.0f * h, 110.0f * h, 0.4f / h, 0, kForever, Length(b)});
              // Four cycles a second with the gain between 0.6 and 1. The rate times the 2 s
              // length must stay a whole number for the loop to close.
              for (size_t k = 0; k < b.size(); ++k)  // shimmer, eight beats per loop
                  b.s[k] *= 0.8f + 0.2f * std::sin(2 * kPi * 4 * b.Seconds(long(k)));
          }));
    c.Add("", "snd_boost", ClipKind::Loop, Loop(2.0f, 0.7f, [](Buffer& b) {
              Bed(b, 900, 60, 0.6f);
              AddTone(b, 0, {55, 55, 0.2f, 0, kForever, Length(b), Wave::Triangle});
          }));
}

}  // namespace

// The groups share nothing but the catalogue, and none reads what another has added.
void AddEffects(Catalogue& c) {
    Interface(c);
    Items(c);
    Abilities(c);
    Purchases(c);
    Breaking(c);
    Scenery(c);
    Ride(c);
}

}  // namespace content::audio::synth

// Checks what sledge-synth wrote into the build: every clip of the manifest decodes, sounds,
// stays in range and fits its use; loops join without a seam.
#include "content/audio/sound_catalogue.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace {

using content::audio::SoundCatalogue;

// Decodes each clip listed in the manifest to float samples and measures level, length, channel
// count and edges against the kind of clip it is. The seam and edge checks work on one channel at
// a time, so interleaved samples go through Channel first. LoopSeamCheck tries those two checks on
// made-up sine waves, so that their verdict on real clips means something.
struct Decoded {
    int channels = 0, rate = 0;
    std::vector<float> s;  // interleaved
    float Peak() const {
        float p = 0;
        for (float x : s) p = std::max(p, std::fabs(x));
        return p;
    }
};

// An unreadable clip comes back with no samples and zero channels and rate, so callers must check
// `s` before dividing by either.
Decoded Decode(const std::filesystem::path& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return d;
    d.channels = info.channels;
    d.rate = info.samplerate;
    d.s.resize(size_t(info.frames * info.channels));
    // Trims the buffer to the frames really read, in case the header promised more than the data
    // holds.
    d.s.resize(size_t(sf_readf_float(f, d.s.data(), info.frames) * info.channels));
    sf_close(f);
    return d;
}

// Expects from <= to <= s.size(), since the difference is unsigned. The sum runs in double so that
// long clips keep their precision, and an empty range gives 0 rather than a division by zero.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(std::max<size_t>(1, to - from))));
}

// A loop joins when the step from its last sample to its first is no bigger than the steps
// inside it.
testing::AssertionResult JoinsWithoutJump(const std::vector<float>& mono) {
    // Needs at least two samples, or there is no step to index.
    std::vector<float> steps;
    for (size_t i = 1; i < mono.size(); ++i) steps.push_back(std::fabs(mono[i] - mono[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile rather than the maximum, so that a few stray clicks inside the clip
    // cannot excuse a bad join. With 8000 samples there are 7999 steps and index 7991 is taken,
    // leaving the seven largest out.
    const float typical = steps[size_t(steps.size() * 0.999)];
    const float join = std::fabs(mono.front() - mono.back());
    // The small constant keeps near-silent clips, whose typical step is close to zero, from
    // failing on rounding.
    if (join > 1.5f * typical + 1e-3f)
        return testing::AssertionFailure() << "join step " << join << " vs " << typical;
    return testing::AssertionSuccess();
}

// A steady loop is as loud at both edges as in its middle: nobody faded it like a one-shot.
testing::AssertionResult SteadyAtEdges(const std::vector<float>& mono, int rate) {
    // A hundredth of a second, 80 samples at 8000 Hz. The clip must be at least that long, or the
    // start of the tail wraps around.
    const size_t edge = size_t(rate / 100);
    const float whole = Rms(mono, 0, mono.size());
    const float head = Rms(mono, 0, edge), tail = Rms(mono, mono.size() - edge, mono.size());
    if (head < 0.3f * whole || tail < 0.3f * whole)
        return testing::AssertionFailure() << "edges " << head << ", " << tail << " of " << whole;
    return testing::AssertionSuccess();
}

// Takes every channels-th sample from c on: for stereo, c = 1 picks samples 1, 3, 5. The channel
// count must not be zero, or the loop never advances.
std::vector<float> Channel(const Decoded& d, int c) {
    std::vector<float> out;
    for (size_t i = size_t(c); i < d.s.size(); i += size_t(d.channels)) out.push_back(d.s[i]);
    return out;
}

nlohmann::json Manifest() {
    std::ifstream in(SoundCatalogue::Directory() / "manifest.json");
    // An absent manifest becomes an empty object, so the tests fail on their `contains` checks
    // with a readable message.
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

TEST(LoopSeamCheck, TellsAJoinedLoopFromACutOne) {
    const int rate = 8000;
    std::vector<float> whole(8000), cut(7950);
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = std::sin(2 * 3.14159265f * 10 * i / rate);
    // The last of 7950 samples is about -0.39 while the first is 0; the steps inside are at most
    // about 0.008, so the join stands out.
    std::copy(whole.begin(), whole.begin() + long(cut.size()), cut.begin());
    EXPECT_TRUE(JoinsWithoutJump(whole));  // ten whole cycles
    EXPECT_TRUE(SteadyAtEdges(whole, rate));
    EXPECT_FALSE(JoinsWithoutJump(cut));  // stops mid-cycle
    std::vector<float> faded = whole;
    // Runs backwards from the end: the last sample is multiplied by 0, and the 80 samples of the
    // tail by less than 0.2.
    for (size_t i = 0; i < 400; ++i) faded[faded.size() - 1 - i] *= float(i) / 400;
    EXPECT_FALSE(SteadyAtEdges(faded, rate));
}

TEST(SynthesizedClips, TheGamesListsAreComplete) {
    const nlohmann::json m = Manifest();
    ASSERT_TRUE(m.contains("lists")) << "no manifest in " << SoundCatalogue::Directory();
    const std::map<std::string, size_t> sizes{
        {"uiSelectionClip", 3}, {"genericSoundClip", 3}, {"itemClip", 17},    {"equipClip", 5},
        {"buyClip", 9},         {"breakSoundClip", 27},  {"specificClip", 3}, {"voiceClip", 6},
        {"musicList", 16},      {"sndClips", 2}};
    for (const auto& [list, size] : sizes) {
        ASSERT_TRUE(m["lists"].contains(list)) << list;
        EXPECT_EQ(m["lists"][list].size(), size) << list;
        for (const auto& name : m["lists"][list]) EXPECT_TRUE(m["clips"].contains(name)) << name;
    }
    for (const char* loop : {"snd_snow", "snd_turn", "snd_surface", "snd_ice", "snd_fly",
                             "snd_protectSpeed", "snd_boost"})
        EXPECT_EQ(m["clips"][loop]["kind"], "loop") << loop;
}

TEST(SynthesizedClips, EveryClipSoundsWithinRangeAndFitsItsUse) {
    const nlohmann::json m = Manifest();
    ASSERT_TRUE(m.contains("clips"));
    // Names from these three lists must be mono; the set lets the clip loop below ask by name.
    std::set<std::string> positional;
    for (const char* list : {"breakSoundClip", "specificClip", "voiceClip"})
        for (const auto& name : m["lists"][list]) positional.insert(name);

    for (const auto& [name, clip] : m["clips"].items()) {
        SCOPED_TRACE(name);
        const Decoded d = Decode(SoundCatalogue::Directory() / clip["file"].get<std::string>());
        ASSERT_GT(d.s.size(), 0u);
        EXPECT_LE(d.Peak(), 1.0f);
        // The peak alone would accept a single click in silence; the RMS bound after it asks for
        // sound throughout.
        EXPECT_GT(d.Peak(), 0.3f);
        EXPECT_GT(Rms(d.s, 0, d.s.size()), 0.01f);
        if (positional.count(name)) {
            EXPECT_EQ(d.channels, 1) << "only mono clips are placed";
        }
        // Samples divided by channels are frames: 1,764,000 stereo samples at 44,100 Hz make 20
        // seconds.
        const float seconds = float(d.s.size() / size_t(d.channels)) / float(d.rate);
        const std::string kind = clip["kind"];
        if (kind == "music") {
            EXPECT_GE(seconds, 20.0f);
            EXPECT_LE(seconds, 40.0f);
        }
        if (kind == "effect") {  // faded in and out: no click at either edge
            EXPECT_LT(std::fabs(d.s.front()), 0.05f);
            EXPECT_LT(std::fabs(d.s.back()), 0.05f);
        }
        // Effects skip the seam check because they do not repeat. Music must join too, but only a
        // "loop" must also be equally loud at its edges, so music may swell and fade.
        for (int c = 0; kind != "effect" && c < d.channels; ++c) {
            EXPECT_TRUE(JoinsWithoutJump(Channel(d, c)));
            if (kind == "loop") {
                EXPECT_TRUE(SteadyAtEdges(Channel(d, c), d.rate));
            }
        }
    }
}

}  // namespace

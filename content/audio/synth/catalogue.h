#pragma once
// Everything sledge-synth renders: each clip has a unique name (its file's stem), a kind and a
// recipe; the game's clip lists name their clips in id order. The manifest written next to
// the files carries both, so the game never hard-codes a file name.
#include <functional>
#include <string>
#include <vector>

namespace content::audio::synth {

enum class ClipKind { Effect, Loop, Music };

struct Rendered {
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;  // interleaved
};

struct ClipRecipe {
    std::string name;
    ClipKind kind;
    std::function<Rendered()> render;
};

struct ClipList {
    std::string name;
    std::vector<std::string> clips;
};

struct Catalogue {
    std::vector<ClipRecipe> clips;
    std::vector<ClipList> lists;
    // Adds a clip, and appends it to list (unless empty) as its next id.
    void Add(const std::string& list, std::string name, ClipKind kind,
             std::function<Rendered()> render);
};

void AddEffects(Catalogue& c);  // interface, pickups, abilities, breaking, voices, ride loops
void AddMusic(Catalogue& c);    // the sixteen tracks of musicList
Catalogue Build();

}  // namespace content::audio::synth

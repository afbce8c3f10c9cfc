#pragma once
// AnimClip: keyframed tracks over a duration, looping or not, plus named events at clip times.
// A track drives one property (see AnimBindings) of one object addressed by a path below the
// animator's object ("" is the object itself, "panel/title" a grandchild). Key values are kept
// as vec4 of which a track uses its first `components`; keys are sorted by time.
#include <glm/glm.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine::anim {

enum class Interpolation { Linear, Constant };

struct AnimKey {
    float time = 0;
    glm::vec4 value{0.0f};
};

struct AnimTrack {
    std::string path;
    std::string property;
    int components = 1;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<AnimKey> keys;

    // Holds the first key before it and the last key after it.
    glm::vec4 Sample(float time) const;
};

struct AnimClipEvent {
    float time = 0;
    std::string name;
};

struct AnimClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimClipEvent> events;
};

// Builders for clips written in code: a track of (time, value) keys, and a clip of tracks.
AnimTrack MakeTrack(std::string path, std::string property, int components,
                    std::initializer_list<std::pair<float, glm::vec4>> keys,
                    Interpolation interpolation = Interpolation::Linear);
std::shared_ptr<AnimClip> MakeClip(float duration, std::vector<AnimTrack> tracks);

}  // namespace engine::anim

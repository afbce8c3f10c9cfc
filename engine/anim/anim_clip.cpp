/*
 * Samples a track at a time and builds tracks and clips in code. MakeTrack keeps the keys in the
 * order given and does not sort them, while Sample's search relies on rising times.
 */
#include "engine/anim/anim_clip.h"

#include <algorithm>

namespace engine::anim {

glm::vec4 AnimTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly inside the track, so this is never begin() or
    // end() and next - 1 is valid. Keys at 0, 1 and 3 with time 2 give a = 1, b = 3 and a blend of
    // 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (interpolation == Interpolation::Constant || b.time <= a.time) return a.value;
    return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

AnimTrack MakeTrack(std::string path, std::string property, int components,
                    std::initializer_list<std::pair<float, glm::vec4>> keys,
                    Interpolation interpolation) {
    AnimTrack t;
    t.path = std::move(path);
    t.property = std::move(property);
    t.components = components;
    t.interpolation = interpolation;
    for (const auto& [time, value] : keys) t.keys.push_back({time, value});
    return t;
}

std::shared_ptr<AnimClip> MakeClip(float duration, std::vector<AnimTrack> tracks) {
    auto clip = std::make_shared<AnimClip>();
    clip->duration = duration;
    clip->tracks = std::move(tracks);
    return clip;
}

}  // namespace engine::anim

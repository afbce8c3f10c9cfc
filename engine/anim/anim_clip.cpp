#include "engine/anim/anim_clip.h"

#include <algorithm>

namespace engine::anim {

glm::vec4 AnimTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (interpolation == Interpolation::Constant || b.time <= a.time) return a.value;
    return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace engine::anim

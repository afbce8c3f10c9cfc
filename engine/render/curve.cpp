/*
 * Curve and Gradient share one template that interpolates between sorted keys; both constructors
 * sort, and Evaluate relies on that order.
 */
#include "engine/render/curve.h"

#include <algorithm>

namespace engine::render {

namespace {
template <class V>
V EvaluateKeys(const std::vector<std::pair<float, V>>& keys, float t, const V& none) {
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Here t lies strictly between the first and last key, so hi is neither begin nor end. With
    // keys (0, 0) and (0.5, 1), t = 0.25 gives f = 0.5 and the value 0.5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const auto& k) { return v < k.first; });
    auto lo = hi - 1;
    const float span = hi->first - lo->first;
    const float f = span > 0 ? (t - lo->first) / span : 0.0f;
    return lo->second + (hi->second - lo->second) * f;
}

template <class V>
void SortKeys(std::vector<std::pair<float, V>>& keys) {
    // Stable, so two inner keys at the same time keep their given order and form a step, the later
    // one holding from that time on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}
}  // namespace

Curve::Curve(std::initializer_list<std::pair<float, float>> keys) : keys_(keys) {
    SortKeys(keys_);
}

float Curve::Evaluate(float t) const {
    return EvaluateKeys(keys_, t, 1.0f);
}

Gradient::Gradient(std::initializer_list<std::pair<float, glm::vec4>> keys) : keys_(keys) {
    SortKeys(keys_);
}

glm::vec4 Gradient::Evaluate(float t) const {
    return EvaluateKeys(keys_, t, glm::vec4(1.0f));
}

}  // namespace engine::render

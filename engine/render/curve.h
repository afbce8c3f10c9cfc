#pragma once
// Values that change over a normalised time 0..1 (a particle's life): a piecewise linear Curve
// of floats and a Gradient of colours. Keys are kept sorted; before the first key and after the
// last the end values hold. With no keys a curve reads 1 and a gradient white.
#include <glm/glm.hpp>

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine::render {

class Curve {
  public:
    Curve() = default;
    Curve(std::initializer_list<std::pair<float, float>> keys);
    float Evaluate(float t) const;
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<std::pair<float, float>> keys_;
};

class Gradient {
  public:
    Gradient() = default;
    Gradient(std::initializer_list<std::pair<float, glm::vec4>> keys);
    glm::vec4 Evaluate(float t) const;
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<std::pair<float, glm::vec4>> keys_;
};

}  // namespace engine::render

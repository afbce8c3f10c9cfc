#pragma once
// AnimBindings: the class-wide table of properties a clip track can drive, by name. Built in:
// "position", "rotation" (Euler degrees), "scale" (all local) and "active" (the object's flag).
// Other modules register theirs (the UI its "color" and "alpha") so this module never knows
// them. Registrations are process-wide, like systems: they survive Engine::Reset.
#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine::core {
class GameObject;
}

namespace engine::anim {

enum class AnimValueType { Float, Vec3, Color, Bool };
int ComponentCount(AnimValueType type);

struct AnimProperty {
    AnimValueType type = AnimValueType::Float;
    std::function<void(core::GameObject&, const glm::vec4&)> set;
};

class AnimBindings {
  public:
    static void RegisterFloat(const std::string& name,
                              std::function<void(core::GameObject&, float)> set);
    static void RegisterVec3(const std::string& name,
                             std::function<void(core::GameObject&, const glm::vec3&)> set);
    static void RegisterColor(const std::string& name,  // RGBA
                              std::function<void(core::GameObject&, const glm::vec4&)> set);
    static void RegisterBool(const std::string& name,
                             std::function<void(core::GameObject&, bool)> set);
    static const AnimProperty* Find(const std::string& name);  // null when unknown
};

}  // namespace engine::anim

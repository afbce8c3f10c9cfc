/*
 * Keeps a table from property names to setters that apply an animated value to a game object.
 * Every value arrives as a vec4; the Register functions wrap typed setters so that they receive
 * just the part they need, and Find gives the entry for a name.
 */
#include "engine/anim/anim_bindings.h"

#include "engine/core/game_object.h"

#include <map>

namespace engine::anim {

namespace {

using core::GameObject;

// Function-local so that other modules may register during static initialisation.
std::map<std::string, AnimProperty>& Table() {
    // Filled by a lambda run on first use, so the built-in names exist before any registration or
    // lookup.
    static std::map<std::string, AnimProperty> table = [] {
        std::map<std::string, AnimProperty> t;
        t["position"] = {AnimValueType::Vec3, [](GameObject& o, const glm::vec4& v) {
                             o.transform().SetLocalPosition(glm::vec3(v));
                         }};
        t["rotation"] = {AnimValueType::Vec3, [](GameObject& o, const glm::vec4& v) {
                             o.transform().SetLocalEulerAngles(glm::vec3(v));
                         }};
        t["scale"] = {AnimValueType::Vec3, [](GameObject& o, const glm::vec4& v) {
                          o.transform().SetLocalScale(glm::vec3(v));
                      }};
        t["active"] = {AnimValueType::Bool, [](GameObject& o, const glm::vec4& v) {
                           const bool on = v.x > 0.5f;
                           // Skips SetActive when the flag already matches, so a track that holds
                           // its value doesn't set it again and again.
                           if (o.activeSelf() != on) o.SetActive(on);
                       }};
        return t;
    }();
    return table;
}

}  // namespace

// How many parts of the vec4 a type uses; Float and Bool fall to the default and use x alone.
int ComponentCount(AnimValueType type) {
    switch (type) {
        case AnimValueType::Vec3:
            return 3;
        case AnimValueType::Color:
            return 4;
        default:
            return 1;
    }
}

// Registering a name again replaces its entry, built-in ones included.
void AnimBindings::RegisterFloat(const std::string& name,
                                 std::function<void(GameObject&, float)> set) {
    Table()[name] = {AnimValueType::Float,
                     [set = std::move(set)](GameObject& o, const glm::vec4& v) { set(o, v.x); }};
}

void AnimBindings::RegisterVec3(const std::string& name,
                                std::function<void(GameObject&, const glm::vec3&)> set) {
    Table()[name] = {
        AnimValueType::Vec3,
        [set = std::move(set)](GameObject& o, const glm::vec4& v) { set(o, glm::vec3(v)); }};
}

void AnimBindings::RegisterColor(const std::string& name,
                                 std::function<void(GameObject&, const glm::vec4&)> set) {
    // Takes the whole vec4 already, so no wrapper is needed.
    Table()[name] = {AnimValueType::Color, std::move(set)};
}

void AnimBindings::RegisterBool(const std::string& name,
                                std::function<void(GameObject&, bool)> set) {
    Table()[name] = {
        AnimValueType::Bool,
        [set = std::move(set)](GameObject& o, const glm::vec4& v) { set(o, v.x > 0.5f); }};
}

// The pointer stays valid while other names are added, as std::map doesn't move its entries;
// registering the same name again changes what it points to.
const AnimProperty* AnimBindings::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

}  // namespace engine::anim

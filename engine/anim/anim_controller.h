#pragma once
// AnimController: the shared, read-only description of an animation state machine: parameters
// with defaults, and layers of named states, each playing a clip at a speed. Transitions leave a
// state (or any state of the layer) when all their conditions hold and, if they have an exit
// time, once the state's normalized time reaches it; they cut to the target state. Built from
// data by AnimLibrary or directly in code; Animators hold their own parameter values.
#include "engine/anim/anim_clip.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::anim {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultValue = 0;  // bool and trigger: 0 or 1; int: a whole number
};

enum class AnimConditionMode {
    If,        // trigger set or bool true
    IfNot,     // bool false
    Greater,   // float or int
    Less,      // float or int
    Equals,    // int
    NotEqual,  // int
};

struct AnimCondition {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    std::string to;
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;  // normalized
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimClip> clip;  // never null once built: an empty clip at worst
    float speed = 1;
    bool loop = false;
    std::vector<AnimTransition> transitions;
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;
    int defaultState = 0;
    // Checked before the current state's own; they never re-enter the current state.
    std::vector<AnimTransition> anyState;

    int FindState(const std::string& stateName) const;  // -1 when absent
};

struct AnimController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    int FindParameter(const std::string& paramName) const;  // -1 when absent
};

}  // namespace engine::anim

/*
 * Turns JSON text into shared, immutable clips and controllers, cached by name. A lookup goes
 * through Load, which reads the file and hands its text to the matching parser; Parse turns bad
 * JSON or a bad field into one log line and a null result. The parse helpers pass a path string
 * down the document, so a throw from deep inside can name its field. Parsing a controller calls
 * back into the clip cache, and its parts are read in dependency order: parameters, then states,
 * then transitions.
 */
#include "engine/anim/anim_library.h"

#include "engine/anim/anim_bindings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace engine::anim {

namespace {

using nlohmann::json;

// Failed loads are kept too, as null entries. Clearing the maps does not free what an animator
// still holds through its own shared_ptr.
std::map<std::string, std::shared_ptr<const AnimController>> g_controllers;
std::map<std::string, std::shared_ptr<const AnimClip>> g_clips;
core::OnReset g_reset([] {
    g_controllers.clear();
    g_clips.clear();
});

// A problem at a field of the file being read; the path reads like "states[1].clip".
struct FieldError : std::runtime_error {
    // The problem becomes what(), while the field stays separate so Parse can put the source and
    // the field in front of it.
    FieldError(const std::string& field, const std::string& problem)
        : std::runtime_error(problem), field(field) {}
    std::string field;
};

// An empty path stands for the top level: Join("", "layers") is "layers", Join("layers[0]",
// "states") is "layers[0].states".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string At(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Returns a reference into the parsed document, so it is valid only while that document lives.
// Checking for an object first gives a clear message when, say, a number stands where a state
// should be.
const json& Field(const json& obj, const std::string& path, const char* key) {
    if (!obj.is_object()) throw FieldError(path.empty() ? "(top)" : path, "expected an object");
    auto it = obj.find(key);
    if (it == obj.end()) throw FieldError(Join(path, key), "missing");
    return *it;
}
// On a value that is not an object, find gives end(), so this returns null instead of failing; the
// object check is left to Field and Parse. A key with an explicit null counts as present and then
// fails its type check.
const json* Optional(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
// Whole numbers and decimals both pass, but true and false do not.
float Number(const json& v, const std::string& path) {
    if (!v.is_number()) throw FieldError(path, "expected a number");
    return v.get<float>();
}
std::string String(const json& v, const std::string& path) {
    if (!v.is_string()) throw FieldError(path, "expected a string");
    return v.get<std::string>();
}
bool Bool(const json& v, const std::string& path) {
    if (!v.is_boolean()) throw FieldError(path, "expected true or false");
    return v.get<bool>();
}
const json& Array(const json& v, const std::string& path) {
    if (!v.is_array()) throw FieldError(path, "expected a list");
    return v;
}

// A key value: a number, true/false, or a list of 2 to 4 numbers.
int Value(const json& v, const std::string& path, glm::vec4& out) {
    // Returns the number of components read. Components beyond that are left as the caller set
    // them, zero for a fresh AnimKey: [1, 2, 3] returns 3 and w stays 0.
    if (v.is_boolean() || v.is_number()) {
        out.x = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
        return 1;
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 4)
        throw FieldError(path, "expected a number, true/false or a list of 2 to 4 numbers");
    for (size_t i = 0; i < v.size(); ++i) out[static_cast<int>(i)] = Number(v[i], At(path, i));
    return static_cast<int>(v.size());
}

// Path, property and keys are required. Interpolation is read before the keys because boolean keys
// may override it.
AnimTrack ParseTrack(const json& j, const std::string& path) {
    AnimTrack t;
    t.path = String(Field(j, path, "path"), Join(path, "path"));
    t.property = String(Field(j, path, "property"), Join(path, "property"));
    if (const json* interp = Optional(j, "interpolation")) {
        const std::string s = String(*interp, Join(path, "interpolation"));
        if (s != "linear" && s != "constant")
            throw FieldError(Join(path, "interpolation"), "expected \"linear\" or \"constant\"");
        t.interpolation = s == "constant" ? Interpolation::Constant : Interpolation::Linear;
    }
    const std::string keysPath = Join(path, "keys");
    const json& keys = Array(Field(j, path, "keys"), keysPath);
    if (keys.empty()) throw FieldError(keysPath, "a track needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = At(keysPath, i);
        if (!keys[i].is_array() || keys[i].size() != 2)
            throw FieldError(kp, "expected [time, value]");
        AnimKey key;
        key.time = Number(keys[i][0], At(kp, 0));
        const int n = Value(keys[i][1], At(kp, 1), key.value);
        // Key 0 sets the component count and later keys must match it, since Sample blends whole
        // vectors between neighbours.
        if (i > 0 && n != t.components)
            throw FieldError(At(kp, 1), "value size differs from key 0");
        // Equal times are allowed and make a jump inside a track: with values 0 and 5 both at time
        // 1, the blend runs towards 0 before time 1 and starts from 5 at it.
        if (i > 0 && key.time < t.keys.back().time)
            throw FieldError(At(kp, 0), "keys go back in time");
        // One boolean key makes the whole track step, even if the file asked for "linear", since
        // there is nothing to blend between true and false.
        if (keys[i][1].is_boolean()) t.interpolation = Interpolation::Constant;
        t.components = n;
        t.keys.push_back(key);
    }
    // A property that is not found here is let through; Animator::Bind looks it up again and warns
    // when the clip is first sampled.
    if (const AnimProperty* p = AnimBindings::Find(t.property)) {
        if (ComponentCount(p->type) != t.components)
            throw FieldError(keysPath, "'" + t.property + "' takes " +
                                           std::to_string(ComponentCount(p->type)) + " values");
        // Covers bool properties keyed with the numbers 0 and 1, which the boolean check in the
        // loop does not see.
        if (p->type == AnimValueType::Bool) t.interpolation = Interpolation::Constant;
    }
    return t;
}

// Duration comes first because the event times are checked against it. Tracks and events may be
// absent, and a duration of 0 is accepted, so code that divides by it must test for that.
AnimClip ParseClipJson(const json& j) {
    AnimClip c;
    c.duration = Number(Field(j, "", "duration"), "duration");
    if (c.duration < 0) throw FieldError("duration", "must not be negative");
    if (const json* loop = Optional(j, "loop")) c.loop = Bool(*loop, "loop");
    if (const json* tracks = Optional(j, "tracks"))
        for (size_t i = 0; i < Array(*tracks, "tracks").size(); ++i)
            c.tracks.push_back(ParseTrack((*tracks)[i], At("tracks", i)));
    if (const json* events = Optional(j, "events"))
        for (size_t i = 0; i < Array(*events, "events").size(); ++i) {
            const std::string p = At("events", i);
            AnimClipEvent e;
            e.time = Number(Field((*events)[i], p, "time"), Join(p, "time"));
            e.name = String(Field((*events)[i], p, "name"), Join(p, "name"));
            // Both ends are allowed, so an event may sit exactly on the clip's last moment. Events
            // need not be in time order, as the animator scans the whole list.
            if (e.time < 0 || e.time > c.duration)
                throw FieldError(Join(p, "time"), "outside the clip");
            c.events.push_back(e);
        }
    return c;
}

AnimParamType ParamType(const json& v, const std::string& path) {
    const std::string s = String(v, path);
    if (s == "float") return AnimParamType::Float;
    if (s == "int") return AnimParamType::Int;
    if (s == "bool") return AnimParamType::Bool;
    if (s == "trigger") return AnimParamType::Trigger;
    throw FieldError(path, "expected \"float\", \"int\", \"bool\" or \"trigger\"");
}

// The type is read before the default because it decides which JSON kind the default must have:
// true or false for bool and trigger, a number for float and int. A trigger with default true
// starts out set.
AnimParameter ParseParameter(const json& j, const std::string& path) {
    AnimParameter p;
    p.name = String(Field(j, path, "name"), Join(path, "name"));
    p.type = ParamType(Field(j, path, "type"), Join(path, "type"));
    if (const json* d = Optional(j, "default")) {
        const std::string dp = Join(path, "default");
        p.defaultValue = p.type == AnimParamType::Bool || p.type == AnimParamType::Trigger
                             ? (Bool(*d, dp) ? 1.0f : 0.0f)
                             : Number(*d, dp);
    }
    return p;
}

// {"param": P} holds when the trigger is set or the bool true; otherwise one comparison.
AnimCondition ParseCondition(const json& j, const std::string& path, const AnimController& c) {
    // The mode starts as If, which is what the short form without a comparison returns at the end.
    AnimCondition cond;
    cond.parameter = String(Field(j, path, "param"), Join(path, "param"));
    // Needs the controller's parameters to be filled in already; ParseControllerJson reads them
    // before the layers.
    const int pi = c.FindParameter(cond.parameter);
    if (pi < 0) throw FieldError(Join(path, "param"), "no parameter '" + cond.parameter + "'");
    const AnimParamType type = c.parameters[pi].type;
    const bool numeric = type == AnimParamType::Float || type == AnimParamType::Int;
    struct Op {
        const char* key;
        AnimConditionMode mode;
        bool ok;
    };
    // The last column says which parameter types a comparison fits. Equals also admits bool, so
    // {"param": "open", "equals": false} becomes IfNot.
    const Op ops[] = {{"greater", AnimConditionMode::Greater, numeric},
                      {"less", AnimConditionMode::Less, numeric},
                      {"equals", AnimConditionMode::Equals, type != AnimParamType::Float},
                      {"notEquals", AnimConditionMode::NotEqual, type == AnimParamType::Int}};
    // A condition carries a single comparison, the first one found in table order. A range such as
    // 1 < x < 5 takes two entries in "when", which must both hold.
    for (const Op& op : ops) {
        const json* v = Optional(j, op.key);
        if (!v) continue;
        const std::string vp = Join(path, op.key);
        // Triggers need their own test because the equals row excludes only float.
        if (!op.ok || type == AnimParamType::Trigger)
            throw FieldError(vp, "does not apply to parameter '" + cond.parameter + "'");
        if (type == AnimParamType::Bool) {
            cond.mode = Bool(*v, vp) ? AnimConditionMode::If : AnimConditionMode::IfNot;
        } else {
            cond.mode = op.mode;
            cond.threshold = Number(*v, vp);
        }
        return cond;
    }
    // Numeric parameters have no true or false reading, so the short form is refused for them.
    if (type != AnimParamType::Trigger && type != AnimParamType::Bool)
        throw FieldError(path, "needs greater, less, equals or notEquals");
    return cond;
}

// The layer must already have all its states, so that a transition can name a state listed later
// in the file.
AnimTransition ParseTransition(const json& j, const std::string& path, const AnimController& c,
                               const AnimLayer& layer) {
    AnimTransition t;
    t.to = String(Field(j, path, "to"), Join(path, "to"));
    if (layer.FindState(t.to) < 0) throw FieldError(Join(path, "to"), "no state '" + t.to + "'");
    if (const json* e = Optional(j, "exitTime")) t.exitTime = Number(*e, Join(path, "exitTime"));
    if (const json* when = Optional(j, "when"))
        for (size_t i = 0; i < Array(*when, Join(path, "when")).size(); ++i)
            t.conditions.push_back(ParseCondition((*when)[i], At(Join(path, "when"), i), c));
    // With neither, Animator::Holds would find nothing to fail and the transition would fire on
    // the first update.
    if (!t.exitTime && t.conditions.empty())
        throw FieldError(path, "needs conditions (when) or an exitTime");
    return t;
}

AnimState ParseState(const json& j, const std::string& path, const std::string& source) {
    AnimState s;
    s.name = String(Field(j, path, "name"), Join(path, "name"));
    const std::string clipName = String(Field(j, path, "clip"), Join(path, "clip"));
    // Goes through the cache, so states naming the same clip share one object, and an Animator
    // resolves its targets once for all of them.
    s.clip = AnimLibrary::Clip(clipName);
    if (!s.clip) {
        core::log::Error("{}: {}: clip '{}' could not be loaded; the state plays nothing", source,
                         Join(path, "clip"), clipName);
        auto empty = std::make_shared<AnimClip>();
        empty->name = clipName;
        s.clip = empty;
    }
    // The clip's own flag is the default and the state's "loop" below overrides it, so this must
    // come first.
    s.loop = s.clip->loop;
    if (const json* v = Optional(j, "speed")) s.speed = Number(*v, Join(path, "speed"));
    // Zero is allowed and holds the state at its current time.
    if (s.speed < 0) throw FieldError(Join(path, "speed"), "must not be negative");
    if (const json* v = Optional(j, "loop")) s.loop = Bool(*v, Join(path, "loop"));
    return s;
}

// Works in three steps that depend on each other: states, then the default state's index, then
// transitions, whose "from" and "to" are checked against the states.
AnimLayer ParseLayer(const json& j, const std::string& path, const AnimController& c,
                     const std::string& source) {
    AnimLayer l;
    if (const json* n = Optional(j, "name")) l.name = String(*n, Join(path, "name"));
    const std::string sp = Join(path, "states");
    const json& states = Array(Field(j, path, "states"), sp);
    if (states.empty()) throw FieldError(sp, "a layer needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        l.states.push_back(ParseState(states[i], At(sp, i), source));
        // FindState returns the first match, so a repeated name gives an earlier index: in idle,
        // run, idle the third entry has i = 2 but finds 0. Transitions refer to states by name, so
        // names must be unique.
        if (l.FindState(l.states.back().name) != static_cast<int>(i))
            throw FieldError(Join(At(sp, i), "name"), "state '" + l.states.back().name + "' twice");
    }
    // Without "default" the index keeps its initial 0, the first state in the list.
    if (const json* d = Optional(j, "default")) {
        const std::string name = String(*d, Join(path, "default"));
        l.defaultState = l.FindState(name);
        if (l.defaultState < 0) throw FieldError(Join(path, "default"), "no state '" + name + "'");
    }
    if (const json* ts = Optional(j, "transitions")) {
        const std::string tp = Join(path, "transitions");
        for (size_t i = 0; i < Array(*ts, tp).size(); ++i) {
            const std::string p = At(tp, i);
            const std::string from = String(Field((*ts)[i], p, "from"), Join(p, "from"));
            AnimTransition t = ParseTransition((*ts)[i], p, c, l);
            // "any" is tested before the state names, so as a source it means the whole layer even
            // if a state has that name. Within each list the file order is kept, and
            // FindTransition treats it as priority.
            if (from == "any") {
                l.anyState.push_back(std::move(t));
            } else if (int si = l.FindState(from); si >= 0) {
                l.states[si].transitions.push_back(std::move(t));
            } else {
                throw FieldError(Join(p, "from"), "no state '" + from + "'");
            }
        }
    }
    return l;
}

// Parameters are read first because conditions inside the layers look them up in c.
AnimController ParseControllerJson(const json& j, const std::string& source) {
    AnimController c;
    if (const json* params = Optional(j, "parameters"))
        for (size_t i = 0; i < Array(*params, "parameters").size(); ++i)
            c.parameters.push_back(ParseParameter((*params)[i], At("parameters", i)));
    const json& layers = Array(Field(j, "", "layers"), "layers");
    if (layers.empty()) throw FieldError("layers", "a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        c.layers.push_back(ParseLayer(layers[i], At("layers", i), c, source));
    return c;
}

// Parses text with parse, logging "source: field: problem" on any failure.
template <class T, class F>
std::shared_ptr<const T> Parse(std::string_view text, const std::string& source,
                               const std::string& name, F parse) {
    try {
        // A syntax error throws a json::exception, caught below separately from FieldError because
        // it has no field to name.
        const json j = json::parse(text);
        // Without this, a top-level list would look to Optional like an object with no keys.
        if (!j.is_object()) throw FieldError("(top)", "expected an object");
        auto out = std::make_shared<T>(parse(j));
        // The name is the one the caller asked for; a "name" in the file is not read. It is set
        // while the object is still non-const, before it is shared as const.
        out->name = name;
        return out;
    } catch (const FieldError& e) {
        core::log::Error("{}: {}: {}", source, e.field, e.what());
    } catch (const json::exception& e) {
        core::log::Error("{}: not readable JSON ({})", source, e.what());
    }
    return nullptr;
}

// Parse receives the text, the relative path as source for messages, and the name. For folder
// "clips" and name "ui/fade" the path is "anim/clips/ui/fade.json".
template <class T, class F>
std::shared_ptr<const T> Load(std::map<std::string, std::shared_ptr<const T>>& cache,
                              const std::string& folder, const std::string& name, F parse) {
    // A null entry is a hit as well, so a missing or broken file is not read again until the
    // caches are cleared.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string relative = "anim/" + folder + "/" + name + ".json";
    std::ifstream in(platform::Paths::Content(relative));
    std::shared_ptr<const T> out;
    if (!in) {
        core::log::Error("{}: file not found", relative);
    } else {
        std::stringstream text;
        text << in.rdbuf();
        // Parsing a controller can re-enter Load for its clips. That touches the other map, and no
        // iterator into this one is held across the call.
        out = parse(text.str(), relative, name);
    }
    cache[name] = out;  // a broken file is reported once
    return out;
}

}  // namespace

// The source is captured by reference, which works because Parse runs the lambda before returning.
// Clips named by the text are still loaded from files through the cache.
std::shared_ptr<const AnimController> AnimLibrary::ParseController(std::string_view text,
                                                                   const std::string& source,
                                                                   const std::string& name) {
    return Parse<AnimController>(text, source, name,
                                 [&](const json& j) { return ParseControllerJson(j, source); });
}

std::shared_ptr<const AnimClip> AnimLibrary::ParseClip(std::string_view text,
                                                       const std::string& source,
                                                       const std::string& name) {
    return Parse<AnimClip>(text, source, name, ParseClipJson);
}

std::shared_ptr<const AnimController> AnimLibrary::Controller(const std::string& name) {
    return Load(g_controllers, "controllers", name, ParseController);
}

std::shared_ptr<const AnimClip> AnimLibrary::Clip(const std::string& name) {
    return Load(g_clips, "clips", name, ParseClip);
}

}  // namespace engine::anim

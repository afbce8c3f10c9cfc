#pragma once
// How far a held key or stick steers. A finger on a steering zone turns the sledge in full at
// once, which suits a quick tap; a keyboard player holds a key for a quarter of a second or
// more, and at full strength that swings the sledge off the track. So a held key starts gentle
// and grows towards a firm turn the longer it is held. The "steerSensitivity" setting (0.5 to 2,
// default 1) scales the whole curve; the stick's push scales it too.
namespace game::player::keySteering {

constexpr float kStart = 0.3f;     // reach at the moment the key goes down
constexpr float kHeld = 0.5f;      // reach after a full ramp
constexpr float kRampSeconds = 1;  // from kStart to kHeld
constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 2;

// The share of a finger's steering a key held for `heldSeconds` gives, in (0, 1].
float Reach(float heldSeconds, float sensitivity);

// The sensitivity from the settings, clamped to its range; an unreadable or out-of-range
// value is logged once and the nearest good value used.
float Sensitivity();

}  // namespace game::player::keySteering

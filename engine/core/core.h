#pragma once
// Everything a game component needs from the core, in one include.
// World axes are left-handed: +X right, +Y up, +Z forward; angles in degrees.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

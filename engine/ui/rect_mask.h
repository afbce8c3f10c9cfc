#pragma once
// RectMask: everything below its object is drawn inside its rectangle only (a scissor
// rectangle, intersected with any enclosing mask), and catches pointers only there.
#include "engine/core/component.h"

namespace engine::ui {

class RectMask : public core::Behaviour {};

}  // namespace engine::ui

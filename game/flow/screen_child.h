#pragma once
// Child and ChildComponent: a screen's element found by name (any depth), for the components
// that bind to a screen file. A missing element, or one without the component asked for, is
// logged as an error naming the screen and the element, and null comes back, so a screen file
// out of step with its code says what it lacks.
#include "engine/core/game_object.h"

#include <string>
#include <typeinfo>

namespace game::flow {

engine::core::GameObject* Child(const engine::core::GameObject& screen, const std::string& name);
void ReportMissingComponent(const engine::core::GameObject& screen, const std::string& name,
                            const std::type_info& component);

template <class T>
T* ChildComponent(const engine::core::GameObject& screen, const std::string& name) {
    engine::core::GameObject* o = Child(screen, name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (o && !c) ReportMissingComponent(screen, name, typeid(T));
    return c;
}

}  // namespace game::flow

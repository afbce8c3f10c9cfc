#pragma once
// Need<T>(): the class-wide Instance of a collaborator the game's design says is there (the
// player, the camera, the level driver, the run's screens). A missing one is logged once per
// class until the next reset, as a warning that names it, and the caller skips what needed it:
// a broken scene says what it lacks instead of quietly doing less. Collaborators that may be
// absent by design (the modes' and abilities' seams, the hints) are tested plainly and stay
// silent.
#include <string>
#include <typeinfo>

namespace game::core {

void ReportMissing(const std::type_info& type);
std::string TypeName(const std::type_info& type);  // as written in the code

template <class T>
T* Need() {
    T* instance = T::Instance;
    if (!instance) ReportMissing(typeid(T));
    return instance;
}

}  // namespace game::core

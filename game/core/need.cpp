/*
 * Logs each missing type once by remembering its type_index in a set that the engine reset
 * empties.
 */
#include "game/core/need.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

namespace game::core {

namespace {
std::set<std::type_index> g_reported;
engine::core::OnReset g_reset([] { g_reported.clear(); });
}  // namespace

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the deleter has to be std::free.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // A failed demangling falls back to the mangled name.
    return status == 0 && name ? name.get() : type.name();
}

void ReportMissing(const std::type_info& type) {
    if (!g_reported.insert(type).second) return;
    engine::core::log::Warn("{} is missing: what needs it is skipped", TypeName(type));
}

}  // namespace game::core

/*
 * Keeps one list per kind with a mark: entries from the mark on are the changes since the last
 * checkpoint. Add appends, Mark moves the marks to the ends, and Restore puts back what lies past
 * them, then drops it. Restart sets the marks to 0 but keeps the entries, so a following Restore
 * covers whole lists.
 */
#include "game/level/restore_manager.h"

#include "engine/core/engine.h"

#include <array>
#include <vector>

namespace game::level {

namespace {
struct List {
    std::vector<engine::core::Ref<Restorable>> objects;
    size_t mark = 0;
};
std::array<List, RestoreManager::kKinds> g_lists;

engine::core::OnReset g_reset([] { g_lists = {}; });

List& Of(RestoreManager::Kind k) {
    return g_lists[static_cast<size_t>(k)];
}
}  // namespace

void RestoreManager::Add(Kind kind, Restorable* object) {
    Of(kind).objects.emplace_back(object);
}

void RestoreManager::Mark() {
    for (List& l : g_lists) l.mark = l.objects.size();
}

void RestoreManager::Restore() {
    for (List& l : g_lists) {
        // Restore may append again (an object that re-arms itself); walk the entries of now.
        const size_t end = l.objects.size();
        // Indexing and the repeated size check stay valid if Restore grows or shrinks this list.
        for (size_t i = l.mark; i < end && i < l.objects.size(); ++i)
            if (Restorable* r = l.objects[i].get()) r->Restore();
    }
    // Also drops what was appended during the loop: with a mark of 3, each list ends at 3 entries.
    Remove();
}

void RestoreManager::Remove() {
    for (List& l : g_lists)
        if (l.objects.size() > l.mark) l.objects.resize(l.mark);
}

void RestoreManager::Restart() {
    for (List& l : g_lists) l.mark = 0;
}

size_t RestoreManager::Count(Kind kind) {
    return Of(kind).objects.size();
}
size_t RestoreManager::MarkOf(Kind kind) {
    return Of(kind).mark;
}

}  // namespace game::level

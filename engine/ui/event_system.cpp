/*
 * Follows each finger from press to release with one Pointer entry, keyed by finger id. Begin
 * casts the touch and picks the press and drag handlers once; Move and End keep sending to those
 * two wherever the finger goes. Hit tests are left to UISystem.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

#include <glm/geometric.hpp>

namespace engine::ui {
namespace {

PointerHandler* NearestHandler(core::GameObject* o, bool drag) {
    // The climb starts at the object itself, and handlers that are not active and enabled are
    // passed over in favour of one higher up.
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (auto* h : o->GetComponents<PointerHandler>())
            if (h->isActiveAndEnabled() && (!drag || h->WantsDrag())) return h;
    return nullptr;
}

bool IsBelow(const core::GameObject& o, const core::GameObject& ancestor) {
    for (const core::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

}  // namespace

bool PointerHandler::IsInteractable() const {
    // One blocking group at any level is enough; a group nested inside it cannot switch its part
    // back on.
    for (const core::Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

Graphic* EventSystem::Raycast(glm::vec2 position) {
    return UISystem::Get().Raycast(position);
}

PointerHandler* EventSystem::PressTarget(glm::vec2 position) {
    Graphic* hit = Raycast(position);
    return hit ? NearestHandler(&hit->gameObject(), false) : nullptr;
}

void EventSystem::Reset() {
    pointers_.clear();
}

void EventSystem::Process(const std::vector<input::Touch>& touches) {
    if (!enabled) {
        pointers_.clear();
        return;
    }
    for (const auto& t : touches) {
        if (t.phase == input::TouchPhase::Began) {
            Begin(t);
            continue;
        }
        auto it = pointers_.find(t.fingerId);
        // A finger whose entry was dropped, by Reset or by switching events off, is ignored until
        // it presses again.
        if (it == pointers_.end()) continue;
        if (t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled) {
            End(it->second, t);
            // Erased only after End, which works on the entry by reference.
            pointers_.erase(it);
        } else {
            Move(it->second, t);
        }
    }
}

void EventSystem::Begin(const input::Touch& t) {
    Pointer p;
    p.event = {t.fingerId, t.position, t.position, {0, 0}};
    if (Graphic* hit = Raycast(t.position)) {
        p.press = NearestHandler(&hit->gameObject(), false);
        p.drag = NearestHandler(&hit->gameObject(), true);
    }
    if (p.press) p.press->OnPointerDown(p.event);
    pointers_[t.fingerId] = p;
}

void EventSystem::Move(Pointer& p, const input::Touch& t) {
    p.event.delta = t.position - p.event.position;
    p.event.position = t.position;
    // A handler that takes both press and drag starts dragging at the first update after the
    // press, with no threshold. Otherwise the distance from the press point counts: from (100,
    // 100) to (106, 108) is 10, which reaches the default threshold.
    if (!p.dragging && p.drag &&
        (p.drag == p.press || glm::length(t.position - p.event.pressPosition) >= dragThreshold)) {
        p.dragging = true;
        if (p.press && !(p.press == p.drag)) {
            p.press->OnPointerUp(p.event);
            // Cleared so that End sends the old handler neither a second release nor a click.
            p.press = nullptr;
        }
        p.drag->OnBeginDrag(p.event);
    }
    if (p.dragging && p.drag) p.drag->OnDrag(p.event);
}

void EventSystem::End(Pointer& p, const input::Touch& t) {
    p.event.delta = t.position - p.event.position;
    p.event.position = t.position;
    if (p.dragging && p.drag) p.drag->OnEndDrag(p.event);
    if (!p.press) return;
    p.press->OnPointerUp(p.event);
    // A cancelled touch still releases its handler, so it does not stay pressed, but has no hit
    // and so never clicks.
    Graphic* hit = t.phase == input::TouchPhase::Ended ? Raycast(t.position) : nullptr;
    // The release may land on a child of the handler, such as a label on a button, so anything
    // below it counts.
    if (!p.dragging && hit && IsBelow(hit->gameObject(), p.press->gameObject()))
        p.press->OnPointerClick(p.event);
}

}  // namespace engine::ui

/*
 * Lays out the root canvases, and from the same walk fills the draw list and the list of graphics
 * a pointer can hit. Layout empties both lists and Visit refills them, parent before child; Render
 * then trades the draw list with the renderer, and Raycast searches the hits from the last one
 * back. A frame without a display may skip all this: Render then notes the screen size and sets
 * behind_, and the next Raycast or CatchUp does the layout first. WarmUp is a separate walk that
 * touches neither list.
 */
#include "engine/ui/ui_system.h"

#include "engine/anim/anim_bindings.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <utility>

namespace engine::ui {

namespace {
bool g_everyFrame = false;
}  // namespace

void UISystem::LayOutEveryFrame(bool on) {
    g_everyFrame = on;
}

UISystem::UISystem() {
    using anim::AnimBindings;
    AnimBindings::RegisterColor("color", [](core::GameObject& o, const glm::vec4& c) {
        for (Graphic* g : o.GetComponents<Graphic>()) g->color = c;
    });
    AnimBindings::RegisterFloat("alpha", [](core::GameObject& o, float a) {
        // A group fades the whole subtree. Without one, just this object's own graphics change,
        // and they keep their red, green and blue.
        if (auto* group = o.GetComponent<CanvasGroup>()) {
            group->alpha = a;
            return;
        }
        for (Graphic* g : o.GetComponents<Graphic>()) g->color.a = a;
    });
    AnimBindings::RegisterVec3("rectPosition", [](core::GameObject& o, const glm::vec3& p) {
        if (auto* rt = o.GetComponent<RectTransform>()) rt->anchoredPosition = {p.x, p.y};
    });
}

UISystem& UISystem::Get() {
    UISystem& ui = core::Engine::Install<UISystem>();
    // The renderer draws the list it was given in the same frame only when it runs after us.
    render::RenderSystem::Get();
    return ui;
}

// With behind_ false and no hits, a Raycast before the next layout returns null and does not lay
// out. The every-frame switch is left as it was.
void UISystem::Reset() {
    draw_.Clear();
    hits_.clear();
    behind_ = false;
    EventSystem::Reset();
    EventSystem::enabled = true;
}

void UISystem::Refresh() {
    Refresh({static_cast<float>(platform::Screen::width),
             static_cast<float>(platform::Screen::height)});
}

void UISystem::Refresh(glm::vec2 screen) {
    Layout(screen, true);
}

void UISystem::Layout(glm::vec2 screen, bool draw) {
    screen_ = screen;
    drawing_ = draw;
    // Cleared before the walk, so a CatchUp reached from inside it returns at once and cannot
    // start a second layout.
    behind_ = false;
    draw_.Clear();
    hits_.clear();
    for (Canvas* canvas : Canvas::RootCanvases())
        Visit(canvas->gameObject(), {{0, 0, screen.x, screen.y}, 1.0f, 1.0f, true, std::nullopt},
              true);
}

void UISystem::Visit(core::GameObject& o, Context ctx, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    // A scaler replaces the inherited scale, it does not multiply it, and it has to come before
    // Compute, which uses the result.
    if (auto* scaler = o.GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        ctx.scale = scaler->ScaleFactor(screen_);
    // A root canvas covers the screen whatever its own rectangle says.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && !isRoot) {
        rt->Compute(ctx.rect, ctx.scale);
        ctx.rect = rt->rect_;
    }
    if (auto* group = o.GetComponent<CanvasGroup>()) {
        ctx.alpha *= group->alpha;
        // Once false, blocks stays false for the whole subtree: a child group cannot turn hits
        // back on.
        ctx.blocks = ctx.blocks && group->blocksRaycasts && ctx.alpha > 0.0f;
    }
    if (ctx.alpha <= 0.0f) return;  // a faded-out subtree shows nothing and catches nothing
    if (drawing_) draw_.SetClip(ctx.clip);
    // Most objects of a screen only place their children: the remembered lookup spares them the
    // walk over the components. The walk starts at the first graphic and builds no list.
    if (Graphic* first = o.GetComponent<Graphic>()) {
        const auto& components = o.components();
        size_t i = 0;
        while (i < components.size() && components[i].get() != first) ++i;
        for (; i < components.size(); ++i) {
            core::Component* c = components[i].get();
            auto* g = c == first ? first : dynamic_cast<Graphic*>(c);
            if (!g || !g->enabled()) continue;
            if (drawing_) g->Populate(draw_, ctx.rect, ctx.scale, glm::vec4(1, 1, 1, ctx.alpha));
            if (g->raycastTarget && ctx.blocks) hits_.push_back({g, ctx.rect, ctx.clip});
        }
    }
    // Done after this object's own graphics, so a mask clips its children and not itself. Masks
    // intersect: x 0 to 100 and x 50 to 150 leave 50 to 100.
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled())
        ctx.clip = ctx.clip ? ctx.clip->Intersect(ctx.rect) : ctx.rect;
    const int n = o.transform().childCount();
    for (int i = 0; i < n; ++i) Visit(o.transform().GetChild(i)->gameObject(), ctx, false);
}

void UISystem::WarmUp() {
    if (!platform::Screen::hasDisplay) return;
    const glm::vec2 screen{static_cast<float>(platform::Screen::width),
                           static_cast<float>(platform::Screen::height)};
    screen_ = screen;
    for (Canvas* canvas : Canvas::RootCanvases())
        WarmUp(canvas->gameObject(), {0, 0, screen.x, screen.y}, 1.0f, true);
}

// Works out rectangle and scale as Visit does, so texts are laid out at the size they will be
// drawn at, but tests neither activity nor alpha, which is how hidden screens are reached.
void UISystem::WarmUp(core::GameObject& o, Rect rect, float scale, bool isRoot) {
    if (auto* scaler = o.GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scale = scaler->ScaleFactor(screen_);
    if (auto* rt = o.GetComponent<RectTransform>(); rt && !isRoot) {
        rt->Compute(rect, scale);
        rect = rt->rect_;
    }
    if (auto* image = o.GetComponent<Image>(); image && image->sprite && image->sprite->texture)
        image->sprite->texture->handle();
    if (auto* text = o.GetComponent<Text>()) {
        text->Layout({rect.width, rect.height}, scale);
        // Comes after the text's Layout, which puts its letters into the atlas; the other way
        // round the upload would lack them.
        if (auto font = Fonts::Find(text->font)) font->atlas()->handle();
        if (text->spriteSet)
            for (const SpritePtr& icon : *text->spriteSet)
                if (icon && icon->texture) icon->texture->handle();
    }
    const int n = o.transform().childCount();
    for (int i = 0; i < n; ++i) WarmUp(o.transform().GetChild(i)->gameObject(), rect, scale, false);
}

Graphic* UISystem::Raycast(glm::vec2 p) {
    if (behind_) Layout(screen_, false);
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (!it->rect.Contains(p) || (it->clip && !it->clip->Contains(p))) continue;
        // A graphic destroyed or disabled since the layout is passed over, and the search goes on
        // to what lies below.
        if (Graphic* g = it->graphic.get(); g && g->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

void UISystem::Animate() {
    std::vector<input::Touch> touches;
    const int n = input::Input::touchCount();
    touches.reserve(n);
    for (int i = 0; i < n; ++i) touches.push_back(input::Input::GetTouch(i));
    EventSystem::Process(touches);
}

const UISystem* UISystem::Behind() {
    // Find and not Get: asking whether a layout is due must not install a UI system.
    const auto* ui = core::Engine::Find<UISystem>();
    return ui && ui->behind_ ? ui : nullptr;
}

void UISystem::CatchUp() {
    if (auto* ui = core::Engine::Find<UISystem>(); ui && ui->behind_)
        ui->Layout(ui->screen_, false);
}

void UISystem::Render() {
    const bool display = platform::Screen::hasDisplay;
    const glm::vec2 screen{static_cast<float>(platform::Screen::width),
                           static_cast<float>(platform::Screen::height)};
    // A touch's hit test reads the frame drawn last: a frame no touch or key can follow lays
    // nothing out.
    if (!display && !g_everyFrame && !input::Input::changesComing()) {
        // The size is kept even though nothing is laid out, since CatchUp and Raycast lay out with
        // it later.
        screen_ = screen;
        behind_ = true;
        return;
    }
    Layout(screen, display);
    if (display) Submit();
}

// The renderer clears its list once drawn: the two trade lists, so neither allocates again.
void UISystem::Submit() {
    // draw_ now holds the renderer's former list, so drawList() no longer shows this frame; Layout
    // clears it before filling it again.
    std::swap(render::RenderSystem::Get().ui(), draw_);
}

}  // namespace engine::ui

/*
 * Builds a tree of UI objects from a JSON description, all of it or nothing. Load reads the file
 * and hands its text to Parse, which calls Build on the top element; Build adds the components and
 * calls itself for the children. Each JSON object is read through a Fields reader that knows its
 * path, and the first problem throws a LayoutError up to Parse, which removes the partial tree and
 * reports the place. Registered loaders add further component keys and share one table.
 */
#include "engine/ui/screen_layout.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace engine::ui {
namespace {

using nlohmann::json;

// Thrown by Fields::Fail and caught in Parse, so it does not reach callers of Load or Parse. The
// field is the full path, such as children[1].image.sprite, or empty for the top element itself.
struct LayoutError {
    std::string field, message;
};

// The table is emptied when the engine resets, so loaders must be registered again afterwards. The
// flag installs the reset hook on the first call only.
std::map<std::string, ScreenLayout::ComponentLoader>& loaders() {
    static std::map<std::string, ScreenLayout::ComponentLoader> m;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        core::Engine::OnReset([] { m.clear(); });
    }
    return m;
}

// Reads the fields of one JSON object, naming them in errors and rejecting unknown ones.
class Fields {
  public:
    Fields(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j.is_object()) Fail("", "expected an object");
    }
    // Records the key even when it is absent, since RejectUnknown compares the object's keys with
    // this list. Looking up a key twice is harmless.
    const json* Find(const std::string& key) {
        seen_.push_back(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string Path(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        throw LayoutError{key.empty() ? path_ : Path(key), what};
    }
    // Like the other typed readers, it returns the fallback only when the field is missing; a
    // value of the wrong type, null included, is an error.
    float Number(const std::string& key, float fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(key, "expected a number");
        return v->get<float>();
    }
    bool Bool(const std::string& key, bool fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(key, "expected true or false");
        return v->get<bool>();
    }
    std::string String(const std::string& key, const std::string& fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(key, "expected a text");
        return v->get<std::string>();
    }
    glm::vec2 Vec2(const std::string& key, glm::vec2 fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            Fail(key, "expected [x, y]");
        return {(*v)[0].get<float>(), (*v)[1].get<float>()};
    }
    // A value that is not a string and a string that is not a colour end in the same error.
    glm::vec4 Color(const std::string& key, glm::vec4 fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        auto c = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
        if (!c) Fail(key, "expected a colour name or #RRGGBB[AA]");
        return *c;
    }
    template <class E>
    E Choice(const std::string& key, const std::vector<std::pair<std::string, E>>& options,
             E fallback) {
        const std::string s = String(key, "");
        // Tells a missing field from one written as "": the first gives the fallback, the second
        // matches no option and fails with the list of valid names.
        if (s.empty() && !Find(key)) return fallback;
        for (const auto& [name, value] : options)
            if (name == s) return value;
        std::string all;
        for (const auto& o : options) all += (all.empty() ? "" : ", ") + o.first;
        Fail(key, "expected one of " + all);
    }
    // Must come after every field has been looked up. A field whose lookup was skipped by a
    // condition would be reported as unknown, so read optional fields unconditionally.
    void RejectUnknown() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
                Fail(it.key(), "unknown field");
    }

  private:
    // Held by reference: the parsed document has to outlive each reader. Parse keeps it alive for
    // the whole of Build.
    const json& j_;
    std::string path_;
    std::vector<std::string> seen_;
};

void ReadRect(RectTransform& rt, Fields f) {
    // Applied first, so that explicit anchors, position or size in the same object override parts
    // of it.
    if (f.Bool("stretch", false)) rt.Stretch();
    rt.anchorMin = f.Vec2("anchorMin", rt.anchorMin);
    rt.anchorMax = f.Vec2("anchorMax", rt.anchorMax);
    rt.pivot = f.Vec2("pivot", rt.pivot);
    rt.anchoredPosition = f.Vec2("pos", rt.anchoredPosition);
    rt.sizeDelta = f.Vec2("size", rt.sizeDelta);
    // Offsets replace "pos" and "size", and need the final pivot because SetOffsets derives the
    // position from it. An edge not given keeps its present value: a stretched rectangle with
    // pivot 0.5 and only offsetMin [10, 10] gets size delta -10 and position 5 on both axes.
    if (f.Find("offsetMin") || f.Find("offsetMax"))
        rt.SetOffsets(f.Vec2("offsetMin", rt.offsetMin()), f.Vec2("offsetMax", rt.offsetMax()));
    const glm::vec2 s = f.Vec2("scale", {1, 1});
    // The local scale is written even without a "scale" field, as 1 on each axis.
    rt.transform().SetLocalScale({s.x, s.y, 1});
    f.RejectUnknown();
}

void ReadImage(Image& img, Fields f) {
    const std::string sprite = f.String("sprite", "");
    if (!sprite.empty()) {
        img.sprite = sprite == "white"     ? Sprites::White()
                     : sprite == "rounded" ? Sprites::Rounded()
                     : sprite == "circle"  ? Sprites::Circle()
                                           : Sprites::Find(sprite);
        // An absent or empty name means a plain coloured image, but a name that finds nothing is
        // an error.
        if (!img.sprite) f.Fail("sprite", "no sprite named '" + sprite + "'");
    }
    img.color = f.Color("color", img.color);
    using T = Image::Type;
    // Needs the sprite read above: without a "type", a sprite with any border is drawn sliced and
    // everything else simple.
    img.type =
        f.Choice<T>("type", {{"simple", T::Simple}, {"sliced", T::Sliced}, {"filled", T::Filled}},
                    img.sprite && img.sprite->border != glm::vec4(0) ? T::Sliced : T::Simple);
    using M = Image::FillMethod;
    // The fields "fill", "amount" and "fromEnd" affect only filled images, "sliceScale" only
    // sliced ones and "crop" only simple ones. They are accepted with any type, without an error.
    img.fillMethod = f.Choice<M>(
        "fill",
        {{"horizontal", M::Horizontal}, {"vertical", M::Vertical}, {"radial", M::Radial360}},
        img.fillMethod);
    img.fillAmount = f.Number("amount", img.fillAmount);
    img.fillFromEnd = f.Bool("fromEnd", img.fillFromEnd);
    img.sliceScale = f.Number("sliceScale", img.sliceScale);
    img.crop = f.Bool("crop", img.crop);
    img.raycastTarget = f.Bool("raycast", img.raycastTarget);
    f.RejectUnknown();
}

void ReadText(Text& t, Fields f) {
    t.SetText(f.String("text", ""));
    t.font = f.String("font", t.font);
    t.fontSize = f.Number("size", t.fontSize);
    t.color = f.Color("color", t.color);
    t.hAlign = f.Choice<HAlign>(
        "align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}},
        t.hAlign);
    t.vAlign = f.Choice<VAlign>(
        "valign", {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
        t.vAlign);
    t.wrap = f.Bool("wrap", t.wrap);
    t.fit = f.Bool("fit", t.fit);
    t.lineSpacing = f.Number("lineSpacing", t.lineSpacing);
    t.raycastTarget = f.Bool("raycast", t.raycastTarget);
    const std::string set = f.String("spriteSet", "");
    // Assigns and tests in one step; an absent or empty name leaves the text's sprite set as it
    // was.
    if (!set.empty() && !(t.spriteSet = Sprites::FindSet(set)))
        f.Fail("spriteSet", "no sprite set named '" + set + "'");
    f.RejectUnknown();
}

template <class T>
core::Ref<T> ChildComponent(core::GameObject& o, Fields& f, const std::string& key) {
    // No name gives an empty reference, which the caller may accept or reject. A name that is
    // given must lead to a child with the wanted component, so the children have to be built
    // before this is called.
    const std::string name = f.String(key, "");
    if (name.empty()) return {};
    core::GameObject* child = o.FindChild(name);
    T* c = child ? child->GetComponent<T>() : nullptr;
    if (!c) f.Fail(key, "no child element '" + name + "' with a rect");
    return c;
}

// made receives the element's object as soon as it exists, so a failure deeper down can
// remove the whole partial tree.
core::GameObject* Build(const json& j, const std::string& path, core::Transform* parent,
                        core::GameObject** made = nullptr) {
    Fields f(j, path);
    const std::string name = f.String("name", "");
    if (name.empty()) f.Fail("name", "every element needs a name");
    core::GameObject* o = core::GameObject::Create(name, parent);
    if (made) *made = o;
    o->SetActive(f.Bool("active", true));
    // Each element gets a rectangle, even without a "rect" field; it then keeps the component's
    // defaults.
    auto* rt = o->AddComponent<RectTransform>();
    if (const json* r = f.Find("rect")) ReadRect(*rt, Fields(*r, f.Path("rect")));
    if (const json* c = f.Find("canvas")) {
        Fields cf(*c, f.Path("canvas"));
        // The order is read as a number and cut to an integer, so 2.7 becomes 2.
        o->AddComponent<Canvas>()->sortingOrder = static_cast<int>(cf.Number("order", 0));
        cf.RejectUnknown();
    }
    if (const json* c = f.Find("scaler")) {
        Fields sf(*c, f.Path("scaler"));
        auto* s = o->AddComponent<CanvasScaler>();
        s->referenceResolution = sf.Vec2("reference", s->referenceResolution);
        s->matchWidthOrHeight = sf.Number("match", s->matchWidthOrHeight);
        sf.RejectUnknown();
    }
    if (const json* c = f.Find("group")) {
        Fields gf(*c, f.Path("group"));
        auto* g = o->AddComponent<CanvasGroup>();
        g->alpha = gf.Number("alpha", 1);
        g->interactable = gf.Bool("interactable", true);
        g->blocksRaycasts = gf.Bool("blocksRaycasts", true);
        gf.RejectUnknown();
    }
    if (const json* c = f.Find("image"))
        ReadImage(*o->AddComponent<Image>(), Fields(*c, f.Path("image")));
    if (const json* c = f.Find("text"))
        ReadText(*o->AddComponent<Text>(), Fields(*c, f.Path("text")));
    if (const json* c = f.Find("mask")) {
        // A plain true or false rather than an object, so it is checked here; false adds nothing,
        // the same as leaving it out.
        if (!c->is_boolean()) f.Fail("mask", "expected true or false");
        if (c->get<bool>()) o->AddComponent<RectMask>();
    }
    if (const json* c = f.Find("children")) {
        if (!c->is_array()) f.Fail("children", "expected a list of elements");
        // The index becomes part of the path, so an error in the second child's image is reported
        // under children[1].image. Children are created in list order.
        for (size_t i = 0; i < c->size(); ++i)
            Build((*c)[i], f.Path("children") + "[" + std::to_string(i) + "]", &o->transform());
    }
    // Components that refer to children come after them.
    if (const json* c = f.Find("button")) {
        Fields bf(*c, f.Path("button"));
        o->AddComponent<Button>()->SetInteractable(bf.Bool("interactable", true));
        bf.RejectUnknown();
    }
    if (const json* c = f.Find("slider")) {
        Fields sf(*c, f.Path("slider"));
        auto* s = o->AddComponent<Slider>();
        s->minValue = sf.Number("min", 0);
        s->maxValue = sf.Number("max", 1);
        s->wholeNumbers = sf.Bool("whole", false);
        s->fillRect = ChildComponent<RectTransform>(*o, sf, "fill");
        s->handleRect = ChildComponent<RectTransform>(*o, sf, "handle");
        // Set last, when the slider already has its range, whole-number setting and rectangles.
        s->SetValueWithoutNotify(sf.Number("value", 0));
        sf.RejectUnknown();
    }
    if (const json* c = f.Find("scroll")) {
        Fields sf(*c, f.Path("scroll"));
        auto* s = o->AddComponent<ScrollRect>();
        s->content = ChildComponent<RectTransform>(*o, sf, "content");
        // Unlike the slider's optional parts, the content is required, so the empty reference that
        // a missing name gives is turned into an error.
        if (!s->content) sf.Fail("content", "a scroll view needs its content element");
        s->horizontal = sf.Bool("horizontal", false);
        s->vertical = sf.Bool("vertical", true);
        s->inertia = sf.Bool("inertia", true);
        sf.RejectUnknown();
    }
    // Runs after the built-in components and children exist, so a loader can look them up. The
    // order is that of the sorted keys, not of the JSON or of registration.
    for (const auto& [key, load] : loaders()) {
        if (const json* c = f.Find(key)) {
            // An empty text means success; any other text becomes the error for this key and
            // abandons the whole layout.
            const std::string err = load(*o, *c);
            if (!err.empty()) f.Fail(key, err);
        }
    }
    // Only now have all built-in and registered keys been looked up, so a component key without a
    // loader is reported as an unknown field.
    f.RejectUnknown();
    return o;
}

}  // namespace

// Registering a key again replaces its earlier loader.
void ScreenLayout::RegisterComponent(const std::string& key, ComponentLoader loader) {
    loaders()[key] = std::move(loader);
}

// An unreadable file gives the same kind of result as a bad layout: a null root, an error text and
// a log line. The path also serves as the source name in Parse's messages.
LayoutResult ScreenLayout::Load(const std::filesystem::path& file, core::Transform* parent) {
    std::ifstream in(file);
    if (!in) {
        LayoutResult r{nullptr, file.string() + ": the file cannot be read"};
        core::log::Error("Screen layout {}", r.error);
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), parent);
}

LayoutResult ScreenLayout::Parse(const std::string& text, const std::string& source,
                                 core::Transform* parent) {
    LayoutResult result;
    // With exceptions turned off, the library marks invalid text as a discarded value, which is
    // tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = source + ": not valid JSON";
    } else {
        // Stays open until the tree is either complete or removed again.
        core::ConstructionScope scope;
        core::GameObject* root = nullptr;
        try {
            // When Build throws, the assignment does not happen and the result's root stays null;
            // the separate root pointer still knows the object to remove.
            result.root = Build(doc, "", parent, &root);
            result.root->AddComponent<ScreenRoot>();
        } catch (const LayoutError& e) {
            result.error = source + ": " + (e.field.empty() ? "" : e.field + ": ") + e.message;
            // The pointer is null if the top element failed before its object was created, for
            // example because it has no name.
            if (root) core::GameObject::DestroyImmediate(root);  // all or nothing
        }
    }
    if (!result.error.empty()) core::log::Error("Screen layout {}", result.error);
    return result;
}

}  // namespace engine::ui

/*
 * Turns script text into commands and plays them against the live UI, a frame at a time. Parse
 * reads the whole text before anything runs, so a misspelt command is refused up front. Step then
 * runs the commands in order: those that take no time follow one another in one call, while a
 * press or a wait ends the call and a later call finishes it. Names are looked up through
 * ShownUI::Take, which walks the canvas trees anew when the command runs. Its rectangles count
 * from the top left, so Tap turns them back for the input layer.
 */
#include "engine/ui/ui_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/image_file.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine::ui {
namespace {

using core::GameObject;

glm::vec2 ScreenSize() {
    return {static_cast<float>(platform::Screen::width),
            static_cast<float>(platform::Screen::height)};
}

// The UI counts pixels from the bottom left; a script and its shots from the top left.
Rect TopDown(const Rect& r, float screenHeight) {
    // The top edge, yMax, becomes y: on a screen 600 high, y 100 with height 50 gives 600 - 150 =
    // 450.
    return {r.x, screenHeight - r.yMax(), r.width, r.height};
}

std::string TextsBelow(const GameObject& button) {
    std::string joined;
    button.VisitDepthFirst(false, [&joined](const GameObject& o) {
        for (const Text* t : o.GetComponents<Text>()) {
            if (!t->enabled() || t->text().empty()) continue;
            if (!joined.empty()) joined += ' ';
            joined += t->text();
        }
        return true;
    });
    return joined;
}

// The centre is taken in bottom-left pixels, before TopDown flips the rectangle, since PressTarget
// works in UI coordinates. A button that is not interactable skips that test and is not pressable.
ShownButton Shown(const GameObject& o, const Button& b, const Rect& rect, glm::vec2 screen) {
    const glm::vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    ShownButton s{o.name(), TextsBelow(o), b.IsInteractable(), false, TopDown(rect, screen.y)};
    s.pressable = s.interactable && EventSystem::PressTarget(centre) == &b;
    return s;
}

// Depth first in drawing order, as the UI system lays the tree out; a faded-out or inactive
// subtree shows nothing.
void Walk(const GameObject& o, float alpha, Rect rect, bool isRoot, int screen, ShownUI& out) {
    if (!o.activeInHierarchy()) return;
    // alpha, rect and screen are copies, so a change made here reaches the children but not the
    // siblings. Groups multiply: 0.5 inside 0.5 gives 0.25, and a zero hides the whole subtree.
    if (const auto* group = o.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    if (const auto* rt = o.GetComponent<RectTransform>(); rt && !isRoot) rect = rt->rect();
    // Clipping only decides visibility; Shown gets the full rectangle. An object off the screen is
    // left out, yet its children are still visited, as they may lie outside it.
    const Rect onScreen = rect.Intersect({0, 0, out.screen.x, out.screen.y});
    const bool seen = onScreen.width > 0 && onScreen.height > 0;
    if (seen && o.GetComponent<ScreenRoot>()) {
        out.screens.push_back({o.name(), {}});
        // An index and not a pointer, because a screen nested deeper can grow the vector and move
        // its elements. The nested one takes over for its own subtree; later siblings go on with
        // the outer one.
        screen = static_cast<int>(out.screens.size()) - 1;
    }
    if (seen && screen >= 0)
        for (const Text* t : o.GetComponents<Text>())
            if (t->enabled() && !t->text().empty()) out.screens[screen].texts.push_back(t->text());
    if (const auto* b = o.GetComponent<Button>(); seen && b && b->isActiveAndEnabled())
        (screen < 0 ? out.buttons : out.screens[screen].buttons)
            .push_back(Shown(o, *b, rect, out.screen));
    const int n = o.transform().childCount();
    for (int i = 0; i < n; ++i)
        Walk(o.transform().GetChild(i)->gameObject(), alpha, rect, false, screen, out);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number: "12px" stops at 'p' and is refused. The test is written !(v >=
// 0) so that NaN, which compares false, is refused along with -3.
std::optional<float> Number(const std::string& word) {
    float v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !(v >= 0)) return std::nullopt;
    return v;
}

nlohmann::ordered_json ButtonsJson(const std::vector<ShownButton>& buttons) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ShownButton& b : buttons)
        list.push_back({{"name", b.name},
                        {"text", b.text},
                        {"interactable", b.interactable},
                        {"pressable", b.pressable},
                        {"rect", {b.rect.x, b.rect.y, b.rect.width, b.rect.height}}});
    return list;
}

}  // namespace

ShownUI ShownUI::Take() {
    ShownUI out;
    out.screen = ScreenSize();
    for (const Canvas* canvas : Canvas::RootCanvases())
        Walk(canvas->gameObject(), 1.0f, {0, 0, out.screen.x, out.screen.y}, true, -1, out);
    return out;
}

bool ShownUI::Has(const std::string& name) const {
    auto named = [&name](const ShownButton& b) { return b.name == name; };
    for (const ShownScreen& s : screens)
        if (s.name == name || std::any_of(s.buttons.begin(), s.buttons.end(), named)) return true;
    return std::any_of(buttons.begin(), buttons.end(), named);
}

std::string ShownUI::Json() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ShownScreen& s : screens)
        list.push_back({{"name", s.name}, {"buttons", ButtonsJson(s.buttons)}, {"texts", s.texts}});
    const nlohmann::ordered_json doc = {
        {"screen", {screen.x, screen.y}}, {"screens", list}, {"buttons", ButtonsJson(buttons)}};
    // The -1 keeps the text on one line. With the replace handler, a name or text holding broken
    // UTF-8 prints a substitute character; the default handler would throw.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ShownUI::Summary() const {
    std::string names, buttonNames;
    auto add = [](std::string& to, const std::string& name) {
        to += (to.empty() ? "" : ", ") + name;
    };
    for (const ShownScreen& s : screens) {
        add(names, s.name);
        for (const ShownButton& b : s.buttons) add(buttonNames, b.name);
    }
    for (const ShownButton& b : buttons) add(buttonNames, b.name);
    return "screens " + (names.empty() ? "none" : names) + "; buttons " +
           (buttonNames.empty() ? "none" : buttonNames);
}

// Needs at least one word, which Parse ensures by skipping blank lines. The word count picks the
// meaning: "tap 10 20" is a point, "tap 10" a button named 10, and "tap Play Now" is read as a
// point and refused, so a name must be one word. The comma returns set error and then yield
// nullopt.
std::optional<UIScript::Command> UIScript::ParseLine(const std::string& line, std::string& error) {
    using Op = Command::Op;
    const auto w = Words(line);
    const std::string& verb = w[0];
    Command c{};
    if (verb == "tap" && w.size() == 3) {
        const auto x = Number(w[1]), y = Number(w[2]);
        if (!x || !y) return error = "tap X Y takes two pixel counts", std::nullopt;
        c.op = Op::TapAt;
        c.point = {*x, *y};
    } else if ((verb == "tap" || verb == "expect" || verb == "shot") && w.size() == 2) {
        c.op = verb == "tap" ? Op::Tap : verb == "expect" ? Op::Expect : Op::Shot;
        c.name = w[1];
    } else if (verb == "key" && w.size() == 2) {
        const auto key = input::KeyFromName(w[1]);
        if (!key) return error = "no key is named '" + w[1] + "'", std::nullopt;
        c.op = Op::Key;
        c.key = *key;
    } else if (verb == "wait" && w.size() == 2) {
        const auto s = Number(w[1]);
        if (!s) return error = "wait takes a number of seconds", std::nullopt;
        c.op = Op::Wait;
        c.seconds = *s;
    } else if (verb == "dump" && w.size() == 1) {
        c.op = Op::Dump;
    } else {
        error = "not a command: '" + line +
                "' (tap NAME, tap X Y, key NAME, wait SECONDS, shot FILE, expect NAME, dump)";
        return std::nullopt;
    }
    return c;
}

// Stops at the first bad line. Only a text that parses whole switches on the layout of every
// frame; the switch is process-wide and nothing here turns it off.
std::optional<UIScript> UIScript::Parse(const std::string& text, const std::string& source,
                                        std::string& error) {
    UIScript script;
    script.source_ = source;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before comments and blank lines are dropped, so the numbers match the source.
        ++number;
        if (const size_t hash = line.find('#'); hash != line.npos) line.erase(hash);
        if (Words(line).empty()) continue;
        std::string why;
        auto c = ParseLine(line, why);
        if (!c) {
            error = source + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        c->line = number;
        script.commands_.push_back(*c);
    }
    // Its taps and looks read the frames' layouts, as a player's eyes and fingers would.
    UISystem::LayOutEveryFrame(true);
    return script;
}

std::optional<UIScript> UIScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": the script cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

int UIScript::line() const {
    if (next_ > 0) return commands_[next_ - 1].line;
    return commands_.empty() ? 0 : commands_.front().line;
}

// A tap spans three calls: the first injects the press, the second the release, and the third goes
// on to the next command. Done therefore comes only after the release was sent, even when the tap
// ends the script. Once finished, further calls just repeat the status.
UIScript::Status UIScript::Step() {
    if (finished()) return status_;
    // A press seen for one frame is let go: the frame after the release sees the click.
    if (touchHeld_) {
        input::Input::InjectTouch(0, input::TouchPhase::Ended, *touchHeld_);
        touchHeld_.reset();
        return status_;
    }
    if (keyHeld_) {
        input::Input::InjectKey(*keyHeld_, false);
        keyHeld_.reset();
        return status_;
    }
    if (core::Time::unscaledTime < waitUntil_) return status_;
    while (next_ < commands_.size()) {
        // Advanced before running, so line() names this command while it runs and after it fails.
        const Command& c = commands_[next_++];
        if (!Run(c)) return Fail();
        // Shots, expects and dumps set none of these, so a row of them looks at one and the same
        // frame. The same goes for "wait 0", whose deadline is already past.
        if (touchHeld_ || keyHeld_ || core::Time::unscaledTime < waitUntil_) return status_;
    }
    return status_ = Status::Done;
}

UIScript::Status UIScript::Fail() {
    return status_ = Status::Failed;
}

bool UIScript::Run(const Command& c) {
    using Op = Command::Op;
    switch (c.op) {
        case Op::Tap:
        case Op::TapAt:
            return Tap(c);
        case Op::Key:
            input::Input::InjectKey(c.key, true);
            keyHeld_ = c.key;
            return true;
        case Op::Wait:
            // The small slack absorbs rounding in summed frame times: ten steps of 0.1 add up to
            // 0.9999999999999999, which would otherwise miss a one-second deadline by a hair and
            // cost another frame.
            waitUntil_ = core::Time::unscaledTime + c.seconds - 1e-9;
            return true;
        case Op::Shot:
            return Shot(c);
        case Op::Expect:
            return Expect(c);
        case Op::Dump:
            std::printf("%s\n", ShownUI::Take().Json().c_str());
            std::fflush(stdout);
            return true;
    }
    return false;
}

bool UIScript::Tap(const Command& c) {
    const float height = ScreenSize().y;
    glm::vec2 at{c.point.x, height - c.point.y};
    if (c.op == Command::Op::Tap) {
        const ShownUI shown = ShownUI::Take();
        std::optional<Rect> found;
        auto look = [&](const std::vector<ShownButton>& buttons) {
            for (const ShownButton& b : buttons)
                if (b.name == c.name) found = b.rect;  // the last drawn is on top
        };
        for (const ShownScreen& s : shown.screens) look(s.buttons);
        look(shown.buttons);
        if (!found) {
            core::log::Error("{}:{}: tap {}: no such button is visible ({})", source_, c.line,
                             c.name, shown.Summary());
            return false;
        }
        // Back to bottom-left pixels: on a screen 600 high, a rectangle at y 450 with height 50
        // has its centre at 475, which becomes 125.
        at = {found->x + found->width / 2, height - (found->y + found->height / 2)};
    }
    // Only visibility was checked. A covered or non-interactable button still gets the press and
    // the command passes; a later expect has to show whether it did anything.
    input::Input::InjectTouch(0, input::TouchPhase::Began, at);
    touchHeld_ = at;
    return true;
}

// Judged once, on the current frame, with no retry: something that takes time to appear needs a
// wait before it.
bool UIScript::Expect(const Command& c) const {
    const ShownUI shown = ShownUI::Take();
    if (shown.Has(c.name)) return true;
    core::log::Error("{}:{}: expect {}: not visible; visible: {}", source_, c.line, c.name,
                     shown.Summary());
    return false;
}

bool UIScript::Shot(const Command& c) const {
    if (!platform::Screen::hasDisplay) {
        core::log::Warn("{}:{}: shot {}: this run draws no picture (headless), so no shot", source_,
                        c.line, c.name);
        return true;
    }
    const glm::vec2 size = ScreenSize();
    const auto image =
        platform::ReadFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    // Unlike a missing display, which only warns, a failed write returns false and ends the
    // script.
    if (!platform::WritePng(c.name, image)) {
        core::log::Error("{}:{}: shot {}: the file cannot be written", source_, c.line, c.name);
        return false;
    }
    core::log::Info("{}:{}: shot written to {}", source_, c.line, c.name);
    return true;
}

}  // namespace engine::ui

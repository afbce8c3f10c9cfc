#pragma once
// UIScript: drives the screens the way a player does, for tools and tests. A script is text,
// one command a line; '#' starts a comment, blank lines are skipped:
//   tap NAME       press and release the centre of the visible button of that object name
//   tap X Y        press and release that point (pixels from the top-left corner, as in a shot)
//   key NAME       press and release a key (the names a settings file uses: Escape, Enter, P)
//   wait SECONDS   let that much real (unscaled) time pass, so a paused game still waits
//   shot FILE.png  write the frame as PNG; a run without a picture says it cannot and goes on
//   expect NAME    fail unless a screen or a button of that name is visible
//   dump           print the visible screens and their buttons as one line of JSON
// Presses go through Input like real ones: down for one frame, released the next, so the
// button answers through the UI's own event routing (a panel over it swallows the tap). Step
// runs once after every frame and returns what the script came to.
//
// A screen is an object marked ScreenRoot (a layout file's root, or a panel the game builds);
// a button belongs to the nearest screen above it. Visible means active, not faded out by a
// CanvasGroup, under an enabled root canvas and at least partly on the screen.
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::core {
class GameObject;
}

namespace engine::ui {

struct ShownButton {
    std::string name;
    std::string text;  // the texts below the button, joined by spaces
    bool interactable = false;
    bool pressable = false;  // interactable, and a press at its centre reaches it
    Rect rect;               // pixels, top-left origin (as tap X Y counts)
};

struct ShownScreen {
    std::string name;
    std::vector<ShownButton> buttons;
    std::vector<std::string> texts;  // every visible text on it, buttons' included
};

// What the player sees of the UI, from the last layout.
struct ShownUI {
    glm::vec2 screen{0.0f};
    std::vector<ShownScreen> screens;  // in drawing order
    std::vector<ShownButton> buttons;  // visible buttons under no screen

    static ShownUI Take();
    bool Has(const std::string& name) const;  // a screen or button of that name
    // {"screen": [w, h], "screens": [{"name", "buttons": [{"name", "text", "interactable",
    // "pressable", "rect": [x, y, w, h]}], "texts": [...]}], "buttons": [...]}
    std::string Json() const;
    std::string Summary() const;  // "screens a, b; buttons c, d", for error messages
};

class UIScript {
  public:
    enum class Status { Running, Done, Failed };

    // Nothing when a line is not a command; error then says "source:line: what".
    static std::optional<UIScript> Parse(const std::string& text, const std::string& source,
                                         std::string& error);
    static std::optional<UIScript> Load(const std::filesystem::path& file, std::string& error);

    // Once after every frame. A failure has been logged with its line and what was visible.
    Status Step();
    bool finished() const { return status_ != Status::Running; }
    int line() const;  // of the command begun last (the first before any), 0 in an empty script

  private:
    struct Command {
        enum class Op { Tap, TapAt, Key, Wait, Shot, Expect, Dump } op;
        int line = 0;
        std::string name;  // button, screen or file
        glm::vec2 point{0.0f};
        input::Key key = input::Key::Escape;
        double seconds = 0;
    };
    static std::optional<Command> ParseLine(const std::string& line, std::string& error);
    // False when the command failed; sets the wait or the press to release.
    bool Run(const Command& c);
    bool Tap(const Command& c);
    bool Expect(const Command& c) const;
    bool Shot(const Command& c) const;
    Status Fail();

    std::string source_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    double waitUntil_ = -1;
    std::optional<glm::vec2> touchHeld_;
    std::optional<input::Key> keyHeld_;
    Status status_ = Status::Running;
};

}  // namespace engine::ui

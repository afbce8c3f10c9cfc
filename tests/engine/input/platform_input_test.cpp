// SDL events as the platform delivers them, through the same seam App uses.
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "tests/support/engine_test.h"

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine::input;
using engine::platform::Screen;
using testing_support::EngineTest;

namespace {

// Builds SDL events by hand and hands them straight to the input layer. The 800 by 600 screen is
// fixed so that the expected pixel positions can be worked out.
class PlatformInput : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 800;
        Screen::height = 600;
    }
    // Callers pass temporaries and check results only after a later frame, so the event's data has
    // to be taken over during this call.
    static void Feed(const SDL_Event& e) { Input::FeedNativeEvent(&e); }
    // SDL_Event is a union, so motion and button events keep their coordinates in different
    // members and the type decides which one to fill. The last argument names the source device; 0
    // stands for an ordinary mouse here.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            // Marks the left button as held during the motion, which makes it a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(PlatformInput, TheLeftMouseButtonIsFingerZeroWithABottomLeftOrigin) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // SDL counts y from the top and the input layer from the bottom, so 50 becomes 600 - 50 = 550.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 550));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Feed(Mouse(SDL_MOUSEMOTION, 120, 50));
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 550));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 120, 50));
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PlatformInput, MouseEventsSynthesizedFromTouchesAreNotASecondTouch) {
    Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // The same point as the finger above, since half of 800 by 600 is (400, 300).
    // SDL_TOUCH_MOUSEID is how SDL marks mouse events it derives from touches, and it is the only
    // thing that tells this one from a real click.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_TOUCH_MOUSEID));
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(PlatformInput, FingersGetSmallIdsAndPixelPositions) {
    Feed(Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.0f));
    Feed(Finger(SDL_FINGERDOWN, 42, 0.75f, 1.0f));
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's ids can be arbitrarily large, so fingers are renumbered from 1, while 0 belongs to the
    // mouse. The position is 0.25 * 800 = 200, and y 0 at the top becomes 600.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 600));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(600, 0));
    Feed(Finger(SDL_FINGERUP, 123456789, 0.25f, 0.0f));
    // The id becomes free only once the ended touch has left the list, which takes the second
    // frame.
    RunFrames(2);
    Feed(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));  // the freed id is reused
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // The new finger takes id 1 but sits behind finger 2, so the list is ordered by arrival and
    // not by id.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(PlatformInput, KeysAndPadButtonsMapToOurEnums) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Feed(key);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    Feed(pad);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The largest value of SDL's signed 16-bit axis, which has to map to exactly full deflection.
    axis.caxis.value = 32767;
    Feed(axis);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetButtonDown(PadButton::Start));
    EXPECT_FLOAT_EQ(Input::padStickX(), 1.0f);
}

TEST_F(PlatformInput, EveryRangeOfKeysAndButtonsLandsOnItsOwnName) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Checks the ends of the letter, digit and function key ranges, where a conversion by offset
    // would slip by one. Keypad Enter shares a key with the main Enter.
    for (const Case& c : {Case{SDLK_a, Key::A}, Case{SDLK_j, Key::J}, Case{SDLK_z, Key::Z},
                          Case{SDLK_0, Key::Digit0}, Case{SDLK_9, Key::Digit9},
                          Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12},
                          Case{SDLK_KP_ENTER, Key::Enter}, Case{SDLK_RALT, Key::RightAlt}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sdl;
        Feed(e);
        RunFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << KeyName(c.key);
    }
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    Feed(pad);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown(PadButton::X));
}

TEST_F(PlatformInput, PadMappingsComeFromAFileInTheSdlFormatAndAMissingFileIsNoError) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // The process id in the name keeps test runs in parallel from overwriting each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("pad_mappings_" + std::to_string(getpid()) + ".txt");
    const char* guid = "03000000aa5500000155000001000000";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. The platform field has to name the running system, because SDL skips
    // mappings meant for others.
    std::ofstream(file) << "# a pad the built-in database lacks\n"
                        << guid << ",Test Pad,a:b0,b:b1,start:b7,dpleft:h0.8,leftx:a0,"
                        << "platform:" << SDL_GetPlatform() << ",\n";
    EXPECT_EQ(Input::AddPadMappings(file.string()), 1);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Test Pad"), std::string::npos);
    // SDL allocates the returned string, and the caller has to release it with SDL_free.
    SDL_free(mapping);
    std::filesystem::remove(file);
    EXPECT_EQ(Input::AddPadMappings(file.string()), 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

#pragma once
// AnimLibrary: controllers and clips loaded by name from content/anim/ (controllers/NAME.json,
// clips/NAME.json) and cached for the process run (until Engine::Reset). A broken file is
// logged as "FILE: FIELD: problem" and gives null; a controller whose state names a missing
// clip still loads, that state playing an empty clip. The file formats are in
// content/anim/README.md.
#include "engine/anim/anim_clip.h"
#include "engine/anim/anim_controller.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::anim {

class AnimLibrary {
  public:
    static std::shared_ptr<const AnimController> Controller(const std::string& name);
    static std::shared_ptr<const AnimClip> Clip(const std::string& name);

    // The same parsers over text; source names it in messages.
    static std::shared_ptr<const AnimController> ParseController(std::string_view text,
                                                                 const std::string& source,
                                                                 const std::string& name);
    static std::shared_ptr<const AnimClip> ParseClip(std::string_view text,
                                                     const std::string& source,
                                                     const std::string& name);
};

}  // namespace engine::anim

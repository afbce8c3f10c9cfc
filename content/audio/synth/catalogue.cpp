/*
 * Gathers the recipes for effects and music into one catalogue, where a clip's place in its list
 * follows the order of the Add calls.
 */
#include "content/audio/synth/catalogue.h"

#include <algorithm>

namespace content::audio::synth {

void Catalogue::Add(const std::string& list, std::string name, ClipKind kind,
                    std::function<Rendered()> render) {
    if (!list.empty()) {
        auto it = std::find_if(lists.begin(), lists.end(),
                               [&](const ClipList& l) { return l.name == list; });
        if (it == lists.end()) it = lists.insert(lists.end(), ClipList{list, {}});
        it->clips.push_back(name);
    }
    // Comes last because name is moved from here, after the list took its copy.
    clips.push_back({std::move(name), kind, std::move(render)});
}

Catalogue Build() {
    Catalogue c;
    AddEffects(c);
    AddMusic(c);
    return c;
}

}  // namespace content::audio::synth

/*
 * Plays a timed sequence of shots as an advertisement and reports to the caller how it ended.
 * Initialize loads the layout once and keeps it hidden; Show stores the callback, fills the
 * pictures, halts the game and draws the first frame; Update then moves the clock on and redraws.
 * The stored callback doubles as the playing flag, so it has to be set for the whole run. The full
 * length, a skip and destruction during play all end in Finish, which undoes PauseGame before it
 * calls back.
 */
#include "game/ads/house_video.h"

#include "content/audio/sound_catalogue.h"
#include "content/models/pictures.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/paths.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_settings.h"
#include "game/i18n/localization.h"
#include "game/level/level_hud_art.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/travel_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace game::ads {

using engine::core::GameObject;
using engine::core::Time;
using engine::platform::VideoOutcome;
namespace ui = engine::ui;

namespace {

const engine::core::OnReset g_reset([] { HouseVideo::Instance = nullptr; });

constexpr float kFade = 0.35f;  // seconds of a shot's fade in and out
constexpr float kZoom = 0.12f;  // how much a picture grows over its shot

template <class T>
T* Find(GameObject& root, const std::string& path) {
    // Walks the path one name at a time. For "countdown/ring" the first pass takes characters 0 to
    // 8, the second starts at 10 and takes "ring"; from then becomes 15, past the size of 14, and
    // the loop ends. A missing child ends the walk early with null.
    GameObject* o = &root;
    for (size_t from = 0; o && from <= path.size();) {
        const size_t to = std::min(path.find('/', from), path.size());
        o = o->FindChild(path.substr(from, to - from));
        from = to + 1;
    }
    return o ? o->GetComponent<T>() : nullptr;
}

void SetText(GameObject& root, const std::string& path, const std::string& key) {
    if (auto* t = Find<ui::Text>(root, path)) t->SetText(i18n::Localization::GetString(key));
}

// A picture that could not be drawn (no renderer) leaves its place empty, not a white box.
void SetPicture(GameObject& root, const std::string& path, ui::SpritePtr sprite) {
    auto* image = Find<ui::Image>(root, path);
    if (!image) return;
    image->sprite = sprite;
    image->gameObject().SetActive(sprite != nullptr);
}

// A level's screen (or, for 0, the cup's) painted large enough to fill the screen, once each.
ui::SpritePtr Scenery(int level) {
    constexpr int kSize = 512;
    static std::map<int, ui::SpritePtr> painted;
    // The reference points into the map, so the assignment below fills the cache itself. A picture
    // that came back null stays null there and is tried again on the next call.
    ui::SpritePtr& picture = painted[level];
    if (!picture)
        picture = level > 0 ? level::hud::LevelScreenPicture(level, kSize)
                            : level::hud::CupScreenPicture(1, kSize);
    return picture;
}

}  // namespace

void HouseVideo::Awake() {
    Instance = this;
    music_ = gameObject().AddComponent<engine::audio::AudioSource>();
    // AudioManager::setSound silences effects through the listener's volume. The video's track
    // depends on the "msc" setting instead, so it must not follow that volume.
    music_->SetIgnoreListenerVolume(true);
    music_->SetIgnoreListenerPause(true);
}

void HouseVideo::OnDestroy() {
    // A video cut off by destruction still has to answer its caller and give back time scale, keys
    // and music, so this comes before the screen is destroyed.
    if (playing()) Finish(VideoOutcome::failed);
    if (Instance == this) Instance = nullptr;
    if (auto* root = root_.get()) GameObject::Destroy(root);
}

bool HouseVideo::IsInitialized() const {
    return root_.get() != nullptr;
}

// The placement makes no difference: one screen serves them all, and one video plays at a time.
bool HouseVideo::IsReady(Placement) const {
    return IsInitialized() && !playing();
}

bool HouseVideo::Initialize() {
    if (IsInitialized()) return true;
    const auto file = engine::platform::Paths::Content("ui/house_video.json");
    const auto loaded = ui::ScreenLayout::Load(file);
    if (!loaded.root) {
        engine::core::log::Error("House videos: {}", loaded.error);
        return false;
    }
    GameObject& root = *loaded.root;
    // The screen outlives scene changes, which is why OnDestroy has to destroy it by hand.
    GameObject::DontDestroyOnLoad(&root);
    // Both references come from the same node: the group carries the shot's fade, the transform
    // its growth.
    for (int i = 0; i < kShots; ++i) {
        const std::string shot = "shot_" + std::to_string(i);
        shots_[size_t(i)] = Find<ui::CanvasGroup>(root, shot);
        zoom_[size_t(i)] = Find<ui::RectTransform>(root, shot);
    }
    progress_ = Find<ui::Image>(root, "progress");
    ring_ = Find<ui::Image>(root, "countdown/ring");
    band_ = root.FindChild("band");
    caption_ = Find<ui::Text>(root, "band/caption");
    seconds_ = Find<ui::Text>(root, "countdown/seconds");
    if (auto* skip = Find<ui::Button>(root, "but_skip")) {
        skip_ = &skip->gameObject();
        // The click goes through Instance rather than a captured this, so a button that outlives
        // the component calls nothing.
        skip->onClick.Add([] {
            if (Instance) Instance->Skip();
        });
    }
    // root_ is what IsInitialized tests, so it is set last, when the references are in place and
    // the screen is hidden.
    root.SetActive(false);
    root_ = &root;
    return true;
}

// Each video tells the game anew: another level, other sledges and animals, other chests.
void HouseVideo::Dress(Placement placement) {
    using content::models::PictureKind;
    using engine::core::Random;
    GameObject& root = *root_;
    SetPicture(root, "shot_0/picture", Scenery(Random::Range(1, 15)));
    // The two sledges are drawn from separate id ranges, 0 to 5 here and 6 to 11 for model_2, so
    // one video cannot show the same sledge id twice.
    SetPicture(root, "shot_1/model_0",
               lobby::ModelPicture(PictureKind::sledge, Random::Range(0, 6), 0));
    SetPicture(root, "shot_1/model_1",
               lobby::ModelPicture(PictureKind::animal, Random::Range(0, 7), 0));
    SetPicture(root, "shot_1/model_2",
               lobby::ModelPicture(PictureKind::sledge, Random::Range(6, 12), 0));
    SetPicture(root, "shot_2/picture", Scenery(0));
    for (int i = 0; i < 3; ++i)
        SetPicture(root, "shot_3/model_" + std::to_string(i), lobby::ChestPicture(i + 1));
    SetText(root, "shot_4/tagline", "houseVideoEnd");
    SetText(root, "adBadge/adLabel", "adLabel");
    SetText(root, "but_skip/skipLabel", "adSkip");
    // Only a rewarded video has something to wait for.
    if (auto* note = Find<ui::Text>(root, "rewardNote"))
        note->SetText(placement == Placement::rewardedVideo
                          ? i18n::Localization::GetString("adRewardNote")
                          : std::string());
}

void HouseVideo::Show(Placement placement, Done done) {
    if (!done) done = [](VideoOutcome) {};
    // The failure is reported before Show returns, and a video already running is left untouched.
    if (!IsReady(placement)) {
        engine::core::log::Warn("House video: not ready");
        done(VideoOutcome::failed);
        return;
    }
    done_ = std::move(done);
    elapsed_ = 0;
    // No shot has the number -1, so the first Draw sets band and caption whatever shot the
    // previous video ended on.
    shown_ = -1;
    Dress(placement);
    root_->SetActive(true);
    PauseGame();
    // Drawn at once, so that the screen does not open with the fades, countdown and skip button of
    // the previous video.
    Draw();
}

void HouseVideo::Update() {
    if (!playing()) return;
    // PauseGame sets the time scale to 0, so scaled time would never advance the video.
    elapsed_ += Time::unscaledDeltaTime;
    // The end is tested before the key, so Escape pressed in the last frame still counts as
    // finished.
    if (elapsed_ >= kLength) {
        Finish(VideoOutcome::finished);
        return;
    }
    if (engine::input::Input::ClaimedKeyDown(engine::input::Key::Escape)) Skip();
    // Skip may just have ended the video, hence the second test.
    if (playing()) Draw();
}

void HouseVideo::Skip() {
    // The time is tested here as well as in Draw, because Escape works without the button being
    // visible.
    if (!playing() || elapsed_ < kSkipAfter) return;
    Finish(VideoOutcome::skipped);
}

// Shots cross-fade, each picture slowly growing; the countdown rounds up, so it shows 15 at
// the start and 1 in the last second.
void HouseVideo::Draw() {
    const float t = static_cast<float>(elapsed_);
    // With shots of 3 s, t = 7.4 gives shot 2. The upper bound keeps a time rounded up to 15 from
    // giving shot 5, which does not exist.
    const int current = std::min(kShots - 1, static_cast<int>(t / kShotLength));
    for (int i = 0; i < kShots; ++i) {
        const float u = t - static_cast<float>(i * kShotLength);
        const float length = static_cast<float>(kShotLength);
        float alpha = 0;
        // A shot fades in during the 0.35 s before its start and fades out during the 0.35 s after
        // its end, so one of two neighbours is always at full strength. At t = 2.825 shot 1 is at
        // 0.5 over a full shot 0; at t = 3.175 shot 0 is down to 0.5 and shot 1 is full. Shot 0 is
        // full from the first frame, and the last shot has no fade-out.
        if (u >= -kFade && u <= length + kFade) {
            alpha = std::clamp((u + kFade) / kFade, 0.0f, 1.0f);
            if (i < kShots - 1)
                alpha = std::min(alpha, std::clamp((length + kFade - u) / kFade, 0.0f, 1.0f));
        }
        if (auto* group = shots_[size_t(i)].get()) group->alpha = alpha;
        if (auto* rt = zoom_[size_t(i)].get()) {
            // The scale goes from 1 to 1.12, with 1.06 halfway. The clamp holds it still while the
            // shot fades outside its own 3 s.
            const float grow = 1.0f + kZoom * std::clamp(u / length, 0.0f, 1.0f);
            rt->transform().SetLocalScale({grow, grow, 1});
        }
    }
    if (current != shown_) {  // the last shot is the title card, with no caption
        shown_ = current;
        const bool captioned = current < kShots - 1;
        if (auto* band = band_.get()) band->SetActive(captioned);
        if (auto* caption = caption_.get(); caption && captioned)
            caption->SetText(i18n::Localization::GetString("houseVideo" + std::to_string(current)));
    }
    const float done = std::clamp(t / static_cast<float>(kLength), 0.0f, 1.0f);
    if (auto* p = progress_.get()) p->fillAmount = done;
    if (auto* r = ring_.get()) r->fillAmount = 1.0f - done;
    // Added frame times can fall just short of a whole second: at 4.9999999 s the remainder is
    // 10.0000001, which would round up to 11. Taking off 1e-6 first gives 10.
    if (auto* s = seconds_.get())
        s->SetText(std::to_string(static_cast<int>(std::ceil(kLength - elapsed_ - 1e-6))));
    if (auto* skip = skip_.get()) skip->SetActive(elapsed_ >= kSkipAfter);
}

void HouseVideo::Finish(VideoOutcome outcome) {
    // The callback is moved out and called last, when playing() is false and the game's state is
    // restored. It may therefore call Show again at once, and the new video saves the real time
    // scale, not 0.
    Done done = std::move(done_);
    // A moved-from callable need not be empty, and playing() relies on this one being so.
    done_ = nullptr;
    if (auto* root = root_.get()) root->SetActive(false);
    ResumeGame();
    engine::core::log::Info("House video {}", outcome == VideoOutcome::finished  ? "finished"
                                              : outcome == VideoOutcome::skipped ? "skipped"
                                                                                 : "failed");
    if (done) done(outcome);
}

// The game stands still under the video, and the video plays a level track in place of the
// game's music when music is on.
void HouseVideo::PauseGame() {
    // The scale may already be 0 if the game was paused, so the old value is kept instead of
    // assuming 1.
    savedTimeScale_ = Time::timeScale;
    Time::timeScale = 0;
    engine::input::Input::ClaimKeys(true);
    auto* game = audio::MusicManager::Instance ? audio::MusicManager::Instance->current() : nullptr;
    // Remembered so that ResumeGame does not start music that was already silent before the video.
    musicWasPlaying_ = game && game->isPlaying();
    if (musicWasPlaying_) game->Pause();
    if (!audio::SoundSettingOn("msc")) return;
    const auto tracks = content::audio::SoundCatalogue::List("musicList");
    // Track 0, the lobby's, is left out of the draw, so at least two tracks are needed. With fewer
    // the video runs silent.
    if (tracks.size() < 2) return;
    music_->SetClip(tracks[size_t(engine::core::Random::Range(1, int(tracks.size())))]);
    music_->SetVolume(0.8f);
    music_->Play();
}

void HouseVideo::ResumeGame() {
    Time::timeScale = savedTimeScale_;
    engine::input::Input::ClaimKeys(false);
    // Stopping is done even when no track was started, as PauseGame can return before Play.
    music_->Stop();
    auto* game = audio::MusicManager::Instance ? audio::MusicManager::Instance->current() : nullptr;
    if (game && musicWasPlaying_) game->UnPause();
    musicWasPlaying_ = false;
}

}  // namespace game::ads

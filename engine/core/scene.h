#pragma once
// Scenes. A scene owns its root objects and any per-scene services (the physics world, say)
// attached as extensions. Scene builders are registered by name with a build index; loading
// one may first prepare heavy data on a worker thread, then holds activation until allowed,
// replaces the current scene (objects marked DontDestroyOnLoad live in a persistent scene),
// and raises sceneLoaded.
#include "engine/core/event.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::core {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;

    // A per-scene service, created on first use and destroyed after the scene's objects.
    template <class T>
    T& Extension() {
        auto& slot = extensions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }
    template <class T>
    T* FindExtension() const {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    void DestroyAll();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

struct SceneBuilder {
    // Runs on a worker thread: no engine objects, only data (meshes, parsed files).
    std::function<std::any()> prepare;
    // Runs on the main thread inside a construction scope, with prepare's result.
    std::function<void(Scene&, std::any& prepared)> build;
};

class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
  public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool Exists(const std::string& name);
    static std::vector<std::string> SceneNames();  // in build-index order
    static int BuildIndex(const std::string& name);

    // Loads synchronously; the swap happens at once (tests, tools, the first scene).
    static void LoadScene(const std::string& name);
    // Starts a background load; the swap happens during a later frame once prepared and allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& GetActiveScene();
    static Scene& PersistentScene();
    static std::vector<Scene*> LoadedScenes();  // active then persistent

    static inline Event<Scene&> sceneLoaded;
    static inline Event<Scene&> sceneUnloading;
    // Raised right after a scene's builder ran, inside its construction scope: handlers may add
    // components that wake together with the scene's own.
    static inline Event<Scene&> sceneBuilt;

    static void Poll();  // called by the loop each frame
    // Allows the pending background load and swaps it in now, waiting for its preparation: a
    // start-up prepares its first scene on a worker while it sets up the rest, then goes on.
    static void FinishLoading();
    static void Reset();
    // When true (headless, virtual clock), an allowed activation waits for the preparation
    // instead of retrying next frame, so a run does not depend on the worker's speed.
    static inline bool deterministicLoads = false;

    static Scene* BuildingScene();  // the scene whose builder is running, if any

  private:
    static void Activate(const std::string& name, std::any prepared);
    static void Advance(bool waitForPreparation);
};

}  // namespace engine::core

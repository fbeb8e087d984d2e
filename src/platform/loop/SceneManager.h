// The scenes: the build list, the active scene, the scene of objects that outlive scene changes, and loading.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;
class Scene;

// A scene in the build list. Its steps make the scene's top-level objects, detached, one step per frame
// while the scene loads in the background; they join the scene (and wake up) only at activation.
struct SceneDefinition {
    using Step = std::function<void(std::vector<std::unique_ptr<GameObject>>& roots)>;
    std::string name;
    std::vector<Step> steps;
};

// A scene load in progress: 0..0.9 while its steps run, held at 0.9 until activation is allowed, 1 when done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex_ = 0;
    std::size_t nextStep_ = 0;
    std::vector<std::unique_ptr<GameObject>> built_;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    Scene& CreateScene(const std::string& name, int buildIndex);
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene& persistentScene() { return *persistent_; }
    Scene* GetSceneByName(const std::string& name) const;
    // Destroys the scene's objects now (their OnDisable/OnDestroy run) and drops the scene.
    void UnloadScene(Scene& scene);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    void DestroyAll();

    // The build list: a scene's build index is its position.
    int AddToBuild(SceneDefinition definition);
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    // Replaces every loaded scene (objects that outlive scene changes stay) by a fresh copy of the built one.
    Scene* LoadScene(int buildIndex);
    // The same spread over frames; nullptr and an error for an index outside the build list.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Runs one step of each pending load; the App calls it at the start of every frame.
    void AdvanceLoading();

private:
    static void TearDown(Scene& scene);
    Scene* Activate(int buildIndex, std::vector<std::unique_ptr<GameObject>> roots);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<SceneDefinition> build_;
    std::vector<std::shared_ptr<AsyncOperation>> loading_;
};

}  // namespace Platform

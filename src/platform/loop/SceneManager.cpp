/*
 * Keeps the loaded scenes, the build list and a queue of background loads. Both ways of loading
 * run a definition's steps into a list of detached roots and end in Activate, which unloads the
 * old scenes before the new one adopts them. LoadScene runs all steps in one call, AdvanceLoading
 * at most one per call. The persistent scene is held outside the list, so loading leaves it alone.
 */
#include "platform/loop/SceneManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/util/Log.h"

namespace Platform {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    active_ = &CreateScene("Untitled", 0);
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(const std::string& name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    return *scenes_.back();
}

// The first match wins when names repeat; the persistent scene is not searched.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneManager::TearDown(Scene& scene) {
    auto& roots = scene.roots_;
    // The list is read afresh each time, as the loop relies on DestroyNow taking the root out of
    // it.
    while (!roots.empty())
        roots.back()->DestroyNow();
}

void SceneManager::UnloadScene(Scene& scene) {
    TearDown(scene);
    // Cleared before the scene is freed so that it never dangles; the first remaining scene then
    // takes over.
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](auto& s) { return s.get() == &scene; });
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void SceneManager::DestroyAll() {
    loading_.clear();
    for (auto& s : scenes_)
        TearDown(*s);
    TearDown(*persistent_);
    scenes_.clear();
    active_ = nullptr;
}

int SceneManager::AddToBuild(SceneDefinition definition) {
    build_.push_back(std::move(definition));
    return static_cast<int>(build_.size()) - 1;
}

Scene* SceneManager::Activate(int buildIndex, std::vector<std::unique_ptr<GameObject>> roots) {
    // Single-scene loading: everything but the persistent scene goes.
    while (!scenes_.empty())
        UnloadScene(*scenes_.back());
    Scene& scene = CreateScene(build_[buildIndex].name, buildIndex);
    active_ = &scene;
    for (auto& r : roots)
        if (r) GameObject::Adopt(std::move(r), nullptr, &scene);
    return &scene;
}

Scene* SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index {} is not in the build list.", buildIndex);
        return nullptr;
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    for (auto& step : build_[buildIndex].steps)
        step(roots);
    return Activate(buildIndex, std::move(roots));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index {} is not in the build list.", buildIndex);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    loading_.push_back(op);
    return op;
}

void SceneManager::AdvanceLoading() {
    if (loading_.empty()) return;
    // Loads run one after another, like a background loader with one worker.
    std::shared_ptr<AsyncOperation> op = loading_.front();
    const auto& steps = build_[op->buildIndex_].steps;
    if (op->nextStep_ < steps.size()) {
        steps[op->nextStep_++](op->built_);
        // With three steps progress reads 0.3, 0.6, 0.9, and activation comes on a fourth call at
        // the earliest.
        op->progress_ = 0.9f * static_cast<float>(op->nextStep_) / static_cast<float>(steps.size());
        return;
    }
    op->progress_ = 0.9f;
    // A load held here stays at the front and keeps those queued behind it waiting.
    if (!op->allowSceneActivation) return;
    // The local op keeps the operation alive past this, even if the caller dropped its pointer.
    loading_.erase(loading_.begin());
    Activate(op->buildIndex_, std::move(op->built_));
    op->progress_ = 1.0f;
    op->done_ = true;
}

}  // namespace Platform

// The lives badge on the pages: a heart with the count (an infinity sign during infinite lives), the wait
// for the next life or "FULL!", and a plus that opens the add-lives popup while lives are missing.
#pragma once

#include "economy/LivesDisplays.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class AddLivesPanel;

class LivesIndicator : public Platform::Component, public ILivesIndicator {
public:
    Platform::Text* livesCountText = nullptr;
    Platform::GameObject* infinityImage = nullptr;
    Platform::Text* durationText = nullptr;
    Platform::Button* addButton = nullptr;
    AddLivesPanel* addLivesPanel = nullptr;
    Platform::CanvasGroup* canvasGroup = nullptr;

    void Init(const LivesData& data) override;
    void SetLivesCount(int count) override;
    void SetInfinite(bool infinite) override;
    void SetDuration(int64_t seconds) override;
    void FullText() override;
    void SetTextSize(bool fullPanel);
    void Show();
    void Hide();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const LivesData* data_ = nullptr;
    bool isInitialised_ = false;
    bool clickWired_ = false;
    bool started_ = false;  // registers once its fields are set, from its first frame on
    TweenCaseRef fadeCase_;
};

}  // namespace Tallowick

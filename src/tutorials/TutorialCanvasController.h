// The tutorials' overlay: a canvas above the game page that lifts chosen UI elements over a dimming layer
// (they keep taking presses; the rest of the UI and the board do not while the dim shows) and shows the
// animated pointing hand.
#pragma once

#include <vector>

#include "board/ITapInterceptor.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace Platform

namespace Tallowick {

class TutorialPointer;

class TutorialCanvasController : public Platform::Component {
public:
    static constexpr float FADE_DURATION = 0.3f;
    // Above the game page and its popups.
    static constexpr int SORTING_ORDER = 100;
    static const int POINTER_DEFAULT;  // the tap ("Click")
    static const int POINTER_SHOW_PU;  // presenting a button ("Show")
    static const int POINTER_MOVE;     // from one board point to another and back ("Move")

    // Where a lifted element came from.
    struct TransformCase {
        Platform::Handle<Platform::RectTransform> rectTransform;
        Platform::Handle<Platform::GameObject> parentTransform;
        Platform::Vector3 anchoredPosition;
        Platform::Vector2 size;
        Platform::Vector3 scale;
        Platform::Quaternion rotation;
        int siblingIndex = 0;
        Platform::Handle<Platform::GameObject> dummyObject;
        bool isActive = true;
    };

    Platform::CanvasGroup* fadeCanvasGroup = nullptr;
    TutorialPointer* pointerAnimator = nullptr;

    // Builds the overlay canvas object with its dimming layer and hand (what an editor would hold).
    static TutorialCanvasController* Create();

    void Init();
    static TutorialCanvasController* Instance();

    // Lifts `element` onto the overlay, keeping its place on screen; a placeholder keeps its gap in the
    // layout it left. An element already lifted stays as it is.
    static void ActivateTutorialCanvas(Platform::RectTransform& element, bool createDummy, bool fadeImage);
    // The hand at a world position of the board camera, playing one of its states from the start.
    static void ActivatePointer(Platform::Vector3 position, int animationHash);
    // Puts every lifted element back where it was (latest first), hides the dim and the hand.
    static void ResetTutorialCanvas();
    // Hides the hand; lifted elements stay until ResetTutorialCanvas.
    static void ResetPointer();

    static Platform::Canvas* TutorialCanvas();
    static bool IsDimmed();
    static bool IsLifted(const Platform::RectTransform& element);
    static const std::vector<TransformCase>& ActiveTransformCases();
    // The hand's point on screen (pixels), and whether it shows.
    static Platform::Vector2 PointerScreenPosition();
    static bool IsPointerShown();

    // World positions through the board camera, and back.
    static Platform::Vector2 WorldToScreen(Platform::Vector3 world);
    static Platform::Vector3 ScreenToWorld(Platform::Vector2 screen);

protected:
    void OnDestroy() override;

private:
    struct DimTaps final : ITapInterceptor {
        bool BlocksPress() override { return IsDimmed(); }
    };
    DimTaps dimTaps_;
    Platform::Canvas* canvas_ = nullptr;
    std::vector<TransformCase> cases_;
    TweenCaseRef fadeTweenCase_;
};

// The hand: its tip stands on its object's pivot; the states move and squeeze the drawing below it.
class TutorialPointer : public Platform::Component {
public:
    static constexpr float CLICK_PERIOD = 1.1f;
    static constexpr float SHOW_PERIOD = 1.2f;
    static constexpr float MOVE_PERIOD = 2.0f;

    Platform::RectTransform* hand = nullptr;

    // A hidden pointer with its hand under `parent` (a canvas's object).
    static TutorialPointer* Create(Platform::GameObject& parent);

    // Plays a state with the tip at a world position of the board camera; the tip follows that position
    // on screen (the camera's screen can change after the first frame).
    void Play(int stateHash, Platform::Vector3 worldTarget);
    // The move: taps `from`, carries the tip to `to`, taps there, and again.
    void PlayMove(Platform::Vector3 from, Platform::Vector3 to);
    int State() const { return state_; }
    // Where the tip stands now, in world units.
    Platform::Vector3 Target() const { return target_; }
    void Place();

protected:
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    void Pose();
    Platform::Vector3 target_;
    Platform::Vector3 from_, to_;
    Platform::Vector2 placedAt_{-1e9f, -1e9f};
    int state_ = 0;
    float time_ = 0;
};

}  // namespace Tallowick

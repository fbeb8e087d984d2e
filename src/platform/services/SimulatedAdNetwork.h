// A stand-in ad network: loads after a delay, shows a full-screen placeholder that says it stands for an
// advertisement, counts down and then offers its close button. Tests inject the faults a real network has.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/IAdNetwork.h"

namespace Platform {

class GameObject;
class Text;
class Button;

struct AdFaults {
    bool failInit = false;
    bool noFill = false;          // every load reports no fill
    bool failToLoad = false;      // every load fails
    bool closeEarly = false;      // the viewer closes the showing before its end
    bool completeTwice = false;   // the network reports a completed showing twice
    float completionDelay = 0;    // the completion arrives this long after the placeholder closed
};

// What is on screen while an ad shows; the default one is built with the UI toolkit.
class IAdPlaceholder {
public:
    virtual ~IAdPlaceholder() = default;
    virtual void Open(bool rewarded, std::function<void()> onClose) = 0;
    virtual void SetRemaining(float seconds) = 0;  // 0: the close button is offered
    virtual void Close() = 0;
};

class SimulatedAdNetwork final : public IAdNetwork {
public:
    static constexpr float LOAD_DELAY = 0.5f;
    static constexpr float REWARDED_LENGTH = 5.0f;
    static constexpr float INTERSTITIAL_LENGTH = 3.0f;
    static constexpr const char* PLACEHOLDER_TEXT = "This stands for an advertisement";

    // Without a placeholder the showing runs unseen (tests, headless runs).
    explicit SimulatedAdNetwork(std::unique_ptr<IAdPlaceholder> placeholder = nullptr);
    ~SimulatedAdNetwork() override;

    void Initialize(const std::string& gameId, bool testMode, IAdInitListener* listener) override;
    void Load(const std::string& placement, IAdLoadListener* listener) override;
    void Show(const std::string& placement, IAdShowListener* listener) override;
    void Update(float unscaledDt) override;

    AdFaults faults;
    // Placements whose name contains this are rewarded (full length, no early close button).
    std::string rewardedMarker = "Rewarded";

    bool IsShowing() const { return showing_.active; }
    bool IsLoaded(const std::string& placement) const;
    int loadsRequested() const { return loadsRequested_; }
    // The viewer presses the close button (only offered once the countdown is over, or at once with closeEarly).
    void PressClose();

private:
    struct PendingLoad {
        float remaining;
        IAdLoadListener* listener;
    };
    struct Showing {
        bool active = false;
        std::string placement;
        IAdShowListener* listener = nullptr;
        float remaining = 0;
    };
    struct Completion {
        float remaining;
        std::string placement;
        IAdShowListener* listener;
        AdCompletion state;
        int times;
    };
    void Finish(AdCompletion state);

    std::unique_ptr<IAdPlaceholder> placeholder_;
    bool initialised_ = false;
    std::map<std::string, PendingLoad> loading_;
    std::map<std::string, bool> loaded_;
    Showing showing_;
    std::vector<Completion> completions_;
    int loadsRequested_ = 0;
};

// The full-screen placeholder on its own top-most canvas, kept across scenes.
class AdPlaceholderUI final : public IAdPlaceholder {
public:
    // Told of the close button once it is built (the game names it for tap scripts).
    std::function<void(GameObject&)> onCloseButtonBuilt;

    void Open(bool rewarded, std::function<void()> onClose) override;
    void SetRemaining(float seconds) override;
    void Close() override;
    ~AdPlaceholderUI() override;

private:
    void Build();
    Handle<GameObject> root_;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
    std::function<void()> onClose_;
};

}  // namespace Platform

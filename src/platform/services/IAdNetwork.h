// The ad network as the game sees it. The desktop build has a simulated one (SimulatedAdNetwork); a phone
// build puts the vendor's SDK behind the same calls. Callbacks arrive on the main thread.
#pragma once

#include <string>

namespace Platform {

enum class AdError { None, NotInitialised, NoFill, LoadFailed, NotReady, ShowFailed };
enum class AdCompletion { Completed, Skipped, Unknown };

const char* ToString(AdError error);

class IAdInitListener {
public:
    virtual ~IAdInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdError error, const std::string& message) = 0;
};

class IAdLoadListener {
public:
    virtual ~IAdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, AdError error, const std::string& message) = 0;
};

class IAdShowListener {
public:
    virtual ~IAdShowListener() = default;
    virtual void OnShowFailure(const std::string& placement, AdError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& /*placement*/) {}
    virtual void OnShowClick(const std::string& /*placement*/) {}
    virtual void OnShowComplete(const std::string& placement, AdCompletion state) = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, IAdInitListener* listener) = 0;
    virtual void Load(const std::string& placement, IAdLoadListener* listener) = 0;
    virtual void Show(const std::string& placement, IAdShowListener* listener) = 0;
    // Advances delays and the showing; the host calls it once a frame with unscaled time.
    virtual void Update(float unscaledDt) = 0;
};

}  // namespace Platform

/*
 * Builds the simulated ad network and app services, connects them to the ad manager and updates
 * them each frame from a component on a host object that outlives scene changes. Everything sits
 * in one shared State, which Start fills and Shutdown empties in an order that detaches users
 * first.
 */
#include "startup/AdServices.h"

#include <memory>

#include "ads/AdManager.h"
#include "ads/AppServicesInit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/services/IAppServices.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "ui/UIId.h"

namespace Tallowick {

namespace {

struct State {
    std::shared_ptr<Platform::SimulatedAdNetwork> network;
    std::shared_ptr<Platform::SimulatedAppServices> appServices;
    std::unique_ptr<AppServicesInit> appServicesInit;
    Platform::Handle<Platform::GameObject> host;
    Platform::AdFaults faults;
};
State& S() {
    static State s;
    return s;
}

// Ads run while the game is paused, so they count in unscaled time.
class AdServicesTicker final : public Platform::Component {
public:
    void Update(float) override {
        if (S().network) S().network->Update(Platform::Time::unscaledDeltaTime());
        if (S().appServices) S().appServices->Update();
    }
};

}  // namespace

void AdServices::Start() {
    // The network doubles as the started flag; Shutdown clears it, after which Start works again.
    if (S().network) return;
    auto placeholder = std::make_unique<Platform::AdPlaceholderUI>();
    placeholder->onCloseButtonBuilt = [](Platform::GameObject& close) { UIId::Add(close, "ad/close"); };
    S().network = std::make_shared<Platform::SimulatedAdNetwork>(std::move(placeholder));
    // Set before AdManager::Init receives the network, so faults chosen before Start already apply
    // to its start-up.
    S().network->faults = S().faults;
    S().appServices = std::make_shared<Platform::SimulatedAppServices>();
    Platform::GameObject* host = Platform::GameObject::Create("[ADS]");
    Platform::GameObject::DontDestroyOnLoad(host);
    host->AddComponent<AdServicesTicker>();
    S().host = host;
    AdManager::Init(S().network, AdSettings::Load());
    AdsSeam::SetProvider(AdManager::Instance());
    S().appServicesInit = std::make_unique<AppServicesInit>(S().appServices);
    S().appServicesInit->InitializeServices();
}

void AdServices::Shutdown() {
    // The provider is taken away first, so the seam does not keep a manager that has been shut
    // down.
    AdsSeam::SetProvider(nullptr);
    AdManager::Shutdown();
    S().appServicesInit.reset();
    if (Platform::GameObject* host = S().host.Get()) Platform::GameObject::Destroy(host);
    S().host = nullptr;
    S().network.reset();
    S().appServices.reset();
    // A later Start begins without faults unless SetFaults is called again.
    S().faults = {};
}

// Works before or after Start: the stored copy serves the next Start, the second assignment a
// network already running.
void AdServices::SetFaults(const Platform::AdFaults& faults) {
    S().faults = faults;
    if (S().network) S().network->faults = faults;
}

// Null before Start and after Shutdown.
Platform::SimulatedAdNetwork* AdServices::Network() {
    return S().network.get();
}

}  // namespace Tallowick

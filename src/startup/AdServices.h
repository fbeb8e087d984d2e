// Starts advertising and the app services for the process: the simulated network with its on-screen
// placeholder, the ad manager over it, and the app services' start-up; ticks both once a frame.
#pragma once

namespace Platform {
class SimulatedAdNetwork;
struct AdFaults;
}

namespace Tallowick {

class AdServices {
public:
    // Once per process; later calls do nothing (the first scene that starts them keeps them).
    static void Start();
    static void Shutdown();
    static Platform::SimulatedAdNetwork* Network();
    // Faults the network starts with (the command line's, for trying them in the whole game).
    static void SetFaults(const Platform::AdFaults& faults);
};

}  // namespace Tallowick

// The economy's and the pages' moments as replay transcript lines: "coins N", "powerup-used TYPE",
// "powerup-stock TYPE N", "page-shown NAME", "page-hidden NAME", "popup-shown NAME".
#pragma once

namespace Tallowick {

class UITranscript {
public:
    // Once per game scene, after the currencies, the power-ups and the page manager are up; their own
    // resets drop the subscriptions.
    static void Attach();
};

}  // namespace Tallowick

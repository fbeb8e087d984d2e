// The page manager's popup notifications. Seam: the UI issue builds the page manager behind this; until
// then the open and close calls are raised by whoever opens a popup (tests, tools).
#pragma once

#include "framework/utils/Callbacks.h"

namespace Tallowick {

class UIController {
public:
    // Listeners get true when a popup opens and false when one closes.
    static SimpleBoolCallback& PopupWindowStateChanged();
    static void OnPopupWindowOpened() { PopupWindowStateChanged().Invoke(true); }
    static void OnPopupWindowClosed() { PopupWindowStateChanged().Invoke(false); }
    static void Reset() { PopupWindowStateChanged().Clear(); }
};

}  // namespace Tallowick

#include "ui/UIController.h"

namespace Tallowick {

SimpleBoolCallback& UIController::PopupWindowStateChanged() {
    static SimpleBoolCallback callback;
    return callback;
}

}  // namespace Tallowick

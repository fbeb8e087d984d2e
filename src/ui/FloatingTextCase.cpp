/*
 * Builds the pool of copies from the case's template, named after the case.
 */
#include "ui/FloatingTextCase.h"

namespace Tallowick {

void FloatingTextCase::Init() {
    floatingTextPool_ = std::make_unique<Pool>(floatingTextBehavior_, "Floating Text " + name_);
}

}  // namespace Tallowick

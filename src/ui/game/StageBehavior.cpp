// Colours of one stage indicator.
#include "ui/game/StageBehavior.h"

#include "platform/ui/Image.h"

namespace Tallowick {

void StageBehavior::SetDefaultColor() {
    if (centerImage) centerImage->SetColor(defaultColor);
}

void StageBehavior::SetActiveColor() {
    if (centerImage) centerImage->SetColor(activeColor);
}

}  // namespace Tallowick

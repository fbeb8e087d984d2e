/*
 * Writes the text and colour to the linked label, or does nothing when none is linked.
 */
#include "ui/FloatingTextBaseBehavior.h"

#include "platform/ui/Text.h"

namespace Tallowick {

void FloatingTextBaseBehavior::Activate(const std::string& text, Platform::Color color) {
    if (!textRef) return;
    textRef->SetText(text);
    textRef->SetColor(color);
}

}  // namespace Tallowick

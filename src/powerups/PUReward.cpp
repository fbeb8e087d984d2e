/*
 * Pays a shop reward into the power-up stocks and floats a label for each row that has one. Init
 * must run before ApplyReward, because it records the home position from which a label rises and
 * to which it returns. The running tweens are kept in floats_, so that a repeated payment can stop
 * them first.
 */
#include "powerups/PUReward.h"

#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powerups/PUArt.h"
#include "powerups/PUController.h"

namespace Tallowick {

using namespace Platform;

namespace {

std::string AmountText(int amount, const std::string& format) {
    if (format.empty()) return std::to_string(amount);
    std::string out = format;
    // Replaces each "{0}" in turn: "x{0}" with an amount of 3 becomes "x3". The search goes on
    // after the first character of the inserted number, which cannot itself contain the mark.
    for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + 1))
        out.replace(at, 3, std::to_string(amount));
    return out;
}

}  // namespace

void PUReward::Init() {
    for (PUData& row : powerUpsData) {
        if (row.purchaseFloatingText)
            if (auto* r = row.purchaseFloatingText->gameObject().GetComponent<RectTransform>())
                row.floatingTextPosition = r->anchoredPosition();
        if (row.iconImage && PUController::GetPowerUpBehavior(row.powerUpType))
            row.iconImage->SetSprite(PUArt::Icon(row.powerUpType));
        if (row.amountText) row.amountText->SetText(AmountText(row.amount, row.textFormating));
    }
}

void PUReward::ApplyReward() {
    // Two slots for each row, so row 1 uses slots 2 and 3.
    floats_.resize(powerUpsData.size() * 2);
    for (std::size_t i = 0; i < powerUpsData.size(); ++i) {
        PUData& row = powerUpsData[i];
        // Paid before the label is looked at, so a row without one still adds its stock.
        PUController::AddPowerUp(row.powerUpType, row.amount);
        Text* label = row.purchaseFloatingText;
        auto* rect = label ? label->gameObject().GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        // A second purchase while the label still floats starts it again from its home.
        TweenExtensions::KillActive(floats_[2 * i]);
        TweenExtensions::KillActive(floats_[2 * i + 1]);
        const Vector2 home = row.floatingTextPosition;
        label->SetText("+" + std::to_string(row.amount));
        label->gameObject().SetActive(true);
        rect->SetAnchoredPosition(home);
        label->SetAlpha(1);
        floats_[2 * i] = RectTransformTweenCases::DOAnchoredPosition(*rect, home + Vector2{0, 100}, 1.0f)
                             ->SetEasing(Ease::Type::SineIn);
        floats_[2 * i + 1] = GraphicTweenCases::DOFade(*label, 0, 1.0f)
                                 ->SetEasing(Ease::Type::QuintIn)
                                 ->OnComplete([rect, label, home] {
                                     rect->SetAnchoredPosition(home);
                                     label->gameObject().SetActive(false);
                                 });
    }
}

bool PUReward::CheckDisableState() {
    // An entry with no rows counts as disabled; otherwise a single registered power-up keeps it
    // available.
    if (powerUpsData.empty()) return true;
    for (const PUData& row : powerUpsData)
        if (PUController::GetPowerUpBehavior(row.powerUpType)) return false;
    return true;
}

}  // namespace Tallowick

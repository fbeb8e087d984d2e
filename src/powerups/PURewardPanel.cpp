/*
 * Shows a list of granted power-ups as rows that are built on demand and reused between calls.
 * Show first hides the old rows, which returns them to the pool, then takes one row per reward,
 * fills it and starts its scale-up. An inactive row counts as free, so the active flag is all the
 * bookkeeping the pool has.
 */
#include "powerups/PURewardPanel.h"

#include <fmt/format.h>

#include "framework/tween/TransformTweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powerups/PUArt.h"
#include "ui/UIPalette.h"

namespace Tallowick {

using namespace Platform;

// The pointer is good until the next call, since adding a row can move the others in rows_.
PURewardPanel::Row* PURewardPanel::TakeRow() {
    for (Row& row : rows_)
        if (GameObject* o = row.object.Get(); o && !o->activeSelf()) {
            // Switched on at once, or the next call would hand out the same row.
            o->SetActive(true);
            return &row;
        }
    auto* r = RectTransform::Create(&containerTransform->gameObject(), "Reward", {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {}, {170, 200});
    auto* e = r->gameObject().AddComponent<LayoutElement>();
    e->SetPreferredWidth(170);
    e->SetPreferredHeight(200);
    auto* face =
        RectTransform::Create(&r->gameObject(), "Face", {0.5f, 1}, {0.5f, 1}, {0, 0}, {160, 160}, {0.5f, 1});
    UIPalette::AddShape(*face, Color::White(), Image::Shape::Rounded, 44, 8);
    auto* icon =
        RectTransform::Create(&face->gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {124, 124})
            ->gameObject()
            .AddComponent<Image>();
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    auto* label = RectTransform::Create(&r->gameObject(), "Amount", {0.5f, 0}, {0.5f, 0}, {0, 24}, {170, 64});
    Text* amount = Text::AddLabel(*label, "x1", 52, Color::White());
    amount->SetBold(true);
    rows_.push_back({Handle<GameObject>(&r->gameObject()), icon, amount});
    return &rows_.back();
}

void PURewardPanel::Show(std::span<const PUPrice> rewards, float baseDelay) {
    if (!containerTransform) return;
    GameObject& container = containerTransform->gameObject();
    for (Row& row : rows_)
        if (GameObject* o = row.object.Get()) o->SetActive(false);
    if (rewards.empty()) {
        container.SetActive(false);
        return;
    }
    container.SetActive(true);
    for (size_t i = 0; i < rewards.size(); ++i) {
        Row* r = TakeRow();
        GameObject* row = r->object.Get();
        // Puts the row last among the container's children, so the rows follow the order of the
        // rewards; with 3 children the index is 2.
        row->transform().SetSiblingIndex(static_cast<int>(container.children().size()) - 1);
        r->icon->SetSprite(PUArt::Icon(rewards[i].powerUpType));
        r->amount->SetText(fmt::format("x{}", rewards[i].amount));
        row->transform().SetLocalScale({0, 0, 0});
        // With a baseDelay of 0.5 the first three rows start at 0.5, 0.6 and 0.7.
        TransformTweenCases::DOScale(row->transform(), 1.0f, 0.24f, baseDelay + 0.1f * static_cast<float>(i))
            ->SetEasing(Ease::Type::CubicOut);
    }
}

int PURewardPanel::ShownRows() const {
    int n = 0;
    for (const Row& row : rows_)
        if (GameObject* o = row.object.Get(); o && o->activeSelf()) ++n;
    return n;
}

}  // namespace Tallowick

/*
 * Shows one level as a numbered circle and reports taps on it. Init may run many times as its
 * chunk is reused, each time setting the number, state, colours and whether the button responds. A
 * tap then goes out through the shared OnLevelClicked with the 0-based id.
 */
#include "ui/map/MapLevelBehavior.h"

#include <fmt/format.h>

#include "framework/audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIId.h"

namespace Tallowick {

void MapLevelBehavior::Init(int id, int maxLevelReached) {
    // Registered once per node; a listener added on each reuse would make one tap fire several
    // times.
    if (!listening_ && button) {
        listening_ = true;
        button->onClick.AddListener([this] { OnButtonClicked(); });
    }
    levelId_ = id;
    // Formatting into a fixed buffer keeps a recycled chunk from allocating while the map scrolls.
    char digits[16];
    // At most 15 characters are written, which leaves room for the terminator.
    const auto end = fmt::format_to_n(digits, sizeof digits - 1, "{}", id + 1).out;
    *end = '\0';
    if (levelNumber) levelNumber->SetText(digits);
    ShowDigits(digits);
    // Tap scripts press a node by its level number ("map/level-57").
    if (auto* uiId = gameObject().GetComponent<UIId>()) {
        uiId->id.assign("map/level-");
        uiId->id.append(digits);
    }
    // With maxLevelReached 4, id 3 is Open, 4 is Current and 5 is Closed.
    state_ = id < maxLevelReached ? State::Open : id == maxLevelReached ? State::Current : State::Closed;
    const Platform::Color text = state_ == State::Open ? openedText : state_ == State::Current ? reachedText : closedText;
    const Platform::Color circle =
        state_ == State::Open ? openedCircle : state_ == State::Current ? reachedCircle : closedCircle;
    if (levelNumber) levelNumber->SetColor(text);
    for (Platform::Image* d : this->digits)
        if (d) d->SetColor(text);
    if (innerCircle) innerCircle->SetColor(circle);
    if (ring) ring->gameObject().SetActive(state_ == State::Current);
    // A level beyond the highest reached cannot be tapped.
    if (button) button->SetInteractable(state_ != State::Closed);
}

// Expects decimal digits only, as each character minus '0' is used as an index.
void MapLevelBehavior::ShowDigits(const char* text) {
    if (!glyphs) return;
    int n = 0;
    float total = 0;
    for (; text[n] && n < MAX_DIGITS; ++n) total += glyphs->widths[text[n] - '0'];
    // Centres the row: for widths 20, 30 and 30 the total is 80, x starts at -40 and the digits
    // are centred at -30, -5 and 25.
    float x = -total / 2;
    for (int i = 0; i < MAX_DIGITS; ++i) {
        Platform::Image* image = digits[i];
        if (!image) continue;
        image->gameObject().SetActive(i < n);
        if (i >= n) continue;
        const int d = text[i] - '0';
        const float w = glyphs->widths[d];
        image->SetSprite(glyphs->sprites[d]);
        auto* rect = image->gameObject().GetComponent<Platform::RectTransform>();
        rect->SetSizeDelta({w, glyphs->height});
        rect->SetAnchoredPosition({x + w / 2, 0});
        x += w;
    }
}

void MapLevelBehavior::OnButtonClicked() {
    // Holds even when this is called directly and not through the button.
    if (state_ == State::Closed) return;
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    OnLevelClicked.Invoke(levelId_);
}

}  // namespace Tallowick

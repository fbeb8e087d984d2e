/*
 * Converts the device's safe area from pixels to anchor fractions and sets them on registered
 * rectangles. Init queues its panels and refreshes; RegisterRectTransform adds one more and, once
 * an instance exists, refreshes by force. Refresh compares the screen with the values last
 * applied, and ApplySafeArea does the arithmetic. The state is shared by the whole process and
 * lasts until Reset.
 */
#include "ui/NotchSaveArea.h"

#include "platform/ui/RectTransform.h"

namespace Tallowick {

using Platform::Rect;
using Platform::Screen;

namespace {
struct State {
    // Not owned: the object that ran Init must live until Reset or the next Init.
    NotchSaveArea* instance = nullptr;
    std::vector<Platform::Handle<Platform::RectTransform>> registered;
    Rect lastSafeArea{0, 0, 0, 0};
    int lastWidth = 0, lastHeight = 0;
    // No real screen reports this, so the first refresh always applies.
    ScreenOrientation lastOrientation = ScreenOrientation::AutoRotation;
};
State& S() {
    static State s;
    return s;
}
ScreenOrientation CurrentOrientation() {
    return Screen::width() > Screen::height() ? ScreenOrientation::LandscapeLeft
                                              : ScreenOrientation::Portrait;
}
bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void NotchSaveArea::Init() {
    S().instance = this;
    for (auto* r : safePanels)
        S().registered.emplace_back(r);
    Refresh(false);
}

void NotchSaveArea::RegisterRectTransform(Platform::RectTransform* rect) {
    S().registered.emplace_back(rect);
    // Forced because the screen may not have changed, yet the new rectangle still needs its
    // anchors. Before Init it is only queued.
    if (S().instance) Refresh(true);
}

void NotchSaveArea::Refresh(bool force) {
    auto& s = S();
    const Rect area = Screen::safeArea();
    const ScreenOrientation o = CurrentOrientation();
    if (!Same(area, s.lastSafeArea) || Screen::width() != s.lastWidth || Screen::height() != s.lastHeight ||
        o != s.lastOrientation || force) {
        s.lastWidth = Screen::width();
        s.lastHeight = Screen::height();
        s.lastOrientation = o;
        ApplySafeArea(area);
    }
}

void NotchSaveArea::ApplySafeArea(Rect r) {
    auto& s = S();
    // Keeps the area as reported, before the conform flags widen it, because Refresh compares it
    // with the reported one.
    s.lastSafeArea = r;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const NotchSaveArea* self = s.instance;
    if (self && !self->conformX) {
        r.x = 0;
        r.width = w;
    }
    if (self && !self->conformY) {
        r.y = 0;
        r.height = h;
    }
    if (w < 1 || h < 1) return;
    // On a 1080 x 2400 screen with a safe area that starts at y 60 and is 2220 high, the vertical
    // anchors run from 60 / 2400 = 0.025 to 2280 / 2400 = 0.95.
    const Platform::Vector2 mn{r.x / w, r.y / h};
    const Platform::Vector2 mx{(r.x + r.width) / w, (r.y + r.height) / h};
    if (mn.x < 0 || mn.y < 0 || mx.x < 0 || mx.y < 0) return;
    for (std::size_t i = 0; i < s.registered.size();) {
        Platform::RectTransform* rect = s.registered[i].Get();
        if (!rect) {
            // The next entry moves into slot i, so i must not advance.
            s.registered.erase(s.registered.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        rect->SetAnchors(mn, mx);
        ++i;
    }
}

Rect NotchSaveArea::lastSafeArea() {
    return S().lastSafeArea;
}
std::size_t NotchSaveArea::registeredCount() {
    return S().registered.size();
}
void NotchSaveArea::Reset() {
    S() = State{};
}

}  // namespace Tallowick

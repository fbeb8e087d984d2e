/*
 * Holds the UI's page state in one shared static, so the static calls work from anywhere once Init
 * has run. Init collects the pages, and InitPages must follow it to set them up and hide them.
 * HidePage only starts a page's hide; the end comes back through OnPageClosed, which switches the
 * canvas off, tells the listeners and runs the stored callback. Popup events go another way: they
 * switch a tap interceptor that keeps presses off the board.
 */
#include "ui/UIController.h"

#include "board/ITapInterceptor.h"
#include "board/RaycastController.h"
#include "framework/utils/Events.h"
#include "framework/utils/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/util/Log.h"
#include "ui/Overlay.h"
#include "ui/UIEvents.h"

namespace Tallowick {

namespace {
struct State {
    Platform::Handle<UIController> uiController;
    std::vector<UIPage*> pages;
    // Keyed by the page's own class. The pointers here and in pages don't own the pages.
    std::map<std::type_index, UIPage*> pagesLink;
    bool isTablet = false;
    Platform::Canvas* mainCanvas = nullptr;
    Platform::CanvasScaler* canvasScaler = nullptr;
    Platform::Camera* mainCamera = nullptr;
    // One slot for all pages: HidePage overwrites it, and the next page to close runs it.
    TweenCase::Callback localPageClosedCallback;
};
State& S() {
    static State s;
    return s;
}

// Presses stay off the board while a popup is open. The last popup event wins; open popups are not counted.
struct PopupTapBlocker final : ITapInterceptor {
    bool open = false;
    bool BlocksPress() override { return open; }
};
PopupTapBlocker& Blocker() {
    static PopupTapBlocker blocker;
    return blocker;
}
}  // namespace

void UIController::Init() {
    auto& s = S();
    s.uiController = this;
    s.mainCanvas = gameObject().GetComponent<Platform::Canvas>();
    s.canvasScaler = gameObject().GetComponent<Platform::CanvasScaler>();
    s.mainCamera = Platform::Camera::main();
    // 1536x2048 gives 0.75, a tablet, so the scaler match is 1; 1080x2400 gives 0.45 and match 0.
    // Exactly 9:16 is not a tablet, and neither is a screen without a main camera.
    s.isTablet = s.mainCamera && s.mainCamera->aspect() > TABLET_ASPECT;
    if (s.canvasScaler) s.canvasScaler->SetMatchWidthOrHeight(s.isTablet ? 1.0f : 0.0f);
    // A second Init starts from empty lists, so no page is listed twice.
    s.pages.clear();
    s.pagesLink.clear();
    for (auto& child : gameObject().children()) {
        auto* page = child->GetComponent<UIPage>();
        if (!page) continue;
        page->CacheComponents();
        // typeid of the dereferenced page gives its most derived class, so a lookup by a base
        // class finds nothing. Of two pages of the same class the later child wins here, though
        // both stay in pages.
        s.pagesLink[std::type_index(typeid(*page))] = page;
        s.pages.push_back(page);
    }
    Overlay::Init(*this);
}

void UIController::InitPages() {
    notchSaveArea.Init();
    for (UIPage* page : S().pages) {
        page->Init();
        // Hides the page directly and not through OnPageClosed, so no close is reported at
        // startup.
        page->DisableCanvas();
    }
}

UIPage* UIController::Find(const std::type_info& type) {
    auto& link = S().pagesLink;
    auto it = link.find(std::type_index(type));
    if (it == link.end()) {
        Platform::Log::Error("[UI Controller]: Page {} isn't registered.", ReadableTypeName(type));
        return nullptr;
    }
    return it->second;
}

// A page still playing its hide counts as displayed, so showing it then does nothing. PageShown
// goes out before Show because the show animation may report OnPageOpened at once, and listeners
// should hear of the two in that order.
void UIController::ShowPage(UIPage* page) {
    if (!page || page->IsPageDisplayed()) return;
    PageShown.Invoke(page, std::type_index(typeid(*page)));
    if (Events<UIEvent::PageShown>::HasListeners()) Events<UIEvent::PageShown>::Raise({page->PageName()});
    page->Show();
    // After Show, so the animated parts are in their start state when the canvas comes on.
    page->EnableCanvas();
    // HidePage switched the raycaster off; without this a page shown again would take no presses.
    if (auto* r = page->GraphicRaycaster()) r->SetEnabled(true);
}

void UIController::HidePage(UIPage* page, TweenCase::Callback onPageClosed) {
    if (!page) return;
    if (page->IsPageDisplayed()) {
        // Stored before Hide, because a hide that ends at once calls OnPageClosed from inside it.
        S().localPageClosedCallback = std::move(onPageClosed);
        if (auto* r = page->GraphicRaycaster()) r->SetEnabled(false);
        page->Hide();
    } else if (onPageClosed) {
        // The page is already down, so no close will come to run the callback later.
        onPageClosed();
    }
}

// Closes a page without its hide animation but with the same reports. If a hide was running, its
// late completion finds the page down and is ignored.
void UIController::DisablePage(UIPage* page) {
    if (!page || !page->IsPageDisplayed()) return;
    page->DisableCanvas();
    OnPageClosed(page);
}

void UIController::OnPageOpened(UIPage* page) {
    if (page) PageOpened.Invoke(page, std::type_index(typeid(*page)));
}

void UIController::OnPageClosed(UIPage* page) {
    if (!page) return;
    // Off before the listeners run, so that one of them can show the same page again.
    page->DisableCanvas();
    PageClosed.Invoke(page, std::type_index(typeid(*page)));
    if (Events<UIEvent::PageHidden>::HasListeners()) Events<UIEvent::PageHidden>::Raise({page->PageName()});
    auto& slot = S().localPageClosedCallback;
    if (slot) {
        // Emptied before it runs: the callback may hide the next page and store a new one.
        TweenCase::Callback cb = std::move(slot);
        // A move alone need not leave the slot empty, and HasPendingPageClosedCallback reads it.
        slot = nullptr;
        cb();
    }
}

void UIController::OnPopupWindowOpened(IPopupWindow* popupWindow) {
    Blocker().open = true;
    RaycastController::AddInterceptor(Blocker(), TapOrder::Popup);
    PopupOpened.Invoke(popupWindow, true);
    Events<UIEvent::PopupShown>::Raise({popupWindow ? popupWindow->PopupName() : ""});
}
void UIController::OnPopupWindowClosed(IPopupWindow* popupWindow) {
    // The interceptor stays registered and just stops blocking; Reset removes it.
    Blocker().open = false;
    PopupClosed.Invoke(popupWindow, false);
}

// Takes the displayed pages down through Unload, whose base version raises no close events and
// leaves the stored callback waiting.
void UIController::ResetPages() {
    if (!S().uiController) return;
    for (UIPage* page : S().pages)
        if (page->IsPageDisplayed()) page->Unload();
}

UIController* UIController::Instance() {
    return S().uiController.Get();
}
bool UIController::IsTablet() {
    return S().isTablet;
}
Platform::Canvas* UIController::MainCanvas() {
    return S().mainCanvas;
}
Platform::CanvasScaler* UIController::GetCanvasScaler() {
    return S().canvasScaler;
}
void UIController::SetCanvasScaler(Platform::CanvasScaler* scaler) {
    S().canvasScaler = scaler;
}
Platform::Camera* UIController::MainCamera() {
    return S().mainCamera;
}
const std::vector<UIPage*>& UIController::Pages() {
    return S().pages;
}
bool UIController::HasPendingPageClosedCallback() {
    return static_cast<bool>(S().localPageClosedCallback);
}

void UIController::OnDestroy() {
    Overlay::Clear();
    // An older controller destroyed after a newer one ran Init must not wipe the newer one's
    // pages.
    if (S().uiController.Get() == this) {
        S().pages.clear();
        S().pagesLink.clear();
        S().localPageClosedCallback = nullptr;
    }
}

void UIController::Reset() {
    S() = State{};
    PageShown.Clear();
    // The blocker lives outside State, so the fresh State above does not reset it.
    Blocker().open = false;
    RaycastController::RemoveInterceptor(Blocker());
    PageOpened.Clear();
    PageClosed.Clear();
    PopupOpened.Clear();
    PopupClosed.Clear();
    Overlay::Reset();
}

}  // namespace Tallowick

// The page manager on the UI root: finds the pages among the root's children, shows, hides and looks them up
// by type, relays popup windows, and owns the transition overlay and the safe-area adapter.
#pragma once

#include <map>
#include <typeindex>
#include <vector>

#include "framework/tween/TweenCase.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"
#include "ui/IPopupWindow.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIPage.h"

namespace Platform {
class Camera;
class Canvas;
class CanvasScaler;
}  // namespace Platform

namespace Tallowick {

class UIController : public Platform::Component {
public:
    using PageCallback = MulticastCallback<UIPage*, std::type_index>;
    using PopupWindowCallback = MulticastCallback<IPopupWindow*, bool>;
    // Wider than 9:16 is a tablet.
    static constexpr float TABLET_ASPECT = 0.5625f;

    NotchSaveArea notchSaveArea;

    void Init();
    void InitPages();

    template <class T>
    static void ShowPage() {
        ShowPage(Find(typeid(T)));
    }
    template <class T>
    static void HidePage(TweenCase::Callback onPageClosed = {}) {
        HidePage(Find(typeid(T)), std::move(onPageClosed));
    }
    template <class T>
    static void DisablePage() {
        DisablePage(Find(typeid(T)));
    }
    template <class T>
    static T* GetPage() {
        return dynamic_cast<T*>(Find(typeid(T)));
    }
    static void ShowPage(UIPage* page);
    static void HidePage(UIPage* page, TweenCase::Callback onPageClosed);
    static void DisablePage(UIPage* page);

    static void OnPageOpened(UIPage* page);
    static void OnPageClosed(UIPage* page);
    static void OnPopupWindowOpened(IPopupWindow* popupWindow);
    static void OnPopupWindowClosed(IPopupWindow* popupWindow);
    static void ResetPages();

    // Raised when a page starts to show (PageOpened comes when it reports that its show is done).
    static inline PageCallback PageShown;
    static inline PageCallback PageOpened;
    static inline PageCallback PageClosed;
    static inline PopupWindowCallback PopupOpened;
    static inline PopupWindowCallback PopupClosed;

    static UIController* Instance();
    static bool IsTablet();
    static Platform::Canvas* MainCanvas();
    static Platform::CanvasScaler* GetCanvasScaler();
    static void SetCanvasScaler(Platform::CanvasScaler* scaler);
    static Platform::Camera* MainCamera();
    static const std::vector<UIPage*>& Pages();
    static bool HasPendingPageClosedCallback();
    // Forgets the pages, the events and the overlay (tests, and between runs in one process).
    static void Reset();

protected:
    void OnDestroy() override;

private:
    static UIPage* Find(const std::type_info& type);
};

}  // namespace Tallowick

// A small modal panel inside a page; the page manager relays its opening and closing.
#pragma once

namespace Tallowick {

class IPopupWindow {
public:
    virtual ~IPopupWindow() = default;
    virtual bool IsOpened() const = 0;
    // The name the replay transcript gives the popup ("popup-shown purchase").
    virtual const char* PopupName() const { return ""; }
};

}  // namespace Tallowick

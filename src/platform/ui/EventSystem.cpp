/*
 * Turns the primary pointer's input into handler calls on UI objects. On a press, Process raycasts
 * the canvases and picks the objects that take the press and the drag; drag and release events
 * then go to those same objects, in this frame or later ones. The gesture lives in one shared
 * State, whose PointerEventData is passed to the handlers by reference, so what one handler writes
 * there the next one sees.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"

namespace Platform {

namespace {

struct State {
    PointerEventData data;
    Handle<GameObject> press;
    Handle<GameObject> drag;
    Handle<GameObject> selected;
    bool pressing = false;
    bool overUI = false;
    bool consumed = false;
    float threshold = 10;
    bool enabled = true;
    int64_t processedFrame = -1;
    uint64_t attachedApp = 0;  // App::id(), 0 for none
};
State& S() {
    static State s;
    return s;
}

// Gives the first active and enabled component on the object that implements H; a second one on
// the same object gets nothing. The search ends before the handler is called, so a callback that
// adds components does not disturb this loop.
template <class H>
H* HandlerOn(GameObject& o) {
    for (auto& c : o.components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// The nearest object from `from` upwards that handles H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (HandlerOn<H>(*o)) return o;
    return nullptr;
}

template <class H, class F>
bool Execute(GameObject* o, F&& f) {
    if (!o) return false;
    H* h = HandlerOn<H>(*o);
    if (!h) return false;
    f(*h);
    return true;
}

}  // namespace

void EventSystem::AttachTo(App& app) {
    auto& s = S();
    if (s.attachedApp == app.id()) return;
    s.attachedApp = app.id();
    app.OnBeginFrame([] { Process(); });
}

void EventSystem::Process() {
    auto& s = S();
    // A second call within a frame does nothing, so a press is not sent twice. While the count is
    // still 0 the check is off and repeated calls go through.
    if (s.processedFrame == Time::frameCount() && Time::frameCount() > 0) return;
    s.processedFrame = Time::frameCount();
    Input::BeginFrame();
    s.consumed = false;
    const Vector2 pos = Input::pointerPosition();
    if (!s.enabled) {
        s.overUI = false;
        return;
    }
    PointerEventData& d = s.data;
    if (Input::GetPointerDown()) {
        // The raycast uses the spot where the press landed, as the pointer may have moved on by
        // now.
        const Vector2 dp = Input::pointerDownPosition();
        const CanvasSystem::Hit hit = CanvasSystem::Raycast(dp);
        d = PointerEventData{};
        d.position = dp;
        d.pressPosition = dp;
        s.press.Reset();
        s.drag.Reset();
        s.pressing = false;
        if (hit.graphic) {
            // Set even when the hit is not interactable: such a graphic gets no events but still
            // keeps the press from the board.
            s.consumed = true;
            s.pressing = true;
            GameObject* target = &hit.graphic->gameObject();
            d.pointerCurrentRaycast = target;
            if (hit.interactable) {
                GameObject* down = FindHandler<IPointerDownHandler>(target);
                Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(d); });
                // The object that handles the down event becomes the pressed one; a click handler
                // is looked for only when nothing handles down.
                GameObject* press = down ? down : FindHandler<IPointerClickHandler>(target);
                s.press = press;
                d.pointerPress = press;
                d.eligibleForClick = true;
                GameObject* drag = FindHandler<IDragHandler>(target);
                s.drag = drag;
                d.pointerDrag = drag;
                Execute<IInitializePotentialDragHandler>(drag,
                                                         [&](auto& h) { h.OnInitializePotentialDrag(d); });
            }
        }
    }
    if (s.pressing && s.drag) {
        // With the default threshold of 10, a press at (100, 100) and a pointer now at (112, 100)
        // are 12 apart and start a drag. d.position is still the press point then, so the first
        // OnDrag gets the whole (12, 0) as its delta.
        if (!d.dragging && Vector2::Distance(pos, d.pressPosition) > s.threshold) {
            d.dragging = true;
            d.eligibleForClick = false;
            // A drag taken by a parent (a scroll view) releases the control that was pressed.
            if (s.press && s.press.Get() != s.drag.Get()) {
                Execute<IPointerUpHandler>(s.press.Get(), [&](auto& h) { h.OnPointerUp(d); });
                s.press.Reset();
                d.pointerPress = nullptr;
            }
            Execute<IBeginDragHandler>(s.drag.Get(), [&](auto& h) { h.OnBeginDrag(d); });
        }
        if (d.dragging && !(pos == d.position)) {
            d.delta = pos - d.position;
            d.position = pos;
            Execute<IDragHandler>(s.drag.Get(), [&](auto& h) { h.OnDrag(d); });
        }
    }
    // A press and release within one frame run both blocks in this one call, so a quick tap is not
    // lost.
    if (Input::GetPointerUp() && s.pressing) {
        d.delta = pos - d.position;
        d.position = pos;
        const CanvasSystem::Hit hit = CanvasSystem::Raycast(pos);
        GameObject* over = hit.graphic ? &hit.graphic->gameObject() : nullptr;
        d.pointerCurrentRaycast = over;
        GameObject* press = s.press.Get();
        Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
        // The release must lead back to the pressed object: let go over another button, the
        // pressed one gets its up event but no click.
        if (press && d.eligibleForClick && FindHandler<IPointerClickHandler>(over) == press) {
            d.clickCount = 1;
            Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
        }
        if (d.dragging) Execute<IEndDragHandler>(s.drag.Get(), [&](auto& h) { h.OnEndDrag(d); });
        s.pressing = false;
        s.press.Reset();
        s.drag.Reset();
        d.dragging = false;
        d.eligibleForClick = false;
    }
    s.overUI = CanvasSystem::Raycast(pos).graphic != nullptr;
}

void EventSystem::Reset() {
    const uint64_t attached = S().attachedApp;
    // Also puts the threshold back to 10, turns routing on and forgets the processed frame, so
    // Process can run again in the same frame.
    S() = State{};
    // The frame hook stays with its App; keep knowing it so it is not added twice.
    S().attachedApp = attached;
}

bool EventSystem::IsPointerOverUI() {
    return S().overUI;
}
bool EventSystem::pressConsumedThisFrame() {
    return S().consumed;
}

GameObject* EventSystem::RaycastObject(Vector2 screen) {
    const CanvasSystem::Hit hit = CanvasSystem::Raycast(screen);
    return hit.graphic ? &hit.graphic->gameObject() : nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() {
    return S().selected.Get();
}
void EventSystem::SetSelectedGameObject(GameObject* object) {
    S().selected = object;
}

bool EventSystem::SendClick(GameObject& object) {
    PointerEventData d;
    d.pointerPress = &object;
    d.eligibleForClick = true;
    d.clickCount = 1;
    // Looks on this object alone, not its parents, and uses its own event data, so the shared
    // gesture state is not written here. False means no active handler was found.
    return Execute<IPointerClickHandler>(&object, [&](auto& h) { h.OnPointerClick(d); });
}

float EventSystem::dragThreshold() {
    return S().threshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    S().threshold = pixels;
}
bool EventSystem::enabled() {
    return S().enabled;
}
void EventSystem::SetEnabled(bool on) {
    S().enabled = on;
}

}  // namespace Platform

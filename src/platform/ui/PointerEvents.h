// Pointer event data and the handler interfaces that components implement to receive presses and drags.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class GameObject;

struct PointerEventData {
    Vector2 position;                    // screen pixels, origin bottom-left
    Vector2 pressPosition;               // where the press began
    Vector2 delta;                       // movement since the last event
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;
    GameObject* pointerCurrentRaycast = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    int button = 0;  // left
    int clickCount = 0;
};

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Told on press, before a drag might begin (a scroll view stops its glide).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Platform

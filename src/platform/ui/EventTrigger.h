// Pointer event hooks as callbacks on any UI object: down, up, click, drag begin, drag and drag end.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

// Implements the six interfaces whatever its entries are, so the event system's upward search
// stops here even for a kind with no entry. A trigger with just a PointerClick entry therefore
// also takes the drags that a parent would otherwise handle.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Action = std::function<void(PointerEventData&)>;
    struct Entry {
        EventTriggerType eventID;
        Action callback;
    };
    void Add(EventTriggerType kind, Action callback) { triggers.push_back({kind, std::move(callback)}); }
    std::vector<Entry> triggers;

    void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
    void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }

private:
    // Runs matching entries in list order. The size is read again on each pass, so an entry of the
    // same kind added by a callback also runs for this event.
    void Fire(EventTriggerType kind, PointerEventData& d) {
        // By index: a callback may add entries.
        for (std::size_t i = 0; i < triggers.size(); ++i)
            if (triggers[i].eventID == kind && triggers[i].callback) {
                // The copy stays alive if the callback adds entries and the vector moves its
                // storage, which would destroy the stored function while it runs.
                Action a = triggers[i].callback;
                a(d);
            }
    }
};

}  // namespace Platform

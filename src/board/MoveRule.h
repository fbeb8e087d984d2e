// When a screw may go into a free base hole: the one rule of the tap, the no-moves check and the solver.
#pragma once

#include <vector>

#include "leveldata/StageData.h"
#include "platform/core/Math.h"

namespace Tallowick {

class BaseHoleBehavior;
class HoleBehavior;
class IClickableObject;

namespace MoveRule {

// Two holes line up when their centres lie at most this far apart (straight-line, on the board plane). A
// screw pins the plank holes that line up with it for the same reason.
inline constexpr float HOLE_ALIGN_DISTANCE = 0.1f;
// The stage reader refuses holes closer than this as one place: the same distance, or a level could
// hold two holes that count as one for the move.
static_assert(HOLE_ALIGN_DISTANCE == StageData::SAME_PLACE_DISTANCE);

bool HolesLineUp(Platform::Vector3 a, Platform::Vector3 b);

// `pieces`: what overlaps a base hole's circle, front to back (as the tap routing lists it). Possible when
// the holes among them are the base hole plus one lined-up hole of every plank over it; a plank with
// several colliders there is still one plank. Fills `holes` front to back (the base hole last).
bool IsMovePossible(const std::vector<IClickableObject*>& pieces, std::vector<HoleBehavior*>& holes);

// Whether a tap on the free `hole` would take the selected screw now: the tap's own query and test.
// `pieces` and `holes` are scratch the caller keeps to spare allocations.
bool AcceptsScrew(const BaseHoleBehavior& hole, std::vector<IClickableObject*>& pieces,
                  std::vector<HoleBehavior*>& holes);

}  // namespace MoveRule

}  // namespace Tallowick

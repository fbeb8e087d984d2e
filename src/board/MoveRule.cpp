#include "board/MoveRule.h"

#include <algorithm>

#include "board/BaseHoleBehavior.h"
#include "board/HoleBehavior.h"
#include "board/PlankBehavior.h"
#include "board/RaycastController.h"
#include "platform/physics/Physics2D.h"

namespace Tallowick {

bool MoveRule::HolesLineUp(Platform::Vector3 a, Platform::Vector3 b) {
    return Platform::Vector2::Distance({a.x, a.y}, {b.x, b.y}) <= HOLE_ALIGN_DISTANCE;
}

bool MoveRule::IsMovePossible(const std::vector<IClickableObject*>& pieces,
                              std::vector<HoleBehavior*>& holes) {
    holes.clear();
    std::size_t planks = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (auto* hole = dynamic_cast<HoleBehavior*>(pieces[i])) {
            holes.push_back(hole);
        } else if (dynamic_cast<PlankBehavior*>(pieces[i])) {
            // A plank's box and round ends are separate colliders, and a hole at its end overlaps both.
            const auto before = pieces.begin() + static_cast<std::ptrdiff_t>(i);
            planks += std::find(pieces.begin(), before, pieces[i]) == before;
        }
    }
    if (holes.empty() || holes.size() != planks + 1) return false;
    // The screw lands in the deepest hole, the base hole: every plank hole must line up with it.
    const Platform::Vector3 target = holes.back()->Position();
    return std::all_of(holes.begin(), holes.end(),
                       [&](const HoleBehavior* h) { return HolesLineUp(h->Position(), target); });
}

bool MoveRule::AcceptsScrew(const BaseHoleBehavior& hole, std::vector<IClickableObject*>& pieces,
                            std::vector<HoleBehavior*>& holes) {
    holes.clear();
    if (hole.IsActive()) return false;
    const Platform::Vector3 c = hole.Position();
    RaycastController::HasOverlapCircle2D({c.x, c.y}, hole.PhysicsRadius(),
                                          Platform::Physics2D::DEFAULT_RAYCAST_LAYERS, pieces);
    if (pieces.empty() || !dynamic_cast<HoleBehavior*>(pieces.front())) return false;
    return IsMovePossible(pieces, holes);
}

}  // namespace Tallowick

/*
 * Gives power-ups their access to the board: screws, holes and particles. The stage loader is
 * fetched anew on each call rather than stored, and having none is handled as nothing to highlight
 * or no free spot.
 */
#include "powerups/PUBoard.h"

#include <vector>

#include "board/BaseBehavior.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "framework/particles/ParticlesController.h"
#include "game/LevelController.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace Tallowick {

using namespace Platform;

void PUBoard::DeselectLiftedScrew() {
    if (ScrewBehavior* screw = ScrewBehavior::SelectedScrew()) screw->Deselect();
}

void PUBoard::HighlightScrews(bool on) {
    StageLoader* loader = LevelController::GetStageLoader();
    if (!loader) return;
    for (ScrewBehavior* screw : loader->Screws()) {
        if (!screw) continue;
        if (on)
            screw->Highlight();
        else
            screw->Unhighlight();
    }
}

bool PUBoard::IsFreeBoardSpot(Vector2 point, float radius) {
    StageLoader* loader = LevelController::GetStageLoader();
    BaseBehavior* board = loader ? loader->BaseBoard() : nullptr;
    if (!board) return false;
    // Static so that its storage is reused between calls, which means calls must not overlap.
    static std::vector<Collider2D*> hits;
    Physics2D::OverlapCircleAll(point, radius, Physics2D::ALL_LAYERS, hits);
    // The board's own collider is expected under the point; another one touching the circle, on
    // any layer, makes the spot taken. An empty result counts as free.
    for (Collider2D* c : hits)
        if (c != board->BoxCollider()) return false;
    return true;
}

void PUBoard::PlaceHole(Vector2 point) {
    LevelController::PlaceAdditionalBaseHole(point);
}

void PUBoard::PlayParticle(std::string_view name, Vector3 at) {
    ParticlesController::PlayParticle(name).SetPosition(at);
}

}  // namespace Tallowick

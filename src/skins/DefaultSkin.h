// The built-in board skin: templates of every piece made in code from the piece art and the settings.
#pragma once

#include <memory>

#include "skins/BoardSkinSettings.h"
#include "skins/PlanksSkinData.h"

namespace Platform {
struct AnimatorController;
}

namespace Tallowick {

struct SkinPalette;

class DefaultSkin {
public:
    // Every plank shape, the holes, the screw and the board, tinted by the settings' palette.
    static std::shared_ptr<PlanksSkinData> Build(const BoardSkinSettings& settings);
    // Off: pieces get empty pictures (the same components, nothing made to draw), for tools that play
    // boards they never show. Applies to every later Build in the process.
    static void SetPictures(bool on);
    static bool Pictures();
    // The screw's lift-out, screw-in and removal animations.
    static std::shared_ptr<Platform::AnimatorController> ScrewAnimations(const BoardSkinSettings& settings);
    // The palette the settings name, or the first one (logged) when it is unknown.
    static const SkinPalette& PaletteOf(const BoardSkinSettings& settings);

    // Sorting orders of the pieces that do not take theirs from the stage.
    static constexpr int BOARD_ORDER = -20;
    static constexpr int BASE_HOLE_ORDER = -10;
    static constexpr int SCREW_ORDER = 1001;  // above every plank of any stage
};

}  // namespace Tallowick

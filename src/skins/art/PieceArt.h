// SVG art of the board pieces, drawn at the pixel density they will be shown at.
// Planks, plank holes and screws are grey so that a multiplied tint gives them their colour.
#pragma once

#include <string>

#include "skins/art/PlankType.h"
#include "skins/art/SkinPalette.h"
#include "skins/art/SvgCanvas.h"

namespace Tallowick {

struct SvgArt {
    std::string svg;
    SpriteFrame frame;
};

namespace PieceArt {

// Shadows are drawn centred under their piece and moved by these (world units; light from the top left).
inline constexpr Vector2 PLANK_SHADOW_OFFSET{0.05f, -0.09f};
inline constexpr Vector2 SCREW_SHADOW_OFFSET{0.035f, -0.06f};
// How far a shadow spreads past its piece.
inline constexpr float PLANK_SHADOW_SPREAD = 0.14f;
inline constexpr float SCREW_SHADOW_SPREAD = 0.08f;

SpriteFrame PlankFrame(PlankType type, float pixelsPerUnit);
SpriteFrame PlankShadowFrame(PlankType type, float pixelsPerUnit);
SpriteFrame PlankHoleFrame(float pixelsPerUnit);
SpriteFrame BaseHoleFrame(float pixelsPerUnit);
SpriteFrame ScrewFrame(float pixelsPerUnit);
SpriteFrame ScrewShadowFrame(float pixelsPerUnit);
// The board is centred on its origin; its frame includes its own drop shadow.
SpriteFrame BaseBoardFrame(Vector2 size, float pixelsPerUnit);

SvgArt Plank(PlankType type, float pixelsPerUnit, SkinFinish finish = SkinFinish::Wood);
SvgArt PlankShadow(PlankType type, float pixelsPerUnit);
// The drilled rim around a punched opening of HoleRadius::PLANK_HOLE; tinted like its plank.
SvgArt PlankHole(float pixelsPerUnit);
SvgArt BaseHole(float pixelsPerUnit, const SkinPalette& palette);
SvgArt Screw(float pixelsPerUnit);
SvgArt ScrewShadow(float pixelsPerUnit);
SvgArt BaseBoard(Vector2 size, float pixelsPerUnit, const SkinPalette& palette);

}  // namespace PieceArt
}  // namespace Tallowick

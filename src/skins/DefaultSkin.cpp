// Builders of the built-in skin's piece templates.
#include "skins/DefaultSkin.h"

#include "board/BaseBehavior.h"
#include "board/BaseHoleBehavior.h"
#include "board/BoardLayers.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/ScrewAnimCallbackHandler.h"
#include "board/ScrewBehavior.h"
#include "board/ScrewJointBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/util/Log.h"
#include "skins/DropShadow.h"
#include "skins/PlankArtCache.h"
#include "skins/art/PieceArt.h"
#include "skins/art/PlankShapes.h"
#include "skins/art/SkinPalette.h"

namespace Tallowick {

using namespace Platform;

namespace {

bool& PicturesOn() {
    static bool on = true;
    return on;
}

// The frame's pivot is in pixels from the top, while the sprite takes fractions from the bottom,
// hence the 1 - y: a pivot at row 25 of a 100 pixel high frame becomes 0.75.
Sprite SpriteOf(const SvgArt& art, const std::string& id) {
    auto texture = Texture::FromSvg(id, art.svg, art.frame.width, art.frame.height);
    const SpriteFrame& f = art.frame;
    return Sprite::Create(
        texture, f.pixelsPerUnit,
        {f.pivot.x / static_cast<float>(f.width), 1 - f.pivot.y / static_cast<float>(f.height)});
}

SpriteRenderer* AddSprite(GameObject& go, Sprite sprite, int order, Color tint = Color::White()) {
    auto* sr = go.AddComponent<SpriteRenderer>(std::move(sprite));
    sr->SetSortingOrder(order);
    sr->SetColor(tint);
    return sr;
}

// The clips below leave fromCurrent on and give their first key an empty value: a track starts
// from whatever the object has at that moment, so one clip can follow another without a jump.
AnimTrack Track(std::string path, AnimProperty p, std::vector<AnimKey> keys, bool fromCurrent = true) {
    return AnimTrack{std::move(path), p, std::move(keys), fromCurrent};
}

}  // namespace

// The fallback is the first entry of the palette list, so that list must not be empty. The result
// is a reference into the list, not a copy.
const SkinPalette& DefaultSkin::PaletteOf(const BoardSkinSettings& settings) {
    if (const SkinPalette* p = SkinPalettes::Find(settings.palette)) return *p;
    Log::Error("[Skins]: No palette named \"{}\"; using \"{}\".", settings.palette,
               SkinPalettes::All().front().name);
    return SkinPalettes::All().front();
}

// Tracks find their targets by name, so "Body" and "Shadow" here must match the children that
// Build makes under "Visuals", where the Animator sits. Times scale with the settings, so a clip
// keeps its shape when its length changes.
std::shared_ptr<AnimatorController> DefaultSkin::ScrewAnimations(const BoardSkinSettings& s) {
    auto c = std::make_shared<AnimatorController>();
    const Vector3 shadow{PieceArt::SCREW_SHADOW_OFFSET.x, PieceArt::SCREW_SHADOW_OFFSET.y, 0};
    const Vector3 lifted{0, s.liftHeight, 0};
    const float lt = s.liftTime, it = s.screwInTime, rt = s.removeTime;
    using P = AnimProperty;

    AnimationClip lift{"Unscrew", lt, false, {}, {}};
    lift.tracks.push_back(Track("Body", P::LocalEulerZ, {{0, {}}, {lt, {s.liftTurn, 0, 0}, true}}));
    lift.tracks.push_back(Track("Body", P::LocalScale, {{0, {}}, {lt, Vector3::One() * s.liftScale, true}}));
    lift.tracks.push_back(Track("Body", P::LocalPosition, {{0, {}}, {lt, lifted, true}}));
    // The shadow ends at 2.2 times its resting offset, moving away from the body as the body
    // rises, which reads as height.
    lift.tracks.push_back(Track("Shadow", P::LocalPosition, {{0, {}}, {lt, shadow * 2.2f, true}}));

    AnimationClip screwIn{"Screw In", it, false, {}, {}};
    screwIn.tracks.push_back(Track("Body", P::LocalEulerZ, {{0, {}}, {it, {0, 0, 0}, true}}));
    // The scale dips below full size and recovers: with the default 0.2 s it reaches 0.94 at 0.15
    // s, just as the body and shadow land, and is back to 1 at 0.2 s.
    screwIn.tracks.push_back(
        Track("Body", P::LocalScale,
              {{0, {}}, {it * 0.75f, Vector3::One() * 0.94f, true}, {it, Vector3::One(), true}}));
    screwIn.tracks.push_back(Track("Body", P::LocalPosition, {{0, {}}, {it * 0.75f, {}, true}}));
    screwIn.tracks.push_back(Track("Shadow", P::LocalPosition, {{0, {}}, {it * 0.75f, shadow, true}}));

    AnimationClip remove{"Unscrew PU", rt, false, {}, {}};
    remove.tracks.push_back(Track("Body", P::LocalEulerZ, {{0, {}}, {rt, {s.removeTurn, 0, 0}, true}}));
    // Removal goes further than a lift: with the defaults the scale ends at 1.18 * 1.15 = 1.357
    // and the height at 0.08 * 2.5 = 0.2.
    remove.tracks.push_back(
        Track("Body", P::LocalScale, {{0, {}}, {rt, Vector3::One() * (s.liftScale * 1.15f), true}}));
    remove.tracks.push_back(Track("Body", P::LocalPosition, {{0, {}}, {rt, lifted * 2.5f, true}}));
    remove.tracks.push_back(Track("Shadow", P::LocalPosition, {{0, {}}, {rt, shadow * 3.0f, true}}));
    // The middle key holds the body opaque for the first half, so with the default 0.45 s it fades
    // from 0.225 s to the end.
    remove.tracks.push_back(
        Track("Body", P::SpriteAlpha, {{0, {}}, {rt * 0.5f, {1, 0, 0}}, {rt, {0, 0, 0}, true}}));
    // The shadow starts fading a little earlier, at 0.18 s of 0.45, and both are gone at the same
    // moment.
    remove.tracks.push_back(
        Track("Shadow", P::SpriteAlpha, {{0, {}}, {rt * 0.4f, {1, 0, 0}}, {rt, {0, 0, 0}, true}}));
    // Placed at the clip's very end, when the fades have finished, so a listener that removes the
    // screw cuts nothing short.
    remove.events.push_back({rt, ScrewAnimCallbackHandler::UNSCREW_PU_ENDED_EVENT});

    c->clips = {lift, screwIn, remove};
    // The second value is an index into the clips above, so their order matters; -1 leaves Idle
    // without one. The last value names the float parameter that scales the state's speed.
    c->states = {{"Idle", -1, 1, ""},
                 {"Unscrew", 0, 1, "Unscrew Speed Multiplier"},
                 {"Screw In", 1, 1, "Screw In Speed Multiplier"},
                 {"Unscrew PU", 2, 1, "Unscrew PU Speed Multiplier"}};
    // Each trigger has the same name as the state it leads to. These strings must match the
    // parameters below letter for letter.
    c->transitions = {{"Unscrew", "Unscrew"}, {"Screw In", "Screw In"}, {"Unscrew PU", "Unscrew PU"}};
    using K = AnimatorController::Parameter::Kind;
    // The multipliers start at 1, so clips play at their configured length until something changes
    // them.
    c->parameters = {{K::Trigger, "Unscrew", 0},
                     {K::Trigger, "Screw In", 0},
                     {K::Trigger, "Unscrew PU", 0},
                     {K::Float, "Unscrew Speed Multiplier", 1},
                     {K::Float, "Screw In Speed Multiplier", 1},
                     {K::Float, "Unscrew PU Speed Multiplier", 1}};
    return c;
}

// Build reads the flag once at its start, so a skin that is already built keeps the pictures it
// was made with.
void DefaultSkin::SetPictures(bool on) {
    PicturesOn() = on;
}

bool DefaultSkin::Pictures() {
    return PicturesOn();
}

// Sprites and animations are made once here, and the template lambdas capture them and the
// settings by value. The templates therefore stay usable after Build returns, and pieces made from
// them reuse the same art.
std::shared_ptr<PlanksSkinData> DefaultSkin::Build(const BoardSkinSettings& s) {
    auto skin = std::make_shared<PlanksSkinData>();
    const SkinPalette& palette = PaletteOf(s);
    const float ppu = s.pixelsPerUnit;
    const bool pictures = PicturesOn();
    // The art is made only when asked for: writing the SVG text is most of its cost.
    const auto spriteOf = [pictures](auto&& art, const std::string& id) {
        // The art callables capture locals by reference, which holds because they run right here
        // or, with pictures off, not at all.
        return pictures ? SpriteOf(art(), id) : Sprite{};
    };
    // Stays null when pictures are off, unlike the templates, which are filled in either way.
    if (pictures) skin->plankArt = std::make_shared<PlankArtCache>(ppu, palette.finish);
    skin->layerColors = palette.layerColors;
    skin->background = palette.background;

    for (PlankType type : AllPlankTypes()) {
        const std::string name(ToString(type));
        Sprite shadow = spriteOf([&] { return PieceArt::PlankShadow(type, ppu); }, "plank-shadow/" + name);
        skin->planks.emplace_back(
            type,
            Template(name,
                     [type, shadow, s, name] {
                         const PlankShape& shape = PlankShapes::Get(type);
                         auto go = std::make_unique<GameObject>(name);
                         go->SetLayer(BoardLayers::PLANK);
                         auto* rb = go->AddComponent<Rigidbody2D>();
                         rb->SetBodyType(RigidbodyType2D::Dynamic);
                         rb->SetMass(s.plankMass);
                         rb->SetGravityScale(s.plankGravityScale);
                         rb->SetDrag(s.plankLinearDrag);
                         rb->SetAngularDrag(s.plankAngularDrag);
                         // A plank's outline may be concave, so it is covered by several convex
                         // colliders on one body. Friction and bounciness belong to the collider,
                         // so they have to be set on each piece.
                         for (const Polygon& piece : shape.convexPieces) {
                             auto* c = go->AddComponent<PolygonCollider2D>();
                             c->SetPoints(piece);
                             c->SetFriction(s.plankFriction);
                             c->SetBounciness(s.plankBounciness);
                         }
                         for (const CirclePiece& piece : shape.circlePieces) {
                             auto* c = go->AddComponent<CircleCollider2D>();
                             c->SetRadius(piece.radius);
                             c->SetOffset(piece.centre);
                             c->SetFriction(s.plankFriction);
                             c->SetBounciness(s.plankBounciness);
                         }
                         // Starts with an empty sprite: plank art depends on where the holes are,
                         // so the art cache makes it per placement instead of the template.
                         auto* sprite = AddSprite(*go, {}, 0);
                         GameObject* shade = GameObject::Create("Shadow", &go->transform());
                         AddSprite(*shade, shadow, -1);
                         // Until this call DropShadow has no caster and its Follow does nothing.
                         // From then on it overwrites the shadow's position and sets its order to
                         // one below the plank's, whatever order the plank is given.
                         shade->AddComponent<DropShadow>()->SetCaster(
                             sprite,
                             {PieceArt::PLANK_SHADOW_OFFSET.x, PieceArt::PLANK_SHADOW_OFFSET.y, 0.001f});
                         go->AddComponent<PlankBehavior>();
                         return go;
                     }),
            false, 0.0f);
        // The same picture the template uses, offered to code that needs it without making a
        // plank; it is empty when pictures are off.
        skin->planks.back().SetShadow(shadow);
    }

    Sprite rim = spriteOf([&] { return PieceArt::PlankHole(ppu); }, "plank-hole");
    skin->plankHoleTemplate = Template("Plank Hole", [rim, s] {
        auto go = std::make_unique<GameObject>("Plank Hole");
        go->SetLayer(BoardLayers::PLANK_HOLE);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(s.plankHoleColliderRadius);
        // As a trigger the hole reports overlaps without pushing anything, and with density 0 it
        // adds no mass of its own to the plank.
        c->SetTrigger(true);
        c->SetDensity(0);
        // The hinge is made disabled, so a new hole pins nothing until the joint is switched on.
        go->AddComponent<HingeJoint2D>()->SetEnabled(false);
        go->AddComponent<ScrewJointBehavior>();
        AddSprite(*go, rim, 1);
        go->AddComponent<PlankHoleBehavior>();
        return go;
    });

    // This art is drawn in the palette's colours, so the palette's name is part of the id; the
    // plank hole and screw art take no palette and need no such suffix.
    Sprite baseHole =
        spriteOf([&] { return PieceArt::BaseHole(ppu, palette); }, "base-hole/" + std::string(palette.name));
    skin->baseHoleTemplate = Template("Base Hole", [baseHole, s] {
        auto go = std::make_unique<GameObject>("Base Hole");
        go->SetLayer(BoardLayers::BASE_HOLE);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(s.baseHoleColliderRadius);
        c->SetTrigger(true);
        AddSprite(*go, baseHole, BASE_HOLE_ORDER);
        go->AddComponent<BaseHoleBehavior>();
        return go;
    });

    // The screw is drawn without palette colours and gets its tint from the renderer below.
    Sprite screw = spriteOf([&] { return PieceArt::Screw(ppu); }, "screw");
    Sprite screwShadow = spriteOf([&] { return PieceArt::ScrewShadow(ppu); }, "screw-shadow");
    std::shared_ptr<const AnimatorController> anims = ScrewAnimations(s);
    const Color screwTint = palette.screw;
    skin->screwTemplate = Template("Screw", [screw, screwShadow, anims, s, screwTint] {
        auto go = std::make_unique<GameObject>("Screw");
        go->SetLayer(BoardLayers::SCREW);
        // This circle is not a trigger, so planks collide with it. The sphere has its own radius
        // for taps, by default 0.3 against 0.2, so picking can be more generous than contact.
        go->AddComponent<CircleCollider2D>()->SetRadius(s.screwColliderRadius);
        go->AddComponent<SphereCollider>()->SetRadius(s.screwPickRadius);
        // The animations move only children of this object, so the root and its colliders stay in
        // place while the screw appears to lift, turn and grow.
        GameObject* visuals = GameObject::Create("Visuals", &go->transform());
        GameObject* shade = GameObject::Create("Shadow", &visuals->transform());
        // The same offset that the "Screw In" clip returns the shadow to, so a new screw and one
        // just screwed in look alike.
        shade->transform().SetLocalPosition(
            {PieceArt::SCREW_SHADOW_OFFSET.x, PieceArt::SCREW_SHADOW_OFFSET.y, 0});
        AddSprite(*shade, screwShadow, SCREW_ORDER - 1);
        GameObject* body = GameObject::Create("Body", &visuals->transform());
        AddSprite(*body, screw, SCREW_ORDER, screwTint);
        visuals->AddComponent<Animator>()->SetController(anims);
        visuals->AddComponent<ScrewAnimCallbackHandler>();
        go->AddComponent<ScrewBehavior>();
        return go;
    });

    const Vector2 size = s.boardSize;
    Sprite board = spriteOf([&] { return PieceArt::BaseBoard(size, ppu, palette); },
                            "board/" + std::string(palette.name));
    // One size feeds both the board's picture and its box, so the area that reacts follows the
    // area drawn. The box is a trigger, because planks hang in front of the board and must not
    // collide with it.
    skin->backTemplate = Template("Base Board", [board, size] {
        auto go = std::make_unique<GameObject>("Base Board");
        go->SetLayer(BoardLayers::BOARD);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        AddSprite(*go, board, BOARD_ORDER);
        go->AddComponent<BaseBehavior>();
        return go;
    });
    return skin;
}

}  // namespace Tallowick

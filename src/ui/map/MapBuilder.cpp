/*
 * Assembles the level map's objects and supplies the factory that makes its chunks. Build sets up
 * the canvas, the sky and the column, then passes MapBehavior::Init a lambda that runs MakeChunk
 * for a template index. MakeChunk lays out a chunk's background, start ground and nodes, all
 * scaled from a 1080-unit design width. Level numbers and states are not decided here:
 * MapChunkBehavior::Init and MapLevelBehavior::Init fill them in whenever a chunk is put to use.
 */
#include "ui/map/MapBuilder.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include <fmt/format.h>

#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/map/MapArt.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapChunkBehavior.h"
#include "ui/map/MapLevelBehavior.h"

namespace Tallowick {

using namespace Platform;

namespace {

// Multiplied by k like the other sizes here, so on a map 720 units wide a node measures 138 * 720
// / 1080 = 92 units.
constexpr float NODE_SIZE = 138;  // at a map 1080 units wide

// The opened pair colours levels below the highest reached, the reached pair the highest reached
// level itself, and the closed pair those beyond it. MapLevelBehavior::Init picks among them, so
// they must be set before it runs.
void StyleNode(MapLevelBehavior& node) {
    node.openedCircle = Color::FromHex(0xFFB338);
    node.openedText = Color::White();
    node.reachedCircle = Color::FromHex(0x43B8F5);
    node.reachedText = Color::White();
    node.closedCircle = Color::FromHex(0xB9B3A8);
    node.closedText = Color::FromHex(0xEDE8E0);
}

// White digits at the node label's size, drawn once; the nodes tint them.
const MapLevelBehavior::Glyphs& Digits(TextureLibrary& textures, float k) {
    // Static because each node keeps a pointer to this object; a change of size refills it in
    // place and leaves those pointers valid.
    static MapLevelBehavior::Glyphs glyphs;
    // -1 can never equal px, which is at least 1, so the first call always draws.
    static int madeAt = -1;
    // Rounded to whole pixels: a width of 720 gives 52 * 0.667 = 34.67, hence 35. The floor of 1
    // keeps a tiny screen from asking for text of size zero.
    const int px = std::max(1, static_cast<int>(std::lround(52 * k)));
    if (madeAt == px) return glyphs;
    madeAt = px;
    for (int d = 0; d < 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        auto texture = textures.GetOrCreate(fmt::format("map/digit-{}-{}", px, d), [&] {
            return Font::RenderText(digit, px, Color::White(), Font::Weight::Bold);
        });
        // A digit without a texture gets an empty sprite and zero width, so it takes no room in
        // the number.
        glyphs.sprites[d] = texture ? Sprite::Create(texture) : Sprite{};
        glyphs.widths[d] = texture ? static_cast<float>(texture->width()) : 0;
        glyphs.height = texture ? static_cast<float>(texture->height()) : glyphs.height;
    }
    return glyphs;
}

// Sets neither templateIndex nor the owning map on the chunk. MapChunkBehavior::Init reads both,
// so they have to be in place before it is called.
MapChunkBehavior* MakeChunk(TextureLibrary& textures, const MapData& data, int t, RectTransform& column,
                            Vector2 visible) {
    const MapChunkTemplate& tpl = data.chunks[t];
    const float k = visible.x / 1080.0f;
    const MapLevelBehavior::Glyphs& glyphs = Digits(textures, k);
    // Anchor and pivot both sit at the bottom centre, so the anchored y is the height of the
    // chunk's bottom edge above the column's, which is what MapChunkBehavior::SetPosition writes.
    auto* rect = RectTransform::Create(&column.gameObject(), "Chunk " + tpl.name, {0.5f, 0}, {0.5f, 0}, {0, 0},
                                       {visible.x, visible.x * tpl.aspect}, {0.5f, 0});
    auto* bg = rect->gameObject().AddComponent<Image>();
    const int pixels = std::max(1, static_cast<int>(std::lround(visible.x)));
    // The key is the template's name and pixel width, so templates need distinct names to get
    // distinct backgrounds.
    bg->SetSprite(Sprite::Create(textures.GetOrCreate(fmt::format("map/chunk-{}-{}", tpl.name, pixels),
                                                      [&tpl, pixels] { return MapArt::ChunkBackground(tpl, pixels); })));
    auto* chunk = rect->gameObject().AddComponent<MapChunkBehavior>();
    chunk->rect = rect;

    // Hangs below the first chunk, over the ground the map rests above.
    auto* ground = RectTransform::Create(&rect->gameObject(), "Bottom", {0, 0}, {1, 0}, {0, 40 * k},
                                         {0, visible.x * MapArt::START_HEIGHT / MapArt::WIDTH}, {0.5f, 1});
    // No template name in this key: the start ground looks the same under whichever chunk comes
    // first.
    ground->gameObject().AddComponent<Image>()->SetSprite(
        Sprite::Create(textures.GetOrCreate(fmt::format("map/start-ground-{}", pixels),
                                            [pixels] { return MapArt::StartGround(pixels); })));
    auto* start = RectTransform::Create(&ground->gameObject(), "Label", {0.5f, 1}, {0.5f, 1},
                                        {0, -MapArt::START_SIGN_Y * 2 * k}, {320 * k, 96 * k});
    Text::AddLabel(*start, "START", static_cast<int>(40 * k), Color::White())->SetBold(true);
    // Every chunk carries the ground, since its place in the column is not known here;
    // MapChunkBehavior::Init shows it only when the chunk starts at level 0.
    chunk->bottom = &ground->gameObject();

    for (std::size_t i = 0; i < tpl.nodes.size(); ++i) {
        const Vector2 at = tpl.nodes[i];
        // Both anchors are the node's fraction of the chunk, so the node keeps its place on the
        // background when the chunk is resized.
        auto* n = RectTransform::Create(&rect->gameObject(), "Level", {at.x, at.y}, {at.x, at.y}, {0, 0},
                                        {NODE_SIZE * k, NODE_SIZE * k});
        auto* node = n->gameObject().AddComponent<MapLevelBehavior>();
        StyleNode(*node);
        // A white rim with a drop under it, the state's colour inside.
        Image* rim = UIPalette::AddShape(*n, Color::White(), Image::Shape::Circle, 0, 8 * k);
        rim->raycastTarget = true;
        // The current level carries a tag above it.
        auto* ring = RectTransform::Create(&n->gameObject(), "Current", {0.5f, 1}, {0.5f, 1}, {0, 44 * k},
                                           {150 * k, 62 * k});
        Image* ringImage = UIPalette::AddShape(*ring, UIPalette::GREEN, Image::Shape::Pill, 0, 5 * k);
        Text::AddLabel(*RectTransform::Create(&ring->gameObject(), "Label", {0, 0}, {1, 1}, {0, 2 * k}, {0, 0}),
                       "PLAY", static_cast<int>(34 * k), Color::White())
            ->SetBold(true);
        // At 80 percent of the node, 110.4 of 138 units, the inner circle leaves a rim 13.8 units
        // wide all round at full scale.
        auto* inner = RectTransform::Create(&n->gameObject(), "Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                            {NODE_SIZE * 0.8f * k, NODE_SIZE * 0.8f * k});
        node->innerCircle = inner->gameObject().AddComponent<Image>();
        node->innerCircle->shape = Image::Shape::Circle;
        node->ring = ringImage;
        auto* label = RectTransform::Create(&n->gameObject(), "Number", {0, 0}, {1, 1}, {0, 2 * k}, {0, 0});
        node->levelNumber = Text::AddLabel(*label, "", static_cast<int>(52 * k), Color::White());
        node->levelNumber->SetBold(true);
        // The text component is switched off because the digit images do the drawing; it still
        // receives the number in MapLevelBehavior::Init.
        node->levelNumber->SetEnabled(false);
        node->glyphs = &glyphs;
        // The full set of digit images is made up front, so giving a reused node another number
        // only switches, resizes and moves existing ones.
        for (int d = 0; d < MapLevelBehavior::MAX_DIGITS; ++d) {
            auto* r = RectTransform::Create(&label->gameObject(), "Digit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                            {0, 0});
            node->digits[d] = r->gameObject().AddComponent<Image>();
            node->digits[d]->raycastTarget = false;
        }
        node->button = n->gameObject().AddComponent<Button>();
        // A placeholder until MapLevelBehavior::Init appends the level number.
        UIId::Add(n->gameObject(), "map/level");
        // levels and levelHeights are read with the same index, so they must grow together and in
        // template order.
        chunk->levels.push_back(node);
        chunk->levelHeights.push_back(at.y);
    }
    return chunk;
}

}  // namespace

MapBehavior* MapBuilder::Build(TextureLibrary& textures, MapData data) {
    GameObject* root = GameObject::Create("Level Map");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(CANVAS_ORDER);
    root->AddComponent<GraphicRaycaster>();
    auto* backdrop = RectTransform::Create(root, "Sky", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->gameObject().AddComponent<Image>()->SetColor(Color::FromHex(0x5E9E48));
    auto* column = RectTransform::Create(root, "Column", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* map = root->AddComponent<MapBehavior>();
    // Nothing of the map shows before its first Show.
    map->backdrop = &backdrop->gameObject();
    backdrop->gameObject().SetActive(false);
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    TextureLibrary* lib = &textures;
    // data is moved away by this call, so the factory reads the templates and the width back from
    // the map. It holds plain pointers, so the texture library has to live as long as chunks may
    // still be made.
    if (!map->Init(std::move(data), screen, *column, [lib, map](int t, RectTransform& c) {
            return MakeChunk(*lib, map->Data(), t, c, map->VisibleSize());
        })) {
        root->SetActive(false);
        return nullptr;
    }
    return map;
}

}  // namespace Tallowick

/*
 * Builds the skin store page in code, fills it from the store controller and turns taps into
 * selecting, buying or watching a video. Build lays out the fixed parts and keeps pointers to
 * them, Init then adds the listeners, and PlayShowAnimation redraws and slides the panel in.
 * InitStoreUI draws the changing state: it destroys the tiles and makes new ones, whether the
 * store, the balance or a fresh showing asked for it. Video callbacks can outlive the page, so
 * they hold a weak pointer to alive_ and test it before touching a member.
 */
#include "ui/pages/store/UISkinStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "ads/AdManager.h"
#include "economy/CurrenciesController.h"
#include "framework/audio/AudioController.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "powerups/PUArt.h"
#include "skins/BoardSkins.h"
#include "skins/PlanksSkinsDatabase.h"
#include "skins/SkinsController.h"
#include "skins/art/SkinPalette.h"
#include "skins/store/SkinStoreController.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/game/GamePageArt.h"
#include "ui/rewards/ShopEntries.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

constexpr int SORTING_ORDER = 40;

// Gives null for a null skin, a missing database or a skin of another provider. The provider check
// must come before the static_cast, which is valid only for skins that belong to the planks
// database.
const SkinPalette* PaletteOfSkin(const ISkinData* skin) {
    PlanksSkinsDatabase* db = BoardSkins::Database();
    if (!skin || !db || skin->SkinsProvider() != db) return nullptr;
    return SkinPalettes::Find(static_cast<const PlanksSkin*>(skin)->Settings().palette);
}

// A small board of the skin with three planks in its first layer colours, drawn once per palette.
Sprite Preview(const SkinPalette& p) {
    // Keyed by palette name and kept for the life of the program, so two palettes with the same
    // name would share one picture. The transparent comparator lets find take the name without
    // building a string first.
    static std::map<std::string, Sprite, std::less<>> cache;
    if (auto it = cache.find(p.name); it != cache.end()) return it->second;
    SvgBuilder svg(256, 256);
    svg.RoundedRectShadow(16, 16, 224, 224, 36, 0, 6, 10, {0, 0, 0, 0.3f});
    svg.RoundedRect(16, 16, 224, 224, 36, SvgStyle::Fill(p.boardEdge));
    svg.LinearGradient("board", {0, 24}, {0, 232}, {SvgStop{0, p.boardLight}, SvgStop{1, p.board}});
    svg.RoundedRect(24, 24, 208, 208, 30, SvgStyle::Fill(std::string("board")));
    const float ys[3] = {62, 118, 174};
    const float tilt[3] = {-12, 8, -4};
    for (int i = 0; i < 3; ++i) {
        // The modulo repeats colours when a palette has fewer than three: with two, the planks
        // take colours 0, 1, 0. The list must hold at least one.
        const Color c = p.layerColors[static_cast<std::size_t>(i) % p.layerColors.size()];
        // Turns each plank about its own middle: x = 44 + 168 / 2 = 128, and y = its top + 40 / 2.
        // Everything up to EndGroup tilts with it, the screws included.
        svg.BeginRotation(tilt[i], 128, ys[i] + 20);
        svg.RoundedRectShadow(44, ys[i], 168, 40, 20, 2, 5, 6, {0, 0, 0, 0.35f});
        // Scaling a colour scales its alpha too, so the added 0.2 brings an opaque colour back to
        // 0.8 + 0.2 = 1 while the rim stays darker. The screw heads below do the same with 0.95
        // and 0.05.
        svg.RoundedRect(44, ys[i], 168, 40, 20, SvgStyle::Fill(c * 0.8f + Color{0, 0, 0, 0.2f}));
        svg.RoundedRect(46, ys[i] + 2, 164, 32, 16, SvgStyle::Fill(c));
        svg.RoundedRect(56, ys[i] + 6, 144, 10, 5, SvgStyle::Fill(Color{1, 1, 1, 0.35f}));
        for (float x : {66.0f, 190.0f}) {
            svg.Circle(x, ys[i] + 20, 12, SvgStyle::Fill(Color::FromHex(0x9099A3)));
            svg.Circle(x, ys[i] + 19, 10, SvgStyle::Fill(p.screw * 0.95f + Color{0, 0, 0, 0.05f}));
        }
        svg.EndGroup();
    }
    Sprite s = Sprite::Create(svg.BuildTexture("store/preview/" + std::string(p.name)));
    cache.emplace(std::string(p.name), s);
    return s;
}

// A screen with a play mark: the card that pays coins for watching a video.
Sprite VideoIcon() {
    static Sprite cached;
    // An empty sprite tests false, so the icon is drawn on the first call and reused after that.
    if (cached) return cached;
    SvgBuilder svg(128, 128);
    svg.RoundedRect(8, 22, 112, 84, 18, SvgStyle::Fill(BLUE));
    SvgPath play;
    play.MoveTo(52, 44).LineTo(88, 64).LineTo(52, 84).Close();
    svg.Path(play, SvgStyle::Fill(Color::White()));
    cached = Sprite::Create(svg.BuildTexture("store/video"));
    return cached;
}

// Makes a pill-shaped button with a centred bold label, 30 units narrower than the pill so that
// text keeps off the round ends. Pass labelOut to change the text later; the click listener is
// left to the caller.
Button* Pill(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color face, const std::string& label,
             int fontSize, const std::string& id, Text** labelOut = nullptr) {
    RectTransform* r = RectTransform::Centred(parent, name, pos, size);
    AddShape(*r, face, Image::Shape::Pill, 0, 8)->raycastTarget = true;
    Text* t = Text::AddLabel(*RectTransform::Centred(r->gameObject(), "Label", {0, 3}, {size.x - 30, size.y}),
                             label, fontSize, Color::White());
    t->SetBold(true);
    if (labelOut) *labelOut = t;
    UIId::Add(r->gameObject(), id);
    return r->gameObject().AddComponent<Button>();
}

}  // namespace

// Creates objects only: texts that depend on the store or the balance stay empty or "0" until Init
// and InitStoreUI fill them, and no button does anything before Init. The page keeps plain
// pointers into this tree and does not own the objects.
UISkinStore* UISkinStore::Build(GameObject& uiRoot) {
    GameObject* pageObject = GameObject::Create("Skin Store Page", &uiRoot.transform());
    pageObject->AddComponent<RectTransform>()->Stretch();
    pageObject->AddComponent<Platform::Canvas>()->SetSortingOrder(SORTING_ORDER);
    pageObject->AddComponent<Platform::GraphicRaycaster>();
    auto* page = pageObject->AddComponent<UISkinStore>();

    RectTransform* bg = RectTransform::Create(pageObject, "Background", {0, 0}, {1, 1}, {}, {});
    page->backgroundImage = bg->gameObject().AddComponent<Image>();
    page->backgroundImage->SetColor(CREAM);
    page->backgroundImage->raycastTarget = true;  // the board beneath takes no presses

    // What slides hangs under this panel. The background is its sibling, so it stays in place and
    // covers the screen while the panel moves.
    RectTransform* panel = RectTransform::Create(pageObject, "Panel", {0, 0}, {1, 1}, {}, {});
    page->panel = panel;
    GameObject& p = panel->gameObject();

    RectTransform* badge = RectTransform::Create(&p, "Title", {0.5f, 1}, {0.5f, 1}, {0, -60}, {360, 120}, {0.5f, 1});
    AddShape(*badge, ORANGE, Image::Shape::Pill, 0, 8);
    Text::AddLabel(*RectTransform::Centred(badge->gameObject(), "Label", {0, 3}, {360, 120}), "SKINS", 64,
                   Color::White());

    RectTransform* coins = RectTransform::Create(&p, "Coins", {0, 1}, {0, 1}, {80, -70}, {262, 96}, {0, 1});
    AddShape(*coins, Color::White(), Image::Shape::Pill, 0, 6);
    auto* coinIcon = RectTransform::Create(&coins->gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {-22, 4}, {116, 116},
                                           {0, 0.5f})
                         ->gameObject()
                         .AddComponent<Image>();
    coinIcon->SetSprite(GamePageArt::Coin());
    coinIcon->preserveAspect = true;
    coinIcon->raycastTarget = false;
    page->coinsText = Text::AddLabel(
        *RectTransform::Create(&coins->gameObject(), "Amount", {0, 0}, {1, 1}, {44, 2}, {-110, 0}), "0", 52, INK);
    page->coinsText->SetWrap(false);

    RectTransform* close = RectTransform::Create(&p, "Close Button", {1, 1}, {1, 1}, {-50, -50}, {120, 120}, {1, 1});
    AddShape(*close, Color::White(), Image::Shape::Circle, 0, 8)->raycastTarget = true;
    AddShape(*RectTransform::Centred(close->gameObject(), "Face", {}, {100, 100}), Color::FromHex(0xFF6B6B),
             Image::Shape::Circle, 0, 0);
    Text::AddLabel(*RectTransform::Centred(close->gameObject(), "X", {0, 2}, {100, 100}), "X", 56,
                   Color::White());
    UIId::Add(close->gameObject(), "store/close");
    page->closeButton = close->gameObject().AddComponent<Button>();

    RectTransform* preview = RectTransform::Create(&p, "Preview", {0.5f, 1}, {0.5f, 1}, {0, -200}, {420, 420}, {0.5f, 1});
    page->previewImage = preview->gameObject().AddComponent<Image>();
    page->previewImage->preserveAspect = true;
    page->previewName = Text::AddLabel(*RectTransform::Create(&p, "Preview Name", {0.5f, 1}, {0.5f, 1}, {0, -625},
                                                              {800, 70}, {0.5f, 1}),
                                       "", 60, INK);
    page->previewName->SetBold(true);

    // Stands on its bottom edge, 350 units up, and reaches 350 + 860 = 1210. The viewport inside
    // is 1020 - 20 = 1000 wide and 860 - 30 = 830 high, enough for two rows of tiles: 2 * 380 + 30
    // = 790.
    RectTransform* gridPanel =
        RectTransform::Create(&p, "Products", {0.5f, 0}, {0.5f, 0}, {0, GRID_BOTTOM}, {1020, 860}, {0.5f, 0});
    page->gridPanel = AddShape(*gridPanel, Color::FromHex(0xF6E3C6), Image::Shape::Rounded, 48, 10);
    // The tiles scroll sideways inside the panel; the viewport clips them and takes the drags.
    RectTransform* view =
        RectTransform::Create(&gridPanel->gameObject(), "Viewport", {0, 0}, {1, 1}, {0, 15}, {-20, -30});
    // The clear image shows nothing but gives a drag that starts between two tiles something to
    // hit.
    view->gameObject().AddComponent<Image>()->SetColor(Color::Clear());
    view->gameObject().GetComponent<Image>()->raycastTarget = true;
    view->gameObject().AddComponent<RectMask2D>();
    page->scroll = view->gameObject().AddComponent<ScrollRect>();
    page->scroll->horizontal = true;
    page->scroll->vertical = false;
    // Anchor and pivot sit at the left middle, so x is the strip's left edge inside the viewport:
    // 0 shows the first column and negative values scroll on. InitStoreUI and ScrollPosition count
    // on this.
    page->grid = RectTransform::Create(&view->gameObject(), "Grid", {0, 0.5f}, {0, 0.5f}, {}, {1000, 800}, {0, 0.5f});
    page->scroll->content = page->grid;
    RectTransform* track =
        RectTransform::Create(&gridPanel->gameObject(), "Scrollbar", {0.5f, 0}, {0.5f, 0}, {0, 20}, {600, 14});
    page->scrollbar = AddShape(*track, Color{0, 0, 0, 0.12f}, Image::Shape::Pill, 0, 0);
    // Stretched over the track's height and pivoted on its left edge, so UpdateScrollbar sets the
    // size and offset along x alone and leaves the height delta at 0.
    page->scrollThumb = RectTransform::Create(&track->gameObject(), "Thumb", {0, 0}, {0, 1}, {}, {200, 0}, {0, 0.5f});
    AddShape(*page->scrollThumb, ORANGE, Image::Shape::Pill, 0, 0);

    // The bottom row: coins for a video, then the shop's entries.
    const ShopDatabase shop = ShopDatabase::Load();
    const int cards = 1 + static_cast<int>(shop.entries.size());
    const float cardWidth = 320, gap = 30;
    // Centres the row whatever the number of cards: one card stands at 0, two at -175 and 175,
    // three at -350, 0 and 350. Three take 3 * 320 + 2 * 30 = 1020 units, within the 1080 of the
    // screen.
    auto cardX = [&](int i) {
        return (static_cast<float>(i) - static_cast<float>(cards - 1) / 2) * (cardWidth + gap);
    };
    const Vector2 cardSize{cardWidth, CARD_HEIGHT};
    // Centred children count from the middle of the 1920-unit screen, whose bottom edge is at
    // -960. The centre is thus -960 + 50 + 120 = -790, and the card covers 50 to 290 units above
    // the bottom, below the grid at 350.
    const float cardY = -960 + CARD_BOTTOM + CARD_HEIGHT / 2;
    RectTransform* video = RectTransform::Centred(p, "Coins For Ads", {cardX(0), cardY}, cardSize);
    AddShape(*video, Color::White(), Image::Shape::Rounded, 36, 8);
    auto* tv = RectTransform::Centred(video->gameObject(), "Icon", {-80, CARD_HEIGHT / 2 - 56}, {90, 90})
                   ->gameObject()
                   .AddComponent<Image>();
    tv->SetSprite(VideoIcon());
    tv->preserveAspect = true;
    tv->raycastTarget = false;
    Text* videoTitle = Text::AddLabel(
        *RectTransform::Centred(video->gameObject(), "Title", {35, CARD_HEIGHT / 2 - 56}, {170, 70}), "VIDEO",
        42, INK);
    videoTitle->SetBold(true);
    const Vector2 pill{cardWidth - 36, 92};
    // The label is made empty here and its pointer kept, because the amount comes from the store
    // controller in Init.
    page->coinsForAdsButton = Pill(video->gameObject(), "Button", {0, -CARD_HEIGHT / 2 + 56}, pill, BLUE, "", 32,
                                   "store/coins-ad", &page->coinsForAdsText);
    page->coinsForAdsText->SetWrap(false);
    // The two lines and the coin beside them, centred together.
    page->coinsForAdsText->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({-28, 0});
    auto* coin = RectTransform::Centred(page->coinsForAdsButton->gameObject(), "Coin", {46, 0}, {54, 54})
                     ->gameObject()
                     .AddComponent<Image>();
    coin->SetSprite(GamePageArt::Coin());
    coin->preserveAspect = true;
    coin->raycastTarget = false;
    ShopEntries::RegisterCoinTag();
    // Place 0 belongs to the video card, so entry i goes to place i + 1.
    for (std::size_t i = 0; i < shop.entries.size(); ++i)
        ShopEntries::Build(p, shop.entries[i], {cardX(static_cast<int>(i) + 1), cardY}, cardSize);

    // Fills the gap between the cards, which end at 290, and the grid, which begins at 350: the
    // line runs from 302 to 346.
    page->messageText = Text::AddLabel(*RectTransform::Create(&p, "Message", {0.5f, 0}, {0.5f, 0},
                                                              {0, GRID_BOTTOM - 48}, {1000, 44}, {0.5f, 0}),
                                       "", 36, INK);
    return page;
}

// The subscription made in Init captures this, so it has to go before the page does; otherwise the
// next balance change would call into a destroyed object.
UISkinStore::~UISkinStore() {
    CurrenciesController::Changed().Remove(coinsToken_);
}

// Runs once however often it is called. Without the built_ flag a second call would double each
// listener, so that one tap acted twice, and would overwrite coinsToken_, leaving the first
// subscription impossible to remove.
void UISkinStore::Init() {
    if (built_) return;
    built_ = true;
    if (closeButton) closeButton->onClick.AddListener([this] { CloseButton(); });
    if (coinsForAdsButton) coinsForAdsButton->onClick.AddListener([this] { GetCoinsForAdsButton(); });
    if (SkinStoreController* store = SkinStoreController::Instance())
        if (coinsForAdsText)
            coinsForAdsText->SetText(fmt::format("GET\n{}", store->CoinsForAdsAmount()));
    // A new balance can change which prices are payable, so the whole page is redrawn, keeping the
    // scroll position. A hidden page skips this, since PlayShowAnimation redraws it anyway.
    coinsToken_ = CurrenciesController::Changed().Add([this](CurrencyType, int) {
        if (gameObject().activeInHierarchy()) InitStoreUI(false);
    });
}

// Makes one tile: frame, face, picture, name, price pill and button. It uses the store controller
// without a null check, so it may be called only after InitStoreUI has found one.
void UISkinStore::BuildTile(const SkinStoreProductContainer& container, int index, bool selected) {
    const SkinStoreProductData& data = *container.ProductData;
    // Down each column first, so the first skins show before any scrolling and the list runs on sideways.
    const int col = index / GRID_ROWS, row = index % GRID_ROWS;
    // Gives the tile's centre from the left middle of the strip. Index 3 falls in column 1, row 1:
    // x = 15 + 150 + 330 = 495 and y = 205 - 410 = -205; row 0 sits at 205, so the two rows lie
    // evenly about the middle.
    const float x = GRID_MARGIN + TILE_WIDTH / 2 + static_cast<float>(col) * (TILE_WIDTH + TILE_SPACING);
    const float y = (TILE_HEIGHT + TILE_SPACING) / 2 - static_cast<float>(row) * (TILE_HEIGHT + TILE_SPACING);
    RectTransform* r = RectTransform::Create(&grid->gameObject(), data.uniqueId, {0, 0.5f}, {0, 0.5f}, {x, y},
                                             {TILE_WIDTH, TILE_HEIGHT});
    // Remembered so that the next InitStoreUI can destroy it. The parts made below are children of
    // this object and need no entry of their own.
    tiles_.push_back(&r->gameObject());
    // Made before the face so that it lies behind it. Being 24 units larger, it shows as a rim of
    // 12 on each side, which still fits in the 30 between tiles.
    if (selected)
        AddShape(
            *RectTransform::Centred(r->gameObject(), "Selection", {}, {TILE_WIDTH + 24, TILE_HEIGHT + 24}),
            ORANGE, Image::Shape::Rounded, 44, 0);
    const SkinStoreController& store = *SkinStoreController::Instance();
    const TabData* tab = store.SelectedTabData();
    Image* face = AddShape(*RectTransform::Centred(r->gameObject(), "Face", {}, {TILE_WIDTH, TILE_HEIGHT}),
                           tab ? tab->productBackgroundColor : Color::White(), Image::Shape::Rounded, 36, 8);
    face->raycastTarget = true;
    const bool unlocked = container.IsUnlocked();
    // A skin with a palette shows its board, greyed to three quarters while locked. A placeholder
    // without one shows a lock, and any other product has no picture.
    if (const SkinPalette* palette = PaletteOfSkin(container.SkinData)) {
        auto* img = RectTransform::Centred(r->gameObject(), "Picture", {0, 50}, {230, 230})
                        ->gameObject()
                        .AddComponent<Image>();
        img->SetSprite(Preview(*palette));
        img->raycastTarget = false;
        if (!unlocked) img->SetColor({0.75f, 0.75f, 0.75f, 1});
    } else if (data.isDummy) {
        auto* img = RectTransform::Centred(r->gameObject(), "Picture", {0, 50}, {150, 150})
                        ->gameObject()
                        .AddComponent<Image>();
        img->SetSprite(PUArt::Lock());
        img->preserveAspect = true;
        img->raycastTarget = false;
    }
    Text::AddLabel(*RectTransform::Centred(r->gameObject(), "Name", {0, -95}, {280, 50}), data.name, 42, INK);

    const bool rewarded = data.PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo;
    const bool affordable = CurrenciesController::HasAmount(data.currency, data.cost);
    std::string price;
    Color priceFace = GREEN;
    // The order of the cases matters. A placeholder reads SOON even if it counts as unlocked, and
    // an unlocked video skin reads USE rather than its video count.
    if (data.isDummy) {
        price = "SOON";
        priceFace = Color::FromHex(0xC9B59A);
    } else if (unlocked) {
        price = selected ? "IN USE" : "USE";
        priceFace = selected ? ORANGE : GREEN;
    } else if (rewarded) {
        // For a video product the cost is the number of videos, not coins: one watched of a cost
        // of 3 reads "VIDEO 1/3".
        price = fmt::format("VIDEO {}/{}", data.RewardedVideoWatchedAmount(), data.cost);
        priceFace = BLUE;
    } else {
        price = fmt::format("{} COINS", data.cost);
        priceFace = affordable ? GREEN : Color::FromHex(0xC9B59A);
    }
    RectTransform* priceRect = RectTransform::Centred(r->gameObject(), "Price", {0, -150}, {260, 64});
    AddShape(*priceRect, priceFace, Image::Shape::Pill, 0, 4);
    Text::AddLabel(*RectTransform::Centred(priceRect->gameObject(), "Label", {0, 2}, {250, 64}), price, 34,
                   Color::White())
        ->SetBold(true);

    UIId::Add(r->gameObject(), "store/product/" + data.uniqueId);
    auto* button = r->gameObject().AddComponent<Button>();
    // Placeholders and the skin in use ignore taps, and so does a price the balance cannot pay.
    button->SetInteractable(!data.isDummy && !selected && (unlocked || rewarded || affordable));
    // The listener keeps its own copy of the id, not a reference into the store's data, and
    // OnTileClicked looks the product up again by it.
    const std::string id = data.uniqueId;
    button->onClick.AddListener([this, id] { OnTileClicked(id); });
}

// Adds both margins, the tiles and the gaps between them: three columns give 30 + 900 + 60 = 990,
// four give 30 + 1200 + 90 = 1320. Zero columns count as one, so the width never falls below 330.
float UISkinStore::GridWidth(int columns) {
    const int k = std::max(columns, 1);
    return 2 * GRID_MARGIN + static_cast<float>(k) * TILE_WIDTH + static_cast<float>(k - 1) * TILE_SPACING;
}

// Redraws everything that depends on the store or the balance. The steps build on each other: old
// tiles go first, new ones follow, and only then is the strip sized, placed and matched by the
// scrollbar.
void UISkinStore::InitStoreUI(bool resetScroll) {
    for (GameObject* tile : tiles_)
        GameObject::Destroy(tile);
    tiles_.clear();
    SkinStoreController* store = SkinStoreController::Instance();
    // Set before the store check, so the balance is right even when there is no store controller
    // and the rest is skipped.
    if (coinsText) coinsText->SetText(fmt::format("{}", CurrenciesController::Get(CurrencyType::Coins)));
    if (!store) return;
    const TabData* tab = store->SelectedTabData();
    if (tab && backgroundImage) backgroundImage->SetColor(tab->backgroundColor);
    if (tab && gridPanel) gridPanel->SetColor(tab->panelColor);
    const SkinStoreProductContainer* selected = store->GetSelectedProductContainer();
    // With no product of the tab selected (the skin in use is not for sale) the preview stays empty.
    const SkinPalette* palette = selected ? PaletteOfSkin(selected->SkinData) : nullptr;
    if (previewImage) {
        previewImage->gameObject().SetActive(palette != nullptr);
        if (palette) previewImage->SetSprite(Preview(*palette));
    }
    if (previewName) previewName->SetText(selected ? selected->ProductData->name : "");
    const auto& products = store->GetProducts(store->SelectedTabIndex());
    const int n = static_cast<int>(products.size());
    const int columns = SkinStoreController::GridColumns(n, GRID_ROWS);
    // The selected product is found by address, so the pointer must lead into this same list; a
    // pointer to an equal copy would leave no tile marked as in use.
    for (std::size_t i = 0; i < products.size(); ++i)
        BuildTile(products[i], static_cast<int>(i), &products[i] == selected);
    if (!grid || !scroll) return;
    const float width = GridWidth(columns);
    CanvasSystem::UpdateLayout();  // the viewport's width, also on the first showing
    const float viewWidth = scroll->gameObject().GetComponent<RectTransform>()->rect().width;
    grid->SetSizeDelta({width, grid->sizeDelta().y});
    // Tiles that fit stay centred and still; more scroll, from the start of the list on a fresh showing.
    const bool scrolls = SkinStoreController::ScrollbarSteps(n) > 0 && width > viewWidth;
    scroll->SetEnabled(scrolls);
    if (scrollbar) scrollbar->gameObject().SetActive(scrolls);
    if (!scrolls) {
        scroll->SetVelocity({});
        // Half of the spare width goes on each side: three columns of 990 in a viewport of 1000
        // start at x = 5.
        grid->SetAnchoredPosition({(viewWidth - width) / 2, 0});
    } else if (resetScroll) {
        // Stops a fling left over from the last showing, which would otherwise carry the list away
        // from its start.
        scroll->SetVelocity({});
        grid->SetAnchoredPosition({0, 0});
    } else {
        // A redraw keeps the place, inside the new width.
        const float x = std::clamp(grid->anchoredPosition().x, viewWidth - width, 0.0f);
        grid->SetAnchoredPosition({x, 0});
    }
    UpdateScrollbar();
}

// Divides the distance scrolled by the distance there is to scroll: a strip of 1320 in a viewport
// of 1000 has a range of 320, so x = -160 gives 0.5. The clamp holds the result when the strip is
// pulled past an end, and a strip that fits gives 0 instead of dividing by zero or less.
float UISkinStore::ScrollPosition() const {
    if (!grid || !scroll) return 0;
    const float viewWidth = scroll->gameObject().GetComponent<RectTransform>()->rect().width;
    const float range = grid->sizeDelta().x - viewWidth;
    return range > 0 ? std::clamp(-grid->anchoredPosition().x / range, 0.0f, 1.0f) : 0.0f;
}

void UISkinStore::UpdateScrollbar() {
    if (!scrollThumb || !scrollbar || !scrollbar->gameObject().activeSelf() || !grid || !scroll) return;
    const float track = scrollbar->gameObject().GetComponent<RectTransform>()->sizeDelta().x;
    const float viewWidth = scroll->gameObject().GetComponent<RectTransform>()->rect().width;
    // The thumb takes the share of the track that the viewport takes of the strip: 600 * 1000 /
    // 1320 is about 455. It never gets shorter than 60, so it stays visible on long lists, and the
    // inner max keeps a strip of no width from dividing by zero.
    const float thumb = std::clamp(track * viewWidth / std::max(grid->sizeDelta().x, 1.0f), 60.0f, track);
    scrollThumb->SetSizeDelta({thumb, 0});
    // The thumb travels only over the free part of the track, here about 145, so at position 1 its
    // right edge meets the track's end.
    scrollThumb->SetAnchoredPosition({(track - thumb) * ScrollPosition(), 0});
}

// Checked each frame, because drags and flings move the strip without a call to this page.
void UISkinStore::LateUpdate(float) {
    UpdateScrollbar();
}

void UISkinStore::PlayShowAnimation() {
    if (messageText) messageText->SetText("");
    // The store holds a single callback, which this page takes while it shows and
    // PlayHideAnimation gives back. The weak pointer is tested first: once the page is gone, even
    // gameObject() must not be called.
    if (SkinStoreController* store = SkinStoreController::Instance())
        store->onChanged = [weak = std::weak_ptr<int>(alive_), this] {
            if (!weak.expired() && gameObject().activeInHierarchy()) InitStoreUI(false);
        };
    InitStoreUI(true);
    // GetCoinsForAdsButton turns the button off until its video reports back; a new showing turns
    // it on without waiting for that.
    if (coinsForAdsButton) coinsForAdsButton->SetInteractable(true);
    TweenExtensions::KillActive(slide_);
    if (!panel) {
        UIController::OnPageOpened(this);
        return;
    }
    // Starts 2000 units down, more than the 1920 of the screen, so no part of the panel shows
    // before it slides up.
    panel->SetAnchoredPosition({0, static_cast<float>(PANEL_BOTTOM_OFFSET_Y)});
    slide_ = RectTransformTweenCases::DOAnchoredPosition(*panel, Vector2{0, 0}, 0.4f)
                 ->SetEasing(Ease::Type::SineInOut)
                 ->OnComplete([this] { UIController::OnPageOpened(this); });
}

void UISkinStore::PlayHideAnimation(TweenCase::Callback onHidden) {
    // Dropped before the slide begins, so store changes no longer redraw a page on its way out.
    if (SkinStoreController* store = SkinStoreController::Instance()) store->onChanged = nullptr;
    // Stops a show slide still under way, so that two tweens do not pull the panel in opposite
    // directions. onHidden then runs at the end of the new slide, or at once when there is no
    // panel.
    TweenExtensions::KillActive(slide_);
    if (!panel) {
        onHidden();
        return;
    }
    slide_ = RectTransformTweenCases::DOAnchoredPosition(*panel, Vector2{0, static_cast<float>(PANEL_BOTTOM_OFFSET_Y)}, 0.4f)
                 ->SetEasing(Ease::Type::SineInOut)
                 ->OnComplete(std::move(onHidden));
}

void UISkinStore::CloseButton() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    UIController::HidePage<UISkinStore>();
}

// Finds the product by id in the selected tab and does what its state calls for: select it if
// unlocked, play a video if it is paid for with videos, otherwise buy it. An id not in that tab
// plays the sound and does nothing more.
void UISkinStore::OnTileClicked(const std::string& uniqueId) {
    SkinStoreController* store = SkinStoreController::Instance();
    if (!store) return;
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    for (const SkinStoreProductContainer& c : store->GetProducts(store->SelectedTabIndex())) {
        if (c.ProductData->uniqueId != uniqueId) continue;
        // Checked before the ways of paying, so tapping an unlocked skin selects it and never
        // charges for it again.
        if (c.IsUnlocked()) {
            store->SelectProduct(c);
        } else if (c.ProductData->PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo) {
            AdManager* ads = AdManager::Instance();
            if (!ads) {
                if (messageText) messageText->SetText("Videos are not available right now");
                return;
            }
            // The product is looked up again when the video ends: the page may be gone by then.
            std::weak_ptr<int> weak = alive_;
            ads->ShowRewardedAd(AdManager::REWARD_SKIN_VIDEO, [weak, uniqueId, this](AdResult result) {
                SkinStoreController* s = SkinStoreController::Instance();
                // Only a video watched to the end counts. This part uses the store controller and
                // the copied id but no member of the page, so it works with the page gone.
                if (result == AdResult::Completed && s)
                    for (const SkinStoreProductContainer& p : s->GetProducts(s->SelectedTabIndex()))
                        if (p.ProductData->uniqueId == uniqueId) s->AddWatchedVideo(p);
                // Members may be used only from here on, once the weak pointer has shown that the
                // page still exists.
                if (weak.expired() || !messageText) return;
                messageText->SetText(result == AdResult::NotAvailable ? "Videos are not available right now"
                                     : result == AdResult::ClosedEarly ? "Watch the whole video to count it"
                                                                       : "");
            });
        } else {
            store->BuyProduct(c, true, false);
        }
        // The id names one product, so the search ends at the first match.
        return;
    }
}

void UISkinStore::GetCoinsForAdsButton() {
    AdManager* ads = AdManager::Instance();
    SkinStoreController* store = SkinStoreController::Instance();
    if (!ads || !store) {
        if (messageText) messageText->SetText("Videos are not available right now");
        return;
    }
    // Turned off before the video is requested, so a second tap cannot ask for another. The order
    // matters too: if the callback ran inside ShowRewardedAd, turning the button off afterwards
    // would leave it off.
    if (coinsForAdsButton) coinsForAdsButton->SetInteractable(false);
    std::weak_ptr<int> weak = alive_;
    ads->ShowRewardedAd(AdManager::REWARD_COINS, [weak, this](AdResult result) {
        // The amount the button shows, read when it is paid.
        if (result == AdResult::Completed)
            if (SkinStoreController* s = SkinStoreController::Instance())
                CurrenciesController::Add(s->CoinsForAdsCurrency(), s->CoinsForAdsAmount());
        // The coins are paid above this check, and the button and message, which belong to the
        // page, are touched below it. The button comes back on whatever the result was, so a
        // failed or closed video can be tried again.
        if (weak.expired()) return;
        if (coinsForAdsButton) coinsForAdsButton->SetInteractable(true);
        if (messageText)
            messageText->SetText(result == AdResult::NotAvailable ? "Videos are not available right now"
                                 : result == AdResult::ClosedEarly ? "Watch the whole video for the coins"
                                                                   : "");
    });
}

}  // namespace Tallowick

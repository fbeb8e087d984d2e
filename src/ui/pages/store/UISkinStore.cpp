#include "ui/pages/store/UISkinStore.h"

#include <fmt/format.h>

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
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "skins/BoardSkins.h"
#include "skins/PlanksSkinsDatabase.h"
#include "skins/SkinsController.h"
#include "skins/art/SkinPalette.h"
#include "skins/store/SkinStoreController.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

constexpr int SORTING_ORDER = 40;

const SkinPalette* PaletteOfSkin(const ISkinData* skin) {
    PlanksSkinsDatabase* db = BoardSkins::Database();
    if (!skin || !db || skin->SkinsProvider() != db) return nullptr;
    return SkinPalettes::Find(static_cast<const PlanksSkin*>(skin)->Settings().palette);
}

// A small board of the skin with three planks in its first layer colours, drawn once per palette.
Sprite Preview(const SkinPalette& p) {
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
        const Color c = p.layerColors[static_cast<std::size_t>(i) % p.layerColors.size()];
        svg.BeginRotation(tilt[i], 128, ys[i] + 20);
        svg.RoundedRectShadow(44, ys[i], 168, 40, 20, 2, 5, 6, {0, 0, 0, 0.35f});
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

RectTransform* Centred(GameObject& parent, const char* name, Vector2 pos, Vector2 size) {
    return RectTransform::Create(&parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

Button* Pill(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color face, const std::string& label,
             int fontSize, const std::string& id, Text** labelOut = nullptr) {
    RectTransform* r = Centred(parent, name, pos, size);
    AddShape(*r, face, Image::Shape::Pill, 0, 8)->raycastTarget = true;
    Text* t = Text::AddLabel(*Centred(r->gameObject(), "Label", {0, 3}, {size.x - 30, size.y}), label, fontSize,
                             Color::White());
    t->SetBold(true);
    if (labelOut) *labelOut = t;
    UIId::Add(r->gameObject(), id);
    return r->gameObject().AddComponent<Button>();
}

}  // namespace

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

    RectTransform* panel = RectTransform::Create(pageObject, "Panel", {0, 0}, {1, 1}, {}, {});
    page->panel = panel;
    GameObject& p = panel->gameObject();

    RectTransform* badge = RectTransform::Create(&p, "Title", {0.5f, 1}, {0.5f, 1}, {0, -60}, {360, 120}, {0.5f, 1});
    AddShape(*badge, ORANGE, Image::Shape::Pill, 0, 8);
    Text::AddLabel(*Centred(badge->gameObject(), "Label", {0, 3}, {360, 120}), "SKINS", 64, Color::White());

    RectTransform* coins = RectTransform::Create(&p, "Coins", {0, 1}, {0, 1}, {50, -75}, {260, 90}, {0, 1});
    AddShape(*coins, Color::White(), Image::Shape::Pill, 0, 6);
    page->coinsText = Text::AddLabel(*Centred(coins->gameObject(), "Amount", {0, 2}, {230, 90}), "0", 52, INK);

    RectTransform* close = RectTransform::Create(&p, "Close Button", {1, 1}, {1, 1}, {-50, -50}, {120, 120}, {1, 1});
    AddShape(*close, Color::White(), Image::Shape::Circle, 0, 8)->raycastTarget = true;
    AddShape(*Centred(close->gameObject(), "Face", {}, {100, 100}), Color::FromHex(0xFF6B6B), Image::Shape::Circle, 0, 0);
    Text::AddLabel(*Centred(close->gameObject(), "X", {0, 2}, {100, 100}), "X", 56, Color::White());
    UIId::Add(close->gameObject(), "store/close");
    page->closeButton = close->gameObject().AddComponent<Button>();

    RectTransform* preview = RectTransform::Create(&p, "Preview", {0.5f, 1}, {0.5f, 1}, {0, -200}, {420, 420}, {0.5f, 1});
    page->previewImage = preview->gameObject().AddComponent<Image>();
    page->previewImage->preserveAspect = true;
    page->previewName = Text::AddLabel(*RectTransform::Create(&p, "Preview Name", {0.5f, 1}, {0.5f, 1}, {0, -625},
                                                              {800, 70}, {0.5f, 1}),
                                       "", 60, INK);
    page->previewName->SetBold(true);

    RectTransform* gridPanel = RectTransform::Create(&p, "Products", {0.5f, 0}, {0.5f, 0}, {0, 300}, {1020, 860}, {0.5f, 0});
    page->gridPanel = AddShape(*gridPanel, Color::FromHex(0xF6E3C6), Image::Shape::Rounded, 48, 10);
    page->grid = RectTransform::Create(&gridPanel->gameObject(), "Grid", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {960, 800});

    page->coinsForAdsButton = Pill(p, "Coins For Ads", {0, -800}, {520, 150}, BLUE, "GET\n100", 50, "store/coins-ad",
                                   &page->coinsForAdsText);
    page->messageText = Text::AddLabel(*RectTransform::Create(&p, "Message", {0.5f, 0}, {0.5f, 0}, {0, 250}, {1000, 50},
                                                              {0.5f, 0}),
                                       "", 40, INK);
    return page;
}

UISkinStore::~UISkinStore() {
    CurrenciesController::Changed().Remove(coinsToken_);
}

void UISkinStore::Init() {
    if (built_) return;
    built_ = true;
    if (closeButton) closeButton->onClick.AddListener([this] { CloseButton(); });
    if (coinsForAdsButton) coinsForAdsButton->onClick.AddListener([this] { GetCoinsForAdsButton(); });
    if (SkinStoreController* store = SkinStoreController::Instance())
        if (coinsForAdsText) coinsForAdsText->SetText(fmt::format("GET\n{}", store->CoinsForAdsAmount()));
    coinsToken_ = CurrenciesController::Changed().Add([this](CurrencyType, int) {
        if (gameObject().activeInHierarchy()) InitStoreUI();
    });
}

void UISkinStore::BuildTile(const SkinStoreProductContainer& container, int index, int columns, bool selected) {
    const SkinStoreProductData& data = *container.ProductData;
    // Reading order: along the top row first.
    const int col = index % columns, row = index / columns;
    const float x = (static_cast<float>(col) - static_cast<float>(columns - 1) / 2) * (TILE_WIDTH + TILE_SPACING);
    const float y = (TILE_HEIGHT + TILE_SPACING) / 2 - static_cast<float>(row) * (TILE_HEIGHT + TILE_SPACING);
    RectTransform* r = Centred(grid->gameObject(), data.uniqueId.c_str(), {x, y}, {TILE_WIDTH, TILE_HEIGHT});
    tiles_.push_back(&r->gameObject());
    if (selected) AddShape(*Centred(r->gameObject(), "Selection", {}, {TILE_WIDTH + 24, TILE_HEIGHT + 24}), ORANGE,
                           Image::Shape::Rounded, 44, 0);
    const SkinStoreController& store = *SkinStoreController::Instance();
    const TabData* tab = store.SelectedTabData();
    Image* face = AddShape(*Centred(r->gameObject(), "Face", {}, {TILE_WIDTH, TILE_HEIGHT}),
                           tab ? tab->productBackgroundColor : Color::White(), Image::Shape::Rounded, 36, 8);
    face->raycastTarget = true;
    const bool unlocked = container.IsUnlocked();
    if (const SkinPalette* palette = PaletteOfSkin(container.SkinData)) {
        auto* img = Centred(r->gameObject(), "Picture", {0, 50}, {230, 230})->gameObject().AddComponent<Image>();
        img->SetSprite(Preview(*palette));
        img->raycastTarget = false;
        if (!unlocked) img->SetColor({0.75f, 0.75f, 0.75f, 1});
    }
    Text::AddLabel(*Centred(r->gameObject(), "Name", {0, -95}, {280, 50}), data.isDummy ? "?" : data.name, 42, INK);

    const bool rewarded = data.PurchType() == SkinStoreProductData::PurchaseType::RewardedVideo;
    const bool affordable = CurrenciesController::HasAmount(data.currency, data.cost);
    std::string price;
    Color priceFace = GREEN;
    if (data.isDummy) {
        price = "SOON";
        priceFace = Color::FromHex(0xC9B59A);
    } else if (unlocked) {
        price = selected ? "IN USE" : "USE";
        priceFace = selected ? ORANGE : GREEN;
    } else if (rewarded) {
        price = fmt::format("VIDEO {}/{}", data.RewardedVideoWatchedAmount(), data.cost);
        priceFace = BLUE;
    } else {
        price = fmt::format("{} COINS", data.cost);
        priceFace = affordable ? GREEN : Color::FromHex(0xC9B59A);
    }
    RectTransform* priceRect = Centred(r->gameObject(), "Price", {0, -150}, {260, 64});
    AddShape(*priceRect, priceFace, Image::Shape::Pill, 0, 4);
    Text::AddLabel(*Centred(priceRect->gameObject(), "Label", {0, 2}, {250, 64}), price, 34, Color::White())->SetBold(true);

    UIId::Add(r->gameObject(), "store/product/" + data.uniqueId);
    auto* button = r->gameObject().AddComponent<Button>();
    // Placeholders and the skin in use ignore taps, and so does a price the balance cannot pay.
    button->SetInteractable(!data.isDummy && !selected && (unlocked || rewarded || affordable));
    const std::string id = data.uniqueId;
    button->onClick.AddListener([this, id] { OnTileClicked(id); });
}

void UISkinStore::InitStoreUI() {
    for (GameObject* tile : tiles_)
        GameObject::Destroy(tile);
    tiles_.clear();
    SkinStoreController* store = SkinStoreController::Instance();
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
    const int columns = SkinStoreController::GridColumns(static_cast<int>(products.size()), GRID_ROWS);
    for (std::size_t i = 0; i < products.size(); ++i)
        BuildTile(products[i], static_cast<int>(i), columns, &products[i] == selected);
}

void UISkinStore::PlayShowAnimation() {
    if (messageText) messageText->SetText("");
    if (SkinStoreController* store = SkinStoreController::Instance())
        store->onChanged = [weak = std::weak_ptr<int>(alive_), this] {
            if (!weak.expired() && gameObject().activeInHierarchy()) InitStoreUI();
        };
    InitStoreUI();
    if (coinsForAdsButton) coinsForAdsButton->SetInteractable(true);
    TweenExtensions::KillActive(slide_);
    if (!panel) {
        UIController::OnPageOpened(this);
        return;
    }
    panel->SetAnchoredPosition({0, static_cast<float>(PANEL_BOTTOM_OFFSET_Y)});
    slide_ = RectTransformTweenCases::DOAnchoredPosition(*panel, Vector2{0, 0}, 0.4f)
                 ->SetEasing(Ease::Type::SineInOut)
                 ->OnComplete([this] { UIController::OnPageOpened(this); });
}

void UISkinStore::PlayHideAnimation(TweenCase::Callback onHidden) {
    if (SkinStoreController* store = SkinStoreController::Instance()) store->onChanged = nullptr;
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

void UISkinStore::OnTileClicked(const std::string& uniqueId) {
    SkinStoreController* store = SkinStoreController::Instance();
    if (!store) return;
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    for (const SkinStoreProductContainer& c : store->GetProducts(store->SelectedTabIndex())) {
        if (c.ProductData->uniqueId != uniqueId) continue;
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
                if (result == AdResult::Completed && s)
                    for (const SkinStoreProductContainer& p : s->GetProducts(s->SelectedTabIndex()))
                        if (p.ProductData->uniqueId == uniqueId) s->AddWatchedVideo(p);
                if (weak.expired() || !messageText) return;
                messageText->SetText(result == AdResult::NotAvailable ? "Videos are not available right now"
                                     : result == AdResult::ClosedEarly ? "Watch the whole video to count it"
                                                                       : "");
            });
        } else {
            store->BuyProduct(c, true, false);
        }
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
    if (coinsForAdsButton) coinsForAdsButton->SetInteractable(false);
    std::weak_ptr<int> weak = alive_;
    ads->ShowRewardedAd(AdManager::REWARD_COINS, [weak, this](AdResult result) {
        // The amount the button shows, read when it is paid.
        if (result == AdResult::Completed)
            if (SkinStoreController* s = SkinStoreController::Instance())
                CurrenciesController::Add(s->CoinsForAdsCurrency(), s->CoinsForAdsAmount());
        if (weak.expired()) return;
        if (coinsForAdsButton) coinsForAdsButton->SetInteractable(true);
        if (messageText)
            messageText->SetText(result == AdResult::NotAvailable ? "Videos are not available right now"
                                 : result == AdResult::ClosedEarly ? "Watch the whole video for the coins"
                                                                   : "");
    });
}

}  // namespace Tallowick

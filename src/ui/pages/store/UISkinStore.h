// The skin store page: a preview of the selected board skin, a grid of product tiles to buy or select, the
// coin balance and a button that pays coins for watching a video. Redrawn whole on every change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/tween/TweenCase.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Platform

namespace Tallowick {

struct SkinStoreProductContainer;

class UISkinStore : public UIPage {
public:
    static constexpr int GRID_ROWS = 2;
    static constexpr float TILE_WIDTH = 300, TILE_HEIGHT = 380, TILE_SPACING = 30, GRID_MARGIN = 15;
    static constexpr float GRID_BOTTOM = 350, CARD_BOTTOM = 50, CARD_HEIGHT = 240;
    static constexpr int PANEL_BOTTOM_OFFSET_Y = -2000;
    // Width of the tiles' strip with that many columns.
    static float GridWidth(int columns);

    // Builds the page under the UI root (canvas units of a 1080 x 1920 screen).
    static UISkinStore* Build(Platform::GameObject& uiRoot);

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "store"; }

    // Redraws the page; resetScroll goes back to the start of the list.
    void InitStoreUI(bool resetScroll);
    // 0 at the first column, 1 at the last.
    float ScrollPosition() const;
    void CloseButton();
    void GetCoinsForAdsButton();
    void OnTileClicked(const std::string& uniqueId);

    Platform::Image* backgroundImage = nullptr;
    Platform::RectTransform* panel = nullptr;
    Platform::Image* previewImage = nullptr;
    Platform::Text* previewName = nullptr;
    Platform::RectTransform* grid = nullptr;  // the scrolled strip of tiles
    Platform::ScrollRect* scroll = nullptr;
    Platform::Image* scrollbar = nullptr;
    Platform::RectTransform* scrollThumb = nullptr;
    Platform::Image* gridPanel = nullptr;
    Platform::Text* coinsText = nullptr;
    Platform::Button* coinsForAdsButton = nullptr;
    Platform::Text* coinsForAdsText = nullptr;
    Platform::Button* closeButton = nullptr;
    Platform::Text* messageText = nullptr;

    ~UISkinStore() override;

protected:
    void LateUpdate(float dt) override;

private:
    void UpdateScrollbar();
    void BuildTile(const SkinStoreProductContainer& container, int index, bool selected);

    std::vector<Platform::GameObject*> tiles_;
    // Expires with the page: a video that ends after it closed still pays, but draws nothing here.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    uint64_t coinsToken_ = 0;
    bool built_ = false;
    TweenRef<TweenCase> slide_;
};

}  // namespace Tallowick

// A text label drawn with the game's rounded font: rich text, alignment, wrapping, preferred sizes for
// layout. The text is rendered once into a texture at the screen's pixel size and drawn from there until the
// text, size, colour, wrap width or pixel scale changes; fading only changes the drawn alpha.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace Platform {

class Text : public Graphic {
public:
    using Anchor = TextAnchor;

    // A label on r that lets presses through to what lies under it.
    static Text* AddLabel(RectTransform& r, const std::string& text, int size, Color colour,
                          TextAnchor anchor = TextAnchor::MiddleCenter);

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    bool bold() const { return bold_; }
    void SetBold(bool on);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    // Wrap at the rectangle's width; otherwise lines only break where the text says.
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    Anchor alignment = Anchor::MiddleCenter;

    float preferredWidth();
    // At the current width when wrapping.
    float preferredHeight();

    // Inline icons for <sprite name="...">.
    static void RegisterSprite(const std::string& name, Sprite sprite);
    static void ClearSprites();

    void Draw(UIDrawContext& ctx) override;
    bool HasLayoutSizes() const override { return true; }
    LayoutSizes GetLayoutSizes(RectTransform::Axis axis, float width) override;

    // How often the texture was rendered (tests check the cache).
    int renderCount() const { return renderCount_; }

    struct Piece {
        float x = 0;
        float width = 0;
        std::string text;
        Color color;
        bool bold = false;
        bool sprite = false;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        float width = 0;
        float height = 0;
        float lineHeight = 0;
    };
    // Lines in pixels of the given font size; wrapWidth <= 0 does not wrap.
    Layout LayoutText(int pixelSize, float wrapWidth) const;

protected:
    void OnColorChanged() override;

private:
    void Changed();
    void Render(int pixelSize, float wrapPixels);

    std::string text_;
    int fontSize_ = 40;
    bool bold_ = true;
    bool richText_ = true;
    bool wrap_ = true;
    float lineSpacing_ = 1;
    std::vector<RichRun> runs_;

    // The rendered texture and what it was rendered for.
    std::shared_ptr<Texture> texture_;
    struct InlineSprite {
        Vector2 position;  // pixels from the texture's top-left
        float size;
        std::string name;
    };
    std::vector<InlineSprite> sprites_;
    int renderedPixelSize_ = -1;
    float renderedWrap_ = -2;
    uint64_t renderedVersion_ = 0;
    float texturePixelScale_ = 1;
    uint64_t version_ = 1;
    int renderCount_ = 0;

    // Preferred sizes, kept until the text or the width changes.
    uint64_t prefWidthVersion_ = 0;
    float prefWidth_ = 0;
    uint64_t prefHeightVersion_ = 0;
    float prefHeightWidth_ = -1;
    float prefHeight_ = 0;
};

}  // namespace Platform

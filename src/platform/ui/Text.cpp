/*
 * Lays out label text with inline sprites and draws it from a cached texture. LayoutText breaks
 * the runs into lines of pieces measured in pixels; the preferred sizes turn its result into
 * canvas units, and Render paints the pieces into one texture that Draw places in the rectangle.
 * The setters raise version_, which outdates both the cached sizes and the texture. Sprites stay
 * out of the texture and are drawn as quads from a table shared by all labels.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/render/Font.h"
#include "platform/ui/UIPainter.h"
#include "platform/util/Log.h"

namespace Platform {

Text* Text::AddLabel(RectTransform& r, const std::string& text, int size, Color colour, TextAnchor anchor) {
    auto* t = r.gameObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(colour);
    t->alignment = anchor;
    t->raycastTarget = false;
    return t;
}

namespace {

// Made on first use, so sprites can be registered even while other static objects are being built.
std::map<std::string, Sprite>& Sprites() {
    static std::map<std::string, Sprite> m;
    return m;
}

Font::Weight WeightOf(bool bold) {
    return bold ? Font::Weight::Bold : Font::Weight::Regular;
}

std::string TrimRight(const std::string& s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ')
        --e;
    return s.substr(0, e);
}

// Words with the spaces that follow them.
void SplitWords(const std::string& text, std::vector<std::string>& out) {
    // No character is lost, so the pieces joined together give the text back: " a  b" becomes " a
    // " and "b". Text of spaces alone is one word.
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] == ' ')
            ++j;  // leading spaces stay with the first word
        while (j < text.size() && text[j] != ' ')
            ++j;
        while (j < text.size() && text[j] == ' ')
            ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
}

uint64_t nextTexture = 0;

}  // namespace

// A second sprite under the same name replaces the first. Draw looks names up each time, so this
// takes effect without rendering the label again.
void Text::RegisterSprite(const std::string& name, Sprite sprite) {
    Sprites()[name] = std::move(sprite);
}
void Text::ClearSprites() {
    Sprites().clear();
}

void Text::Changed() {
    ++version_;
    RectTransform::MarkLayoutDirty();
}

void Text::SetText(std::string t) {
    // Setting the same text again costs no layout and no rendering, so callers may do it every
    // frame.
    if (t == text_) return;
    text_ = std::move(t);
    // Empty runs mean "not parsed yet" to LayoutText and Render; leaving the old ones would keep
    // showing the old text.
    runs_.clear();
    Changed();
}
void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size != fontSize_) {
        fontSize_ = size;
        Changed();
    }
}
void Text::SetBold(bool on) {
    if (on != bold_) {
        bold_ = on;
        Changed();
    }
}
void Text::SetRichText(bool on) {
    if (on != richText_) {
        richText_ = on;
        runs_.clear();
        Changed();
    }
}
void Text::SetWrap(bool on) {
    if (on != wrap_) {
        wrap_ = on;
        Changed();
    }
}
void Text::SetLineSpacing(float s) {
    if (s != lineSpacing_) {
        lineSpacing_ = s;
        Changed();
    }
}
void Text::OnColorChanged() {
    // The color is painted into the texture, so that must be redone, but unlike Changed() this
    // asks for no new layout.
    ++version_;
}

// Positions and widths are in pixels, with y left to the caller as line index times line height. A
// wrapWidth of 0 means no wrapping.
Text::Layout Text::LayoutText(int pixelSize, float wrapWidth) const {
    Layout out;
    std::vector<RichRun> parsedHere;
    const std::vector<RichRun>* runs = &runs_;
    // A size may be asked for before the first Render. This method is const and cannot fill runs_,
    // so it parses into a local copy.
    if (runs_.empty() && !text_.empty()) {
        parsedHere = ParseRichText(text_, richText_);
        runs = &parsedHere;
    }
    const float lineHeight =
        std::max(1.0f, static_cast<float>(Font::LineHeight(pixelSize, WeightOf(bold_)))) * lineSpacing_;
    out.lineHeight = lineHeight;
    // The alpha is left at 1 because Draw applies it to the whole quad; here it would count twice.
    const Color base{color().r, color().g, color().b, 1};
    // There is at least one line from the start, so lines.back() is valid and empty text still has
    // the height of one line.
    out.lines.emplace_back();
    float x = 0;
    std::vector<std::string> words;
    auto newLine = [&] {
        out.lines.emplace_back();
        x = 0;
    };
    for (const RichRun& run : *runs) {
        if (run.kind == RichRun::Kind::LineBreak) {
            newLine();
            continue;
        }
        const Color c = run.hasColor ? run.color : base;
        if (run.kind == RichRun::Kind::Sprite) {
            const float size = pixelSize * 1.15f;
            // The test for x > 0 keeps an item wider than the box on the line it starts, instead
            // of leaving an empty line before it.
            if (wrapWidth > 0 && x > 0 && x + size > wrapWidth) newLine();
            out.lines.back().pieces.push_back({x, size, run.text, c, false, true});
            x += size + pixelSize * 0.1f;
            continue;
        }
        const bool b = bold_ || run.bold;
        SplitWords(run.text, words);
        for (const std::string& w : words) {
            const float full = static_cast<float>(Font::MeasureWidth(w, pixelSize, WeightOf(b)));
            // Wrapping ignores the spaces after a word, so a word that just fits is not pushed
            // down by them.
            const float bare = static_cast<float>(Font::MeasureWidth(TrimRight(w), pixelSize, WeightOf(b)));
            if (wrapWidth > 0 && x > 0 && x + bare > wrapWidth) newLine();
            auto& pieces = out.lines.back().pieces;
            // Neighbouring words of one style become a single piece, measured again as a whole
            // because the width of joined text need not be the sum of its parts.
            if (!pieces.empty() && !pieces.back().sprite && pieces.back().bold == b &&
                pieces.back().color == c) {
                Piece& last = pieces.back();
                last.text += w;
                last.width = static_cast<float>(Font::MeasureWidth(last.text, pixelSize, WeightOf(b)));
                x = last.x + last.width;
            } else {
                pieces.push_back({x, full, w, c, b, false});
                x += full;
            }
        }
    }
    for (Line& line : out.lines) {
        line.width = 0;
        for (const Piece& p : line.pieces) {
            // Trailing spaces are left out of the line's width, or centred and right-aligned lines
            // would sit too far left.
            const float w =
                p.sprite
                    ? p.width
                    : static_cast<float>(Font::MeasureWidth(TrimRight(p.text), pixelSize, WeightOf(p.bold)));
            line.width = std::max(line.width, p.x + w);
        }
        out.width = std::max(out.width, line.width);
    }
    out.height = lineHeight * static_cast<float>(out.lines.size());
    return out;
}

float Text::preferredWidth() {
    if (prefWidthVersion_ != version_) {
        const float scale =
            rectTransform() && rectTransform()->canvasScale() > 0 ? rectTransform()->canvasScale() : 1;
        const int px = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
        // Rounded up in pixels before going back to units: 100.2 pixels at a scale of 2 give 101 /
        // 2 = 50.5.
        prefWidth_ = std::ceil(LayoutText(px, 0).width) / scale;
        prefWidthVersion_ = version_;
    }
    return prefWidth_;
}

float Text::preferredHeight() {
    const float width = wrap_ && rectTransform() ? rectTransform()->rect().width : 0;
    // With wrapping the height depends on the width too, so the cache is tied to both.
    if (prefHeightVersion_ != version_ || prefHeightWidth_ != width) {
        const float scale =
            rectTransform() && rectTransform()->canvasScale() > 0 ? rectTransform()->canvasScale() : 1;
        const int px = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
        prefHeight_ = LayoutText(px, wrap_ ? width * scale : 0).height / scale;
        prefHeightVersion_ = version_;
        prefHeightWidth_ = width;
    }
    return prefHeight_;
}

LayoutSizes Text::GetLayoutSizes(RectTransform::Axis axis, float) {
    if (axis == RectTransform::Axis::Horizontal) return {0, preferredWidth(), 0};
    // Wrapped height uses the rectangle's width from the last layout, so it fits a new width only
    // once that has been applied.
    return {0, preferredHeight(), 0};
}

void Text::Render(int pixelSize, float wrapPixels) {
    ++renderCount_;
    // Kept for later calls, so LayoutText does not parse again until the text or the rich-text
    // setting changes.
    if (runs_.empty() && !text_.empty()) runs_ = ParseRichText(text_, richText_);
    const Layout layout = LayoutText(pixelSize, wrapPixels);
    sprites_.clear();
    // Dropped before the early return, so text without width, such as line breaks alone, leaves
    // nothing old for Draw to show.
    texture_.reset();
    const int w = static_cast<int>(std::ceil(layout.width));
    const int h = static_cast<int>(std::ceil(layout.height));
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    // TextAnchor lists left, centre and right in each row, so the remainder is 0, 1 or 2. A line
    // of 60 in a layout of 100 then starts at 0, 20 or 40.
    const int halign = static_cast<int>(alignment) % 3;
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const Line& line = layout.lines[li];
        const float lineX = (layout.width - line.width) * 0.5f * halign;
        const float lineY = layout.lineHeight * li;
        for (const Piece& p : line.pieces) {
            if (p.sprite) {
                // Kept in texture pixels counted from the top, centred in the line's height; Draw
                // converts them.
                sprites_.push_back(
                    {{lineX + p.x, lineY + (layout.lineHeight - p.width) * 0.5f}, p.width, p.text});
                continue;
            }
            if (TrimRight(p.text).empty()) continue;
            auto tex = Font::RenderText(TrimRight(p.text), pixelSize, p.color, WeightOf(p.bold));
            if (!tex) continue;
            const int ox = static_cast<int>(std::lround(lineX + p.x));
            const int oy = static_cast<int>(std::lround(lineY));
            const auto& src = tex->pixels();
            for (int y = 0; y < tex->height(); ++y) {
                const int dy = oy + y;
                // Rendered text can be larger than its measured box, so pixels outside the texture
                // are skipped rather than written past the buffer.
                if (dy < 0 || dy >= h) continue;
                for (int x = 0; x < tex->width(); ++x) {
                    const int dx = ox + x;
                    if (dx < 0 || dx >= w) continue;
                    const uint8_t* s = &src[(static_cast<std::size_t>(y) * tex->width() + x) * 4];
                    uint8_t* d = &pixels[(static_cast<std::size_t>(dy) * w + dx) * 4];
                    const float sa = s[3] / 255.0f;
                    if (sa <= 0) continue;
                    const float da = d[3] / 255.0f;
                    // Blends over what neighbouring pieces already painted. The colors are not
                    // premultiplied, hence the division by oa, which is above 0 because sa is. A
                    // value of 200 at half alpha over an opaque 100 gives 150.
                    const float oa = sa + da * (1 - sa);
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<uint8_t>(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
                    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
                }
            }
        }
    }
    texture_ = Texture::FromPixels("ui/text/" + std::to_string(++nextTexture), std::move(pixels), w, h);
}

void Text::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const float scale = ctx.canvasScale > 0 ? ctx.canvasScale : 1;
    // Text is rendered at its size on screen rather than stretched: 16 units at a scale of 1.5
    // become 24 pixels.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    const Rect r = rt->rect();
    // At least 1, because 0 would tell LayoutText not to wrap, and a box without width would show
    // one long line.
    const float wrapPixels = wrap_ ? std::max(1.0f, r.width * scale) : 0.0f;
    if (px != renderedPixelSize_ || wrapPixels != renderedWrap_ || renderedVersion_ != version_) {
        Render(px, wrapPixels);
        renderedPixelSize_ = px;
        renderedWrap_ = wrapPixels;
        renderedVersion_ = version_;
        // A small change of scale can round to the same pixel size and keep the texture, so its
        // size in units must come from the scale it was made with.
        texturePixelScale_ = scale;
    }
    const Color c = DrawColor(ctx);
    // The text color is already in the texture, so the quad carries only the tint and the alpha;
    // the color here would multiply it twice.
    const Color drawn{tint().r, tint().g, tint().b, c.a};
    const float boxW = texture_ ? texture_->width() / texturePixelScale_ : 0;
    const float boxH = texture_ ? texture_->height() / texturePixelScale_ : 0;
    const int a = static_cast<int>(alignment);
    const float hx = (a % 3) * 0.5f;
    const int row = a / 3;
    const float x0 = r.x + (r.width - boxW) * hx;
    // The y axis points up. For a box of 40 in a rectangle from 0 to 100, the top edge is 100 in
    // the upper row, 70 in the middle and 40 in the lower.
    const float top = row == 0 ? r.y + r.height : (row == 1 ? r.y + (r.height + boxH) * 0.5f : r.y + boxH);
    if (texture_)
        UIPainter::Quad(ctx.renderer, texture_.get(), rt->localToScreen(), {x0, top - boxH, boxW, boxH},
                        {0, 0}, {1, 1}, drawn);
    // Shared by all labels, so a missing name is logged once and not on every frame.
    static std::set<std::string> warned;
    for (const InlineSprite& s : sprites_) {
        auto it = Sprites().find(s.name);
        if (it == Sprites().end()) {
            if (warned.insert(s.name).second) Log::Warning("Text: no inline sprite named '{}'", s.name);
            continue;
        }
        const float size = s.size / texturePixelScale_;
        // Sprite positions count down from the top while the rectangle counts up, so the lower
        // edge is top minus the offset minus the size.
        const Rect q{x0 + s.position.x / texturePixelScale_, top - s.position.y / texturePixelScale_ - size,
                     size, size};
        // Sprites keep their own colors and follow only the label's alpha.
        UIPainter::SpriteQuad(ctx.renderer, it->second, rt->localToScreen(), q, {1, 1, 1, c.a});
    }
}

}  // namespace Platform

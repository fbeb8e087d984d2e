/*
 * Splits label text into runs of one style, with sprites and line breaks as runs of their own.
 * ParseRichText scans for newlines and '<...>' pairs, hands plain stretches to Parser::Text and
 * tag bodies to Parser::Tag, and the parser's color stack and bold count set the style of what
 * follows. Tags need not balance: an unclosed one lasts to the end of the text and a stray closing
 * one is dropped.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <optional>

namespace Platform {

namespace {

// Takes '#' with exactly six or eight hex digits, in either case; anything else gives nullopt,
// which makes Tag refuse the whole tag.
std::optional<Color> ParseHexColor(std::string_view v) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const char c = v[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + d;
    }
    if (v.size() == 7) return Color::FromHex(value);
    // With eight digits the last two are the alpha: "#FF800080" gives the color 0xFF8000 and the
    // alpha 128/255, about 0.5.
    return Color::FromHex(value >> 8, (value & 0xFF) / 255.0f);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Quotes come off only as a matching pair, so a value with a quote on one side keeps it.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

struct Parser {
    std::vector<RichRun> out;
    std::vector<Color> colors;
    int bold = 0;

    void Text(std::string_view t) {
        if (t.empty()) return;
        const bool hasColor = !colors.empty();
        const Color c = hasColor ? colors.back() : Color{};
        if (!out.empty()) {
            RichRun& last = out.back();
            // A sprite or break in between stops the merge, because only the very last run is
            // looked at. The text around a refused tag joins up here: "a <x> b" arrives as "a "
            // and "<x> b" and ends as one run.
            if (last.kind == RichRun::Kind::Text && last.bold == (bold > 0) && last.hasColor == hasColor &&
                (!hasColor || last.color == c)) {
                last.text.append(t);
                return;
            }
        }
        RichRun r;
        r.text = std::string(t);
        r.hasColor = hasColor;
        r.color = c;
        r.bold = bold > 0;
        out.push_back(std::move(r));
    }
    void Break() {
        RichRun r;
        r.kind = RichRun::Kind::LineBreak;
        out.push_back(r);
    }
    // True when the tag was understood.
    bool Tag(std::string_view tag) {
        // A space after '<' means it is not a tag ("a < b > c").
        const std::string_view t = tag;
        if (t.empty() || std::isspace(static_cast<unsigned char>(t.front()))) return false;
        if (t == "b") {
            ++bold;
            return true;
        }
        if (t == "/b") {
            // The count stays at 0 on a stray closing tag, so a later <b> still takes effect.
            if (bold > 0) --bold;
            return true;
        }
        if (t == "br" || t == "br/" || t == "br /") {
            Break();
            return true;
        }
        if (t == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (t.rfind("color=", 0) == 0) {
            auto c = ParseHexColor(Unquote(t.substr(6)));
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (t.rfind("sprite", 0) == 0 && t.size() > 6 && std::isspace(static_cast<unsigned char>(t[6]))) {
            std::string_view rest = Trim(t.substr(6));
            // The closing slash must go before the name is unquoted: 'name="x" /' becomes
            // 'name="x"', and then x.
            if (!rest.empty() && rest.back() == '/') rest = Trim(rest.substr(0, rest.size() - 1));
            if (rest.rfind("name=", 0) != 0) return false;
            const std::string_view name = Unquote(rest.substr(5));
            if (name.empty()) return false;
            RichRun r;
            r.kind = RichRun::Kind::Sprite;
            r.text = std::string(name);
            r.hasColor = !colors.empty();
            if (r.hasColor) r.color = colors.back();
            out.push_back(std::move(r));
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, bool richText) {
    Parser p;
    std::size_t i = 0;
    std::size_t start = 0;
    // Emits the text from start up to upTo. Callers that consume a newline or a tag then move
    // start past it.
    auto flush = [&](std::size_t upTo) {
        p.Text(text.substr(start, upTo - start));
        start = upTo;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            p.Break();
            start = ++i;
            continue;
        }
        if (richText && c == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inner = text.substr(i + 1, close - i - 1);
                // Another '<' inside means that this one is plain text: in "a <x<b>" the scan
                // moves on and finds <b> as a tag.
                if (inner.find('<') == std::string_view::npos) {
                    // The text before the tag must go out first, as Tag changes the style that
                    // Text reads. If the tag is refused, start already rests on its '<', so a
                    // later flush includes it.
                    flush(i);
                    if (p.Tag(inner)) {
                        i = close + 1;
                        start = i;
                        continue;
                    }
                    // Not a tag we know: it stays part of the text.
                }
            }
        }
        ++i;
    }
    flush(text.size());
    return std::move(p.out);
}

std::string StripRichText(std::string_view text) {
    std::string s;
    for (const RichRun& r : ParseRichText(text))
        if (r.kind == RichRun::Kind::Text) s += r.text;
    return s;
}

}  // namespace Platform

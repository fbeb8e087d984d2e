// The settings page's layout in canvas units of a 1080 x 1920 screen: a cream panel with a title badge and a
// close button, three switch rows and a row of three link buttons.
#include "ui/pages/settings/SettingsPageBuilder.h"

#include "framework/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/device/LinkOpener.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "ui/UIPalette.h"
#include "ui/pages/settings/SettingsButtonBase.h"
#include "ui/pages/settings/SettingsToggleButtons.h"
#include "ui/pages/settings/UISettings.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {
constexpr float ROW_HEIGHT = 170;
constexpr float PANEL_WIDTH = 860;
// HEADER and FOOTER are the space kept free above and below the rows. The content is 130 + 60 =
// 190 units shorter than the panel and moved down by (130 - 60) / 2 = 35, so in an 800-unit panel
// it is 610 high and, with a centred pivot, leaves 130 above and 60 below.
constexpr float HEADER = 130;  // under the title badge
constexpr float FOOTER = 60;
constexpr Color OFF_GREY = Color::FromHex(0xC9BBA8);

struct Links {
    std::string privacy, terms, other;
};

// Fills the fields one after another, so those not yet read when a ContentError is thrown stay
// empty, and LinkButton hides a button whose address is empty. The store scheme is read last, so
// an earlier failure leaves it unset here.
Links LoadLinks() {
    Links l;
    try {
        const ContentFile file = ContentFile::Load("links.json");
        const JsonNode root = file.Root();
        l.privacy = root.Get("privacyPolicy", "");
        l.terms = root.Get("termsOfUse", "");
        l.other = root.Get("otherLink", "");
        LinkOpener::SetStoreScheme(root.Get("storeScheme", "market"));
    } catch (const ContentError& e) {
        Log::Error("[Settings]: {}; the link buttons stay without addresses.", e.what());
    }
    return l;
}

// A darker pill drawn 4 units lower shows as a lip under the coloured one, and the knob goes on
// top.
Sprite Switch(bool on) {
    SvgBuilder svg(168, 96);
    svg.RoundedRect(4, 8, 160, 84, 42, SvgStyle::Fill(on ? ORANGE_DARK : Color::FromHex(0xA8998A)));
    svg.RoundedRect(4, 4, 160, 84, 42, SvgStyle::Fill(on ? GREEN : OFF_GREY));
    // The knob sits at the centre of one of the pill's round ends: the pill runs from x 4 to 164
    // with radius 42, giving 4 + 42 = 46 for off and 164 - 42 = 122 for on. A knob radius of 34
    // leaves an even margin of 8 units.
    const float x = on ? 122 : 46;
    svg.CircleShadow(x, 48, 34, 0, 4, 6, {0, 0, 0, 0.25f});
    svg.Circle(x, 46, 34, SvgStyle::Fill(Color::White()));
    return Sprite::Create(svg.BuildTexture(on ? "settings/switch-on" : "settings/switch-off"));
}

enum class Glyph { Sound, Music, Vibration };

Sprite Icon(Glyph g) {
    SvgBuilder svg(112, 112);
    svg.Circle(56, 56, 54, SvgStyle::Fill(g == Glyph::Vibration ? BLUE : ORANGE));
    const SvgStyle white = SvgStyle::Fill(Color::White());
    const SvgStyle line = SvgStyle::Fill(Color::Clear()).Stroke(Color::White(), 7);
    switch (g) {
        case Glyph::Sound: {
            svg.Polygon({{28, 46}, {42, 46}, {60, 30}, {60, 82}, {42, 66}, {28, 66}}, white);
            SvgPath wave;
            wave.MoveTo(70, 42).QuadTo(80, 56, 70, 70);
            svg.Path(wave, line);
            SvgPath wave2;
            wave2.MoveTo(78, 34).QuadTo(94, 56, 78, 78);
            svg.Path(wave2, line);
            break;
        }
        case Glyph::Music:
            svg.Ellipse(42, 76, 12, 9, white);
            svg.Ellipse(74, 68, 12, 9, white);
            svg.Polygon({{50, 76}, {50, 30}, {84, 22}, {84, 68}, {80, 68}, {80, 32}, {54, 38}, {54, 76}}, white);
            break;
        case Glyph::Vibration: {
            svg.RoundedRect(40, 24, 32, 64, 8, white);
            // The inner rectangle takes the disc's blue, so it looks cut out of the white body;
            // the two colours have to change together.
            svg.RoundedRect(45, 32, 22, 44, 3, SvgStyle::Fill(BLUE));
            SvgPath l, r;
            l.MoveTo(30, 40).LineTo(24, 48).LineTo(30, 56).LineTo(24, 64).LineTo(30, 72);
            r.MoveTo(82, 40).LineTo(88, 48).LineTo(82, 56).LineTo(88, 64).LineTo(82, 72);
            svg.Path(l, SvgStyle::Fill(Color::Clear()).Stroke(Color::White(), 5));
            svg.Path(r, SvgStyle::Fill(Color::Clear()).Stroke(Color::White(), 5));
            break;
        }
    }
    // Indexed by the enum's value, so the order must follow Glyph: Vibration is 2 and takes the
    // third name. A new glyph needs an entry here, or the index runs past the end.
    static const char* ids[3] = {"settings/sound", "settings/music", "settings/vibration"};
    return Sprite::Create(svg.BuildTexture(ids[static_cast<int>(g)]));
}

// The anchors stretch the row across the content's width. Its height is given twice, in the
// rectangle and as the preferred height that the vertical layout goes by.
RectTransform* Row(GameObject& content, const char* name) {
    RectTransform* r = RectTransform::Create(&content, name, {0, 1}, {1, 1}, {}, {0, ROW_HEIGHT}, {0.5f, 1});
    auto* e = r->gameObject().AddComponent<LayoutElement>();
    e->SetPreferredHeight(ROW_HEIGHT);
    return r;
}

Image* IconImage(RectTransform* r, Sprite s) {
    auto* img = r->gameObject().AddComponent<Image>();
    img->SetSprite(std::move(s));
    img->preserveAspect = true;
    // Icons take no raycasts, so a press on one goes to the row's own hit image.
    img->raycastTarget = false;
    return img;
}

// A row with an icon, a label and a switch; the whole row is the button.
template <class Toggle>
Toggle* SwitchRow(GameObject& content, const char* name, const char* label, Glyph glyph) {
    RectTransform* row = Row(content, name);
    GameObject& o = row->gameObject();
    // Invisible, but the row needs a graphic that takes raycasts for a press anywhere on it to
    // reach the button.
    Image* hit = AddShape(*row, Color::Clear(), Image::Shape::Rounded, 0, 0);
    hit->raycastTarget = true;
    IconImage(RectTransform::Create(&o, "Icon", {0, 0.5f}, {0, 0.5f}, {40, 0}, {112, 112}, {0, 0.5f}), Icon(glyph));
    // The label starts at 180, 28 units clear of the icon, which ends at 40 + 112 = 152. Its box
    // runs on to the row's right edge, under the switch; in a 780-unit row the switch begins at
    // 780 - 40 - 168 = 572, which leaves 392 units for the text.
    Text::AddLabel(*RectTransform::Create(&o, "Label", {0, 0}, {1, 1}, {180, 0}, {-180, 0}, {0, 0.5f}), label, 60,
                   INK, TextAnchor::MiddleLeft);
    auto* switchImage = IconImage(
        RectTransform::Create(&o, "Switch", {1, 0.5f}, {1, 0.5f}, {-40, 0}, {168, 96}, {1, 0.5f}), Switch(false));
    o.AddComponent<Button>();
    auto* t = o.AddComponent<Toggle>();
    t->imageRef = switchImage;
    t->activeSprite = Switch(true);
    t->disableSprite = Switch(false);
    return t;
}

// x places the button as a fraction of the row's width. In a row of 860 - 80 = 780 units,
// neighbours 0.32 apart are 249.6 units from each other, so buttons 248 wide just clear one
// another and wider ones would overlap.
template <class Link>
Link* LinkButton(GameObject& group, const char* name, const char* label, float x, std::string url) {
    RectTransform* r = RectTransform::Create(&group, name, {x, 0.5f}, {x, 0.5f}, {}, {248, 110});
    Image* face = AddShape(*r, Color::White(), Image::Shape::Pill, 0, 6);
    face->raycastTarget = true;
    Text::AddLabel(*RectTransform::Create(&r->gameObject(), "Label", {0, 0}, {1, 1}, {}, {-20, 0}), label, 40, INK);
    // The Button has to come before the link component: SettingsButtonBase::Awake looks for it on
    // the same object and connects no click if it finds none.
    r->gameObject().AddComponent<Button>();
    auto* b = r->gameObject().AddComponent<Link>();
    b->url = std::move(url);
    // Without an address a row shows no dead button.
    if (b->url.empty()) r->gameObject().SetActive(false);
    return b;
}
}  // namespace

// Makes the background before the panel so that the panel is drawn over it, and hands UISettings
// its parts as they are made. The page hangs under uiRoot, and the returned pointer is the
// component on it.
UISettings* SettingsPageBuilder::Build(GameObject& uiRoot) {
    GameObject* pageObject = GameObject::Create("Settings Page", &uiRoot.transform());
    pageObject->AddComponent<RectTransform>()->Stretch();
    pageObject->AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    pageObject->AddComponent<GraphicRaycaster>();
    auto* page = pageObject->AddComponent<UISettings>();

    RectTransform* bg = RectTransform::Create(pageObject, "Background", {0, 0}, {1, 1}, {}, {});
    page->backgroundImage = bg->gameObject().AddComponent<Image>();
    page->backgroundImage->SetColor({0.18f, 0.1f, 0.05f, UISettings::BACKGROUND_ALPHA});

    RectTransform* panel =
        RectTransform::Create(pageObject, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {PANEL_WIDTH, 800});
    Image* face = AddShape(*panel, CREAM, Image::Shape::Rounded, 56, 14);
    face->raycastTarget = true;  // presses on the panel do not reach the background
    page->panelRectTransform = panel;

    RectTransform* badge = RectTransform::Create(&panel->gameObject(), "Title", {0.5f, 1}, {0.5f, 1}, {0, 40},
                                                 {440, 120});
    AddShape(*badge, ORANGE, Image::Shape::Pill, 0, 8);
    Text::AddLabel(*RectTransform::Create(&badge->gameObject(), "Label", {0, 0}, {1, 1}, {0, 3}, {}), "SETTINGS", 64,
                   Color::White());

    RectTransform* close = RectTransform::Create(&panel->gameObject(), "Close Button", {1, 1}, {1, 1}, {10, 10},
                                                 {110, 110});
    Image* rim = AddShape(*close, Color::White(), Image::Shape::Circle, 0, 8);
    rim->raycastTarget = true;
    AddShape(*RectTransform::Create(&close->gameObject(), "Face", {0, 0}, {1, 1}, {}, {-16, -16}), Color::FromHex(0xFF6B6B),
             Image::Shape::Circle, 0, 0);
    Text::AddLabel(*RectTransform::Create(&close->gameObject(), "X", {0, 0}, {1, 1}, {0, 2}, {}), "X", 56,
                   Color::White());
    page->closeButton = close->gameObject().AddComponent<Button>();

    // The content's own height offset is the panel's padding; the rows add theirs.
    RectTransform* content = RectTransform::Create(&panel->gameObject(), "Content", {0, 0}, {1, 1},
                                                   {0, -(HEADER - FOOTER) / 2}, {-80, -(HEADER + FOOTER)});
    auto* list = content->gameObject().AddComponent<VerticalLayoutGroup>();
    list->SetChildControl(true, true);
    // Rows are widened to fill the list but not stretched in height, so each keeps the ROW_HEIGHT
    // its LayoutElement asks for.
    list->SetChildForceExpand(true, false);
    page->contentRectTransform = content;

    GameObject& c = content->gameObject();
    SwitchRow<SettingsSoundToggleButton>(c, "Sound", "Sound", Glyph::Sound)->type = AudioType::Sound;
    SwitchRow<SettingsSoundToggleButton>(c, "Music", "Music", Glyph::Music)->type = AudioType::Music;
    SwitchRow<SettingsHapticToggleButton>(c, "Vibration", "Vibration", Glyph::Vibration);

    const Links links = LoadLinks();
    RectTransform* linkRow = Row(c, "Links");
    // The three link buttons become this group's children, so IsGroupActive turns false when all
    // three addresses are empty and each button has been switched off.
    linkRow->gameObject().AddComponent<SettingsElementsGroup>();
    LinkButton<SettingsPrivacyButton>(linkRow->gameObject(), "Privacy", "Privacy", 0.18f, links.privacy);
    LinkButton<SettingsTermsButton>(linkRow->gameObject(), "Terms", "Terms", 0.5f, links.terms);
    LinkButton<SettingsLinkButton>(linkRow->gameObject(), "Website", "Website", 0.82f, links.other);
    return page;
}

}  // namespace Tallowick

/*
 * Turns the registered canvases into one flat list of nodes, lays them out, draws them and finds
 * the graphic under a point. Registering a canvas also adds a render pass that calls Draw; Draw
 * and Raycast both go through UpdateLayout first, which rebuilds the list only when a stamp, the
 * screen, the camera or a world canvas has changed. The list and its sorted batches live in one
 * shared State, and drawing walks them forwards while hit testing walks them backwards.
 * Unregistering a canvas empties them, because they hold raw pointers into the object tree.
 */
#include "platform/ui/CanvasSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {

using Axis = RectTransform::Axis;

// Friends of RectTransform: the layout writes the results it keeps.
struct CanvasLayout {
    // One UI rectangle of the flattened tree. Nodes lie in depth-first order, parent before
    // children, so node i's subtree is the range from i up to end. A forward loop therefore sees
    // settled parents and a backward loop settled children, and the passes below rely on both.
    struct Node {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        LayoutGroup* group = nullptr;
        ContentSizeFitter* fitter = nullptr;
        LayoutElement* element = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        bool mask = false;
        int parent = -1;
        int end = 0;  // one past the last node of the subtree
        LayoutSizes sizes[2];
        bool inLayout = true;  // placed by its parent's layout group
        float alpha = 1;
        bool visible = true;
        bool drawAhead = false;    // drawn under a cover though hidden
        // Lets Draw walk down into a hidden subtree under a cover instead of skipping it whole.
        bool aheadInside = false;  // a node of its subtree is drawn ahead
        bool raycastable = false;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        // In screen pixels with y upwards; meaningful only while clipped is set.
        Rect clip{};
        float canvasScale = 1;
    };

    // Where a world-space root canvas stood at the last layout: objects above it are not watched.
    struct WorldPose {
        const Canvas* canvas;
        Vector3 position;
        Vector3 scale;
        Quaternion rotation;
    };

    // A run of nodes drawn in one turn: a root canvas, or a nested one that overrides sorting. Its
    // range excludes nested canvases that have batches of their own.
    struct Batch {
        int root;
        int sortingOrder;
        uint64_t sequence;
    };

    // Everything kept between frames. The stamps and sizes record what the last layout saw, and
    // scratch is reused so that collecting children need not allocate each time.
    struct State {
        std::vector<Canvas*> canvases;
        std::vector<Node> nodes;
        std::vector<Batch> batches;
        std::vector<LayoutChild> scratch;
        std::vector<SDL_Vertex> vertices;
        std::vector<WorldPose> worldPoses;
        uint64_t lastLayoutStamp = 0;
        uint64_t lastTransformStamp = 0;
        int lastWidth = -1, lastHeight = -1;
        Vector3 lastCamera{};
        float lastCameraSize = 0;
        int layouts = 0;
        int passId = 0;
        uint64_t passOwner = 0;  // RenderSystem::id() of the system holding the pass
        int coveredNext = 0;     // under a screen cover: the graphic, in drawing order, the next frame starts at
    };
    static State& S() {
        static State s;
        return s;
    }

    // Appends the object and its subtree in depth-first order. An inactive object, or one without
    // a RectTransform, drops its whole subtree, even if rectangles lie further down.
    static void Flatten(GameObject& o, int parent, std::vector<Node>& out) {
        if (!o.activeInHierarchy()) return;
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect) return;  // only UI rectangles take part
        const int index = static_cast<int>(out.size());
        out.emplace_back();
        {
            Node& n = out.back();
            n.rect = rect;
            n.parent = parent;
            n.graphic = o.GetComponent<Graphic>();
            n.group = o.GetComponent<LayoutGroup>();
            if (n.group && !n.group->enabled()) n.group = nullptr;
            n.fitter = o.GetComponent<ContentSizeFitter>();
            if (n.fitter && !n.fitter->enabled()) n.fitter = nullptr;
            n.element = o.GetComponent<LayoutElement>();
            if (n.element && !n.element->enabled()) n.element = nullptr;
            n.canvas = o.GetComponent<Canvas>();
            n.canvasGroup = o.GetComponent<CanvasGroup>();
            if (n.canvasGroup && !n.canvasGroup->enabled()) n.canvasGroup = nullptr;
            auto* m = o.GetComponent<RectMask2D>();
            n.mask = m && m->enabled();
            n.inLayout = !(n.element && n.element->ignoreLayout());
        }
        for (auto& child : o.children())
            Flatten(*child, index, out);
        // Indexed afresh because the recursion may have reallocated the vector, which would leave
        // a reference dangling. For a root with children A and B, where A has one child, the
        // indices are 0, 1, 3 and 2, and the ends 4, 3, 4 and 3.
        out[index].end = static_cast<int>(out.size());
    }

    static Affine2D Trs(Vector2 t, float degrees, Vector2 s) {
        const float r = degrees * DEG2RAD;
        return Affine2D::Trs(t, std::cos(r), std::sin(r), s);
    }

    // Layout children of node i: its direct child nodes that take part in layout.
    static void CollectLayoutChildren(std::vector<Node>& nodes, int i, std::vector<LayoutChild>& out) {
        out.clear();
        // Jumping to a child's end lands on its next sibling, so grandchildren are never visited.
        for (int c = i + 1; c < nodes[i].end; c = nodes[c].end)
            if (nodes[c].inLayout) out.push_back({nodes[c].rect, {nodes[c].sizes[0], nodes[c].sizes[1]}});
    }

    // Gathers minimum, preferred and flexible sizes for one axis, from the last node to the first,
    // so that a group finds its children's sizes already computed.
    static void Inputs(std::vector<Node>& nodes, Axis axis, std::vector<LayoutChild>& scratch) {
        const int a = static_cast<int>(axis);
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            Node& n = nodes[i];
            LayoutSizes s{};
            if (n.group) {
                CollectLayoutChildren(nodes, i, scratch);
                s = n.group->CalculateInput(axis, scratch);
            } else if (n.graphic && n.graphic->enabled() && n.graphic->HasLayoutSizes()) {
                // The vertical run comes after horizontal placement, so this width is the new one
                // and a height that depends on it comes out right. A group on the same node takes
                // precedence over the graphic.
                s = n.graphic->GetLayoutSizes(axis, n.rect->rect_.width);
            }
            if (n.element) {
                const LayoutElement& e = *n.element;
                const float mn = a == 0 ? e.minWidth() : e.minHeight();
                const float pr = a == 0 ? e.preferredWidth() : e.preferredHeight();
                const float fl = a == 0 ? e.flexibleWidth() : e.flexibleHeight();
                // A negative value means not set, so each of the three overrides the content's own
                // size separately and zero is a real override.
                if (mn >= 0) s.min = mn;
                if (pr >= 0) s.preferred = pr;
                if (fl >= 0) s.flexible = fl;
            }
            // Keeps preferred from falling below the minimum: min 50 with preferred 30 becomes 50.
            s.preferred = std::max(s.min, s.preferred);
            n.sizes[a] = s;
        }
    }

    // Turns anchors, size delta and pivot into rectangles for one axis, parents first. Roots
    // already have theirs from LayoutRoots, so for them only the group step runs.
    static void Place(std::vector<Node>& nodes, Axis axis, std::vector<LayoutChild>& scratch) {
        const int a = static_cast<int>(axis);
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            Node& n = nodes[i];
            RectTransform& r = *n.rect;
            if (n.parent >= 0) {
                const RectTransform& p = *nodes[n.parent].rect;
                const float pMin = a == 0 ? p.rect_.x : p.rect_.y;
                const float pSize = a == 0 ? p.rect_.width : p.rect_.height;
                // Runs after the parent's group has handled this axis, so the fitter's size delta
                // is the one the lines below read.
                if (n.fitter) {
                    const auto mode = a == 0 ? n.fitter->horizontalFit() : n.fitter->verticalFit();
                    if (mode != ContentSizeFitter::FitMode::Unconstrained) {
                        const float want = mode == ContentSizeFitter::FitMode::MinSize ? n.sizes[a].min
                                                                                       : n.sizes[a].preferred;
                        const float span =
                            a == 0 ? r.anchorMax_.x - r.anchorMin_.x : r.anchorMax_.y - r.anchorMin_.y;
                        Vector2 sd = r.sizeDelta_;
                        (a == 0 ? sd.x : sd.y) = want - pSize * span;
                        r.SetSizeDelta(sd);
                    }
                }
                const float amin = a == 0 ? r.anchorMin_.x : r.anchorMin_.y;
                const float amax = a == 0 ? r.anchorMax_.x : r.anchorMax_.y;
                const float piv = a == 0 ? r.pivot_.x : r.pivot_.y;
                const float sd = a == 0 ? r.sizeDelta_.x : r.sizeDelta_.y;
                const float ap = a == 0 ? r.anchoredPosition_.x : r.anchoredPosition_.y;
                const float size = pSize * (amax - amin) + sd;
                // The pivot's place in the parent's space, whose origin is the parent's own pivot.
                // A centred parent 400 wide starts at -200, so anchors at 0.5 with an offset of 30
                // give -200 + 200 + 30 = 30.
                const float pivotPos = pMin + pSize * (amin + (amax - amin) * piv) + ap;
                if (a == 0) {
                    // The rectangle is kept relative to its own pivot: size 100 with pivot 0.5
                    // starts at -50.
                    r.rect_.x = -piv * size;
                    r.rect_.width = size;
                    r.localPivot_.x = pivotPos;
                } else {
                    r.rect_.y = -piv * size;
                    r.rect_.height = size;
                    r.localPivot_.y = pivotPos;
                }
            }
            // The node's own size on this axis is final here, and its children come later in the
            // loop, so what the group sets on them is used in this same pass.
            if (n.group) {
                CollectLayoutChildren(nodes, i, scratch);
                n.group->SetChildren(axis, scratch, a == 0 ? r.rect_.width : r.rect_.height);
            }
        }
    }

    // Gives every root canvas its rectangle, screen transform and scale factor. These must exist
    // before sizes are gathered, since children are placed and measured from them.
    static void LayoutRoots(State& s, float screenW, float screenH) {
        for (Batch& b : s.batches) {
            Node& n = s.nodes[b.root];
            if (n.parent >= 0) continue;  // a nested canvas with its own sorting: laid out with its tree
            RectTransform& r = *n.rect;
            Canvas& c = *n.canvas;
            if (c.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
                auto* scaler = c.gameObject().GetComponent<CanvasScaler>();
                const float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screenW, screenH) : 1.0f;
                c.SetScaleFactor(scale);
                const float w = screenW / scale;
                const float h = screenH / scale;
                // At 1600 pixels and scale 2 the canvas is 800 units wide; with pivot 0.5 it runs
                // from -400, and its pivot lands on pixel 800.
                r.rect_ = {-w * r.pivot_.x, -h * r.pivot_.y, w, h};
                r.localPivot_ = {w * r.pivot_.x, h * r.pivot_.y};
                r.toScreen_ = Trs(r.localPivot_ * scale, 0, {scale, scale});
            } else {
                const Vector2 size = r.sizeDelta_;
                r.rect_ = {-size.x * r.pivot_.x, -size.y * r.pivot_.y, size.x, size.y};
                r.localPivot_ = {};
                Camera* cam = Camera::main();
                const Transform& t = c.transform();
                const Vector3 world = t.position();
                const Vector3 ls = t.lossyScale();
                // Recorded so that WorldCanvasMoved can notice a move of the canvas or of an
                // object above it.
                s.worldPoses.push_back({&c, world, ls, t.rotation()});
                const float ppu = cam ? cam->pixelsPerUnit() : 1.0f;
                Vector2 screen{world.x, world.y};
                if (cam) {
                    const Vector3 eye = cam->transform().position();
                    // The camera's position maps to the middle of its view. With the eye at x 1,
                    // 100 pixels per unit and a view 800 wide, world x 3 lands on 200 + 400 = 600.
                    screen = {(world.x - eye.x) * ppu + cam->pixelWidth() * 0.5f,
                              (world.y - eye.y) * ppu + cam->pixelHeight() * 0.5f};
                }
                r.toScreen_ = Trs(screen, t.eulerAngles().z, {ls.x * ppu, ls.y * ppu});
                // A mirrored canvas has a negative scale, but the factor is a size and has to stay
                // positive.
                c.SetScaleFactor(std::fabs(ls.y * ppu));
            }
            r.canvasScale_ = c.scaleFactor();
        }
    }

    // Passes state down the tree once the rectangles are settled. Each node starts from its
    // parent's values, then applies its own group, canvas and mask, in that order. The later
    // backward loop carries the drawn-ahead flag upwards.
    static void Finish(State& s) {
        for (int i = 0; i < static_cast<int>(s.nodes.size()); ++i) {
            Node& n = s.nodes[i];
            RectTransform& r = *n.rect;
            const bool groupOk = n.canvasGroup != nullptr;
            if (n.parent < 0) {
                n.alpha = 1;
                n.visible = n.canvas && n.canvas->enabled();
                n.drawAhead = n.canvas && n.canvas->drawAheadWhenCovered;
                n.interactable = true;
                n.blocks = true;
                n.raycastable = false;
                n.clipped = false;
                n.canvasScale = r.canvasScale_;
            } else {
                const Node& p = s.nodes[n.parent];
                const Transform& t = r.transform();
                const Vector3 ls = t.localScale();
                const float rot = t.localRotation() == Quaternion{} ? 0.0f : t.localEulerAngles().z;
                // The press scale enters only here and not in Place, so a pressed control shrinks
                // or grows about its pivot, children included, without moving its neighbours.
                r.toScreen_ =
                    p.rect->toScreen_ * Trs(r.localPivot_, rot, {ls.x * r.pressScale_, ls.y * r.pressScale_});
                r.canvasScale_ = p.rect->canvasScale_;
                n.canvasScale = p.canvasScale;
                n.alpha = p.alpha;
                n.visible = p.visible && (!n.canvas || n.canvas->enabled());
                n.drawAhead = p.drawAhead || (n.canvas && n.canvas->drawAheadWhenCovered);
                n.interactable = p.interactable;
                n.blocks = p.blocks;
                n.raycastable = p.raycastable;
                n.clipped = p.clipped;
                n.clip = p.clip;
            }
            if (groupOk) {
                const CanvasGroup& g = *n.canvasGroup;
                // Such a group replaces the inherited values instead of combining with them.
                // Otherwise a group at 0.5 inside another at 0.5 gives 0.25, and either flag
                // turned off above stays off.
                if (g.ignoreParentGroups()) {
                    n.alpha = g.alpha();
                    n.interactable = g.interactable();
                    n.blocks = g.blocksRaycasts();
                } else {
                    n.alpha *= g.alpha();
                    n.interactable = n.interactable && g.interactable();
                    n.blocks = n.blocks && g.blocksRaycasts();
                }
            }
            if (n.canvas) {
                // The nearest canvas with a raycaster decides whether its graphics take presses.
                if (auto* gr = n.canvas->gameObject().GetComponent<GraphicRaycaster>())
                    n.raycastable = gr->enabled();
            }
            r.interactableInTree_ = n.interactable;
            if (n.mask) {
                // Needs the screen transform set above. The clip is stored on the node itself, so
                // the mask cuts its own graphic as well as its children.
                const Rect b = r.ScreenBounds();
                if (!n.clipped) {
                    n.clip = b;
                } else {
                    const float x0 = std::max(n.clip.x, b.x), y0 = std::max(n.clip.y, b.y);
                    const float x1 = std::min(n.clip.x + n.clip.width, b.x + b.width);
                    const float y1 = std::min(n.clip.y + n.clip.height, b.y + b.height);
                    // Nested masks intersect: 0 to 100 with 80 to 150 leaves 80 to 100. Masks that
                    // do not overlap would give a negative size, so it is held at zero, and Draw
                    // then skips the graphics inside.
                    n.clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                }
                n.clipped = true;
            }
        }
        // Runs backwards so that a mark set on a child is there before the child hands it to its
        // own parent. Node 0 has no parent, so the loop stops above it.
        for (int i = static_cast<int>(s.nodes.size()) - 1; i > 0; --i) {
            const Node& n = s.nodes[i];
            if (n.parent >= 0 && (n.drawAhead || n.aheadInside)) s.nodes[n.parent].aheadInside = true;
        }
    }

    // Compares poses exactly, so even the smallest change causes a new layout.
    static bool WorldCanvasMoved(const State& s) {
        for (const WorldPose& p : s.worldPoses) {
            const Transform& t = p.canvas->transform();
            if (!(t.position() == p.position) || !(t.lossyScale() == p.scale) || !(t.rotation() == p.rotation))
                return true;
        }
        return false;
    }

    // Rebuilds the nodes and batches from nothing and runs the passes over them. The order
    // matters: roots first, then all of the horizontal axis, then the vertical, whose sizes may
    // depend on widths, and last the inherited state.
    static void Layout(State& s) {
        s.nodes.clear();
        s.batches.clear();
        s.worldPoses.clear();
        // Roots in a stable order: canvases were registered in enable order.
        for (Canvas* c : s.canvases) {
            // Nested canvases are skipped because flattening their root reaches them; taking them
            // here too would list their nodes twice.
            if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
            Flatten(c->gameObject(), -1, s.nodes);
        }
        for (int i = 0; i < static_cast<int>(s.nodes.size()); ++i) {
            Node& n = s.nodes[i];
            if (n.canvas && (n.parent < 0 || n.canvas->overrideSorting()))
                s.batches.push_back({i, n.canvas->sortingOrder(), n.canvas->enableSequence()});
        }
        // Enable numbers differ between canvases, so ties are settled and the result does not
        // depend on the sort being stable.
        std::sort(s.batches.begin(), s.batches.end(), [](const Batch& a, const Batch& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.sequence < b.sequence;
        });
        LayoutRoots(s, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        // Text measures itself at the pixel size it will be drawn at.
        for (Node& n : s.nodes)
            if (n.parent >= 0) n.rect->canvasScale_ = s.nodes[n.parent].rect->canvasScale_;
        Inputs(s.nodes, Axis::Horizontal, s.scratch);
        Place(s.nodes, Axis::Horizontal, s.scratch);
        Inputs(s.nodes, Axis::Vertical, s.scratch);
        Place(s.nodes, Axis::Vertical, s.scratch);
        Finish(s);
        ++s.layouts;
        // Each rectangle placed by this pass carries its number, so one left out keeps an older
        // number and can be told apart.
        const uint64_t serial = ++Serial();
        for (Node& n : s.nodes)
            n.rect->layoutPass_ = serial;
    }

    // Kept outside State so that Reset, which replaces State, cannot wind it back.
    static uint64_t& Serial() {
        static uint64_t serial = 0;
        return serial;
    }

    // True for a nested canvas that is drawn in its own turn. The batch's own root is left out, or
    // a nested canvas would skip itself in its own batch.
    static bool IsBatchRoot(const Node& n, int i, int batchRoot) {
        return i != batchRoot && n.canvas && n.canvas->overrideSorting();
    }

    // Sets SDL's clip for the node, or lifts the one left by an earlier node. SDL counts y
    // downwards from the top, so with a height of 600 a clip at y 100, 50 high, starts at 600 -
    // 100 - 50 = 450.
    static void SetClip(Renderer& renderer, const Node& n, bool& clipOn) {
        SDL_Renderer* sdl = renderer.sdlRenderer();
        if (n.clipped) {
            const SDL_Rect r{static_cast<int>(std::floor(n.clip.x)),
                             static_cast<int>(std::floor(renderer.height() - n.clip.y - n.clip.height)),
                             static_cast<int>(std::ceil(n.clip.width)),
                             static_cast<int>(std::ceil(n.clip.height))};
            SDL_RenderSetClipRect(sdl, &r);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(sdl, nullptr);
            clipOn = false;
        }
    }
};

using L = CanvasLayout;

// Registering twice keeps one entry. The pass is checked each time, since the current render
// system may have changed or may not have existed before.
void CanvasSystem::Register(Canvas* canvas) {
    auto& v = L::S().canvases;
    if (std::find(v.begin(), v.end(), canvas) == v.end()) v.push_back(canvas);
    EnsurePass();
}

// Harmless when the canvas is already gone, which happens when a disabled canvas is then
// destroyed.
void CanvasSystem::Unregister(Canvas* canvas) {
    auto& s = L::S();
    std::erase(s.canvases, canvas);
    RectTransform::MarkLayoutDirty();
    // Nodes may point into the canvas's tree, which is going away.
    s.nodes.clear();
    s.batches.clear();
    s.worldPoses.clear();
    s.lastLayoutStamp = 0;
}

void CanvasSystem::EnsurePass() {
    auto& s = L::S();
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) return;
    // A pass number only means something to the system that issued it, so the owner's id is
    // compared before the number is trusted.
    if (s.passOwner == rs->id() && s.passId && rs->HasPass(s.passId)) return;
    s.passOwner = rs->id();
    s.passId = rs->AddPass(PASS_ORDER, [](Renderer& r) { CanvasSystem::Draw(r); });
}

// Lays out only if something differs from the last run. Without a main camera, the position and
// size count as zero, so a camera appearing or going away normally shows up as a change too.
void CanvasSystem::UpdateLayout() {
    auto& s = L::S();
    const Camera* cam = Camera::main();
    const Vector3 eye = cam ? cam->transform().position() : Vector3{};
    const float size = cam ? cam->orthographicSize() : 0;
    if (s.lastLayoutStamp == RectTransform::layoutStamp() &&
        s.lastTransformStamp == Transform::watchedChangeStamp() && s.lastWidth == Screen::width() &&
        s.lastHeight == Screen::height() && s.lastCamera == eye && s.lastCameraSize == size &&
        !L::WorldCanvasMoved(s))
        return;
    ForceLayout();
    s.lastCamera = eye;
    s.lastCameraSize = size;
}

void CanvasSystem::ForceLayout() {
    auto& s = L::S();
    L::Layout(s);
    // What the layout itself set does not call for another one.
    s.lastLayoutStamp = RectTransform::layoutStamp();
    s.lastTransformStamp = Transform::watchedChangeStamp();
    s.lastWidth = Screen::width();
    s.lastHeight = Screen::height();
}

// Draws the batches in sorted order and the nodes of each from first to last, so children cover
// their parents and later siblings cover earlier ones.
void CanvasSystem::Draw(Renderer& renderer) {
    // The window layer's size is the screen the UI lays itself out for.
    if (renderer.width() != Screen::width() || renderer.height() != Screen::height())
        Screen::SetSize(renderer.width(), renderer.height());
    UpdateLayout();
    auto& s = L::S();
    // Nothing drawn here shows under a screen cover, but a first draw makes the graphic's forms: they are
    // drawn in turn, a budget a frame, so that none of that lands in one long frame.
    const RenderSystem* rs = RenderSystem::Current();
    const bool covered = rs && rs->screenCovered();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::microseconds(static_cast<int64_t>(RenderSystem::PREPARE_BUDGET_MS * 1000));
    int ordinal = 0;  // of the graphic in drawing order
    int drawn = 0;
    bool stopped = false;
    bool clipOn = false;
    for (const L::Batch& b : s.batches) {
        const int end = s.nodes[b.root].end;
        for (int i = b.root; i < end && !stopped; ++i) {
            const L::Node& n = s.nodes[i];
            const bool shown = n.visible && n.alpha > 0;
            if (L::IsBatchRoot(n, i, b.root)) {
                // The loop's own increment then moves on to the first node after the subtree.
                i = n.end - 1;
                continue;
            }
            // Under a cover, nodes marked to be drawn ahead go through although hidden. Other
            // hidden nodes take their subtree with them, unless a marked part lies inside.
            if (!shown && !(covered && n.drawAhead)) {
                // A part drawn ahead may lie in a hidden page.
                if (!(covered && n.aheadInside)) i = n.end - 1;
                continue;
            }
            if (!n.graphic || !n.graphic->enabled() || n.rect->rect_.width == 0 || n.rect->rect_.height == 0)
                continue;
            if (covered) {
                // Passes over graphics handled in earlier covered frames. The count takes in only
                // graphics that could be drawn, since the tests above come first.
                if (ordinal++ < s.coveredNext) continue;
                // At least one graphic is drawn each frame, however slow it is, so the round
                // always moves forward.
                if (drawn > 0 && Clock::now() >= until) {
                    stopped = true;
                    break;
                }
            }
            ++drawn;
            L::SetClip(renderer, n, clipOn);
            if (!n.clipped || (n.clip.width > 0 && n.clip.height > 0)) {
                UIDrawContext ctx{renderer, n.alpha, n.canvasScale};
                n.graphic->Draw(ctx);
            }
        }
        if (stopped) break;
    }
    // The counter has already stepped past the graphic that was put off, hence the minus one:
    // stopping at graphic 5 leaves it at 6, and the next frame starts at 5. A finished round, like
    // an uncovered frame, starts again or leaves this as it is.
    if (covered) s.coveredNext = stopped ? ordinal - 1 : 0;
    // The clip belongs to the shared SDL renderer and would otherwise cut whatever is drawn next.
    if (clipOn) SDL_RenderSetClipRect(renderer.sdlRenderer(), nullptr);
}

// Walks batches and nodes in the reverse of drawing order and returns the first graphic that
// accepts the point. Alpha is not consulted, so a fully transparent graphic can still take a
// press.
CanvasSystem::Hit CanvasSystem::Raycast(Vector2 screen) {
    UpdateLayout();
    auto& s = L::S();
    for (auto b = s.batches.rbegin(); b != s.batches.rend(); ++b) {
        const int rootIndex = b->root;
        const int end = s.nodes[rootIndex].end;
        // Back to front: the last drawn is on top. Skip subtrees that are hidden or drawn in another batch.
        for (int i = end - 1; i >= rootIndex; --i) {
            const L::Node& n = s.nodes[i];
            bool skip = false;
            // Going backwards, a subtree's nodes come before its root, so it cannot be jumped over
            // as in Draw; each node looks up through its ancestors instead.
            for (int p = i; p > rootIndex; p = s.nodes[p].parent) {
                const L::Node& q = s.nodes[p];
                if (L::IsBatchRoot(q, p, rootIndex)) {
                    skip = true;
                    break;
                }
            }
            if (skip || !n.visible || !n.raycastable || !n.blocks) continue;
            if (!n.graphic || !n.graphic->enabled() || !n.graphic->raycastTarget) continue;
            if (n.clipped && !(screen.x >= n.clip.x && screen.x <= n.clip.x + n.clip.width &&
                               screen.y >= n.clip.y && screen.y <= n.clip.y + n.clip.height))
                continue;
            if (!n.rect->ContainsScreenPoint(screen)) continue;
            // A graphic that is not interactable still ends the search, so the press does not
            // reach what lies beneath.
            return {n.graphic, n.interactable};
        }
    }
    return {};
}

// Counts the nodes of the last layout; it is zero after a canvas is unregistered, until the next
// layout.
int CanvasSystem::nodeCount() {
    return static_cast<int>(L::S().nodes.size());
}
int CanvasSystem::layoutCount() {
    return L::S().layouts;
}
uint64_t CanvasSystem::layoutSerial() {
    return L::Serial();
}

// Removes the pass only from the system that owns it, then forgets the registered canvases too, so
// a canvas has to register again to be drawn.
void CanvasSystem::Reset() {
    auto& s = L::S();
    RenderSystem* rs = RenderSystem::Current();
    if (rs && s.passOwner == rs->id() && s.passId) rs->RemovePass(s.passId);
    s = L::State{};
}

}  // namespace Platform

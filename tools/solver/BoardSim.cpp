// The headless board the solver plays on: the game's loader, pieces, physics and tap routing, nothing else.
#include "tools/solver/BoardSim.h"

#include <algorithm>
#include <cmath>

#include "board/BaseHoleBehavior.h"
#include "board/HoleBehavior.h"
#include "board/MoveRule.h"
#include "board/PlankBehavior.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "boardsim/BoardRules.h"
#include "game/LevelController.h"
#include "leveldata/GameData.h"
#include "leveldata/StageData.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/util/Random.h"
#include "skins/BoardSkinSettings.h"
#include "skins/DefaultSkin.h"
#include "skins/SkinsManager.h"
#include "startup/HeadlessBoard.h"

namespace Tallowick {

using namespace Platform;

namespace {

using namespace BoardRules;

// The pieces are the same for every build; making them once keeps rebuilds cheap. Nothing draws them, so
// they get no pictures.
std::shared_ptr<const PlanksSkinData> Skin() {
    static std::shared_ptr<const PlanksSkinData> skin = [] {
        // The pictures switch belongs to DefaultSkin, not to this build, so its earlier value is
        // put back once the skin is made.
        const bool pictures = DefaultSkin::Pictures();
        DefaultSkin::SetPictures(false);
        auto built = DefaultSkin::Build(BoardSkinSettings::Load("skins/classic.json"));
        DefaultSkin::SetPictures(pictures);
        return built;
    }();
    return skin;
}

// Read on the first call and kept for the whole process, since each board is given its address
// rather than a copy.
const GameData& Settings() {
    static const GameData data = [] {
        GameData d;
        GameData::LoadFile(GameData::FILE_NAME, d);
        return d;
    }();
    return data;
}

// A null plank counts as gone, and so does one already being disabled, even while its object is
// still active.
bool IsOnBoard(const PlankBehavior* p) {
    return p && p->gameObject().activeSelf() && !p->IsBeingDisabled();
}

}  // namespace

uint64_t BoardState::Hash() const {
    return HashKey(key);
}

// What lives exactly as long as one build. `loader` and `camera` are references into `board`, so
// `board` has to stay declared before them.
struct BoardSim::Impl {
    HeadlessBoard board{[] {
        HeadlessBoardOptions o;
        o.skin = Skin();
        o.settings = &Settings();
        o.cameraSize = 8;
        o.catcherY = -o.cameraSize - 3;
        return o;
    }()};
    std::unique_ptr<StageLoader>& loader = board.loader;
    Camera*& camera = board.camera;
    StageData stage;
    std::vector<int> dataIndex;  // the loader sorts the planks by layer: each one's index as given
    // Mutable so that the const CandidateMoves can pass them to MoveRule::AcceptsScrew.
    mutable std::vector<IClickableObject*> pieces;
    mutable std::vector<HoleBehavior*> holes;
};

BoardSim::BoardSim() = default;

BoardSim::~BoardSim() {
    TearDown();
}

// With impl_ gone the counts answer 0 and the lists come back empty; Tap, Frames and HolePosition
// need a new Build first.
void BoardSim::TearDown() {
    impl_.reset();
    frame_ = 0;
    restFrames_ = 0;
}

bool BoardSim::Build(const StageData& stage, uint64_t seed) {
    TearDown();
    // Seeded before the board exists, so that random draws made while it is set up and loaded also
    // follow from `seed`.
    Random::InitState(seed);
    impl_ = std::make_unique<Impl>();
    impl_->stage = stage;
    const bool built = impl_->loader->LoadStage(impl_->stage);
    // Pairs each sorted plank with the first unclaimed equal one in the caller's order. If given
    // planks A, B, B are sorted to B, B, A, dataIndex becomes 1, 2, 0; without `taken` both Bs
    // would get 1.
    std::vector<bool> taken(stage.planksData.size());
    for (const PlankLevelData& sorted : impl_->stage.planksData) {
        int index = -1;
        for (std::size_t j = 0; j < stage.planksData.size() && index < 0; ++j) {
            const PlankLevelData& d = stage.planksData[j];
            if (!taken[j] && d.plankType == sorted.plankType && d.plankLayer == sorted.plankLayer &&
                d.position == sorted.position && d.rotation == sorted.rotation)
                index = static_cast<int>(j);
        }
        if (index >= 0) taken[static_cast<std::size_t>(index)] = true;
        // Pushed even when it is -1, so that dataIndex keeps one entry per sorted plank.
        impl_->dataIndex.push_back(index);
    }
    return built;
}

void BoardSim::Tap(Vector2 world) {
    const Vector3 s = impl_->camera->WorldToScreenPoint({world.x, world.y, 0});
    Input::InjectTap({s.x, s.y});
    Frames(1);
}

void BoardSim::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        impl_->board.app.Step(FRAME);
        ++frame_;
        // Counts rest frames in a row: a single frame with movement starts it again from 0.
        restFrames_ = IsAtRest() ? restFrames_ + 1 : 0;
    }
}

// A missing board or suspended physics is not rest. Planks that are off the board or have no body
// are passed over, so a board with no planks left is at rest once no screw flies.
bool BoardSim::IsAtRest() const {
    if (!impl_ || impl_->loader->IsPhysicsSuspended()) return false;
    for (const ScrewBehavior* s : impl_->loader->Screws())
        if (s->gameObject().activeSelf() && s->IsFlying()) return false;
    for (const PlankBehavior* p : impl_->loader->Planks()) {
        if (!IsOnBoard(p) || !p->Rigidbody()) continue;
        if (p->Rigidbody()->velocity().Magnitude() > REST_SPEED) return false;
        if (std::fabs(p->Rigidbody()->angularVelocity()) > REST_TURN) return false;
    }
    return true;
}

bool BoardSim::Settle(int minFrames, int maxFrames) {
    // Rest counted before this call must not end the wait early.
    restFrames_ = 0;
    return BoardRules::Settle(minFrames, maxFrames, [this](int n) { Frames(n); },
                              [this] { return StageComplete() || restFrames_ >= REST_FRAMES; });
}

// Only dynamic bodies of planks still on the board are looked at, and the test is repeated before
// each frame, so nothing is stepped when all of them already sleep.
void BoardSim::SleepResting() {
    const auto restingAwake = [this] {
        for (const PlankBehavior* p : impl_->loader->Planks()) {
            if (!IsOnBoard(p) || !p->Rigidbody() || p->Rigidbody()->bodyType() != RigidbodyType2D::Dynamic) continue;
            const Rigidbody2D& body = *p->Rigidbody();
            if (body.IsAwake() && RestingAwake(body.velocity().Magnitude(), body.angularVelocity())) return true;
        }
        return false;
    };
    // impl_ is tested first because restingAwake reads through it.
    for (int i = 0; impl_ && i < MAX_SLEEP_FRAMES && restingAwake(); ++i)
        Frames(1);
}

// The destroyed count comes from LevelController, not from this object; the total is this board's
// own.
bool BoardSim::StageComplete() const {
    return impl_ && LevelController::DestroyedPlanksCounter() >= impl_->loader->AmountOfPlanks();
}

int BoardSim::PlanksLeft() const {
    if (!impl_) return 0;
    int n = 0;
    for (const PlankBehavior* p : impl_->loader->Planks())
        n += IsOnBoard(p);
    return n;
}

// Relies on Planks() having the order of the sorted stage data. With dataIndex 1, 2, 0 and the
// first and last loaded planks gone, it collects 1, 0 and returns 0, 1.
std::vector<int> BoardSim::PlanksOffBoard() const {
    std::vector<int> out;
    if (!impl_) return out;
    const auto& planks = impl_->loader->Planks();
    for (std::size_t i = 0; i < planks.size() && i < impl_->dataIndex.size(); ++i)
        if (!IsOnBoard(planks[i])) out.push_back(impl_->dataIndex[i]);
    std::sort(out.begin(), out.end());
    return out;
}

BoardState BoardSim::State() const {
    BoardState st;
    if (!impl_) return st;
    const auto& holes = impl_->loader->BaseHoles();
    for (int i = 0; i < static_cast<int>(holes.size()); ++i)
        if (holes[i]->IsActive()) st.key.push_back(i);
    // Ends the hole list, whose length varies, so that a hole index cannot be taken for a plank's.
    st.key.push_back(-1);
    const auto& planks = impl_->loader->Planks();
    for (int i = 0; i < static_cast<int>(planks.size()); ++i) {
        const PlankBehavior* p = planks[i];
        if (!IsOnBoard(p)) continue;
        ++st.planksLeft;
        AppendPlank(st.key, i, p->Position().XY(), p->transform().eulerAngles().z);
    }
    return st;
}

// Whether a hole is free does not depend on the screw to be moved, so it is tested once per hole
// and then paired with each screw: screws in 0 and 1 with 2 and 3 free give (0,2), (0,3), (1,2),
// (1,3).
std::vector<std::pair<int, int>> BoardSim::CandidateMoves() const {
    std::vector<std::pair<int, int>> out;
    if (!impl_) return out;
    const auto& holes = impl_->loader->BaseHoles();
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(holes.size()); ++i)
        if (MoveRule::AcceptsScrew(*holes[i], impl_->pieces, impl_->holes)) free.push_back(i);
    for (int from = 0; from < static_cast<int>(holes.size()); ++from) {
        if (!holes[from]->IsActive()) continue;
        for (int to : free)
            out.emplace_back(from, to);
    }
    return out;
}

bool BoardSim::HoleHasScrew(int hole) const {
    return impl_ && hole >= 0 && hole < HoleCount() && impl_->loader->BaseHoles()[hole]->IsActive();
}

// Needs a built board and an index from 0 to HoleCount() - 1.
Vector2 BoardSim::HolePosition(int hole) const {
    return impl_->loader->BaseHoles()[hole]->Position().XY();
}

int BoardSim::HoleCount() const {
    return impl_ ? static_cast<int>(impl_->loader->BaseHoles().size()) : 0;
}

// The board keeps ownership: the pointer is good until the next Build or TearDown, and null when
// nothing is built.
const StageLoader* BoardSim::Loader() const {
    return impl_ ? impl_->loader.get() : nullptr;
}

}  // namespace Tallowick

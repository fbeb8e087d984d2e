// The animation state machine: triggers, speed parameters, carrying on from the current pose, events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace Platform;

// Builds the controller shared by the tests: a resting state with no clip, a clip that moves the
// part to x = 2 while fading it out, and one that brings it back.
std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip out{"Out", 1.0f, false, {}, {{1.0f, "done"}}};
    out.tracks.push_back({"Part", AnimProperty::LocalPosition, {{0, {}}, {1, {2, 0, 0}}}, true});
    // Alpha is a single number and sits in the first component of the key.
    out.tracks.push_back({"Part", AnimProperty::SpriteAlpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}, false});
    AnimationClip back{"Back", 1.0f, false, {}, {}};
    // Both keys are zero, yet the tests see this track start from wherever the part is: the pose
    // found on entry replaces the first key.
    back.tracks.push_back({"Part", AnimProperty::LocalPosition, {{0, {}}, {1, {0, 0, 0}}}, true});
    c->clips = {out, back};
    // The number after the name is an index into clips, with -1 for none, so reordering the clips
    // changes what a state plays. The last field names the parameter that scales the speed, empty
    // if there is none.
    c->states = {{"Idle", -1, 1, ""}, {"Out", 0, 1, "Speed"}, {"Back", 1, 1, ""}};
    // A transition pairs a trigger with its target state.
    c->transitions = {{"Go", "Out"}, {"Return", "Back"}};
    using K = AnimatorController::Parameter::Kind;
    c->parameters = {{K::Trigger, "Go", 0}, {K::Trigger, "Return", 0}, {K::Float, "Speed", 1}};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    App app;
    GameObject* root = nullptr;
    Transform* part = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        root = GameObject::Create("Root");
        GameObject* p = GameObject::Create("Part", &root->transform());
        part = &p->transform();
        sprite = p->AddComponent<SpriteRenderer>();
        animator = root->AddComponent<Animator>();
        animator->SetController(Controller());
        animator->AddEventListener([this](const std::string& e) { events.push_back(e); });
    }
};

TEST_F(AnimatorTest, TriggersPlayStatesAtTheirSpeedAndEventsFireOnce) {
    animator->Advance(0.5f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetFloat(Animator::StringToHash("Speed"), 2);
    animator->SetTrigger(Animator::StringToHash("Go"));
    animator->Advance(0.25f);
    EXPECT_TRUE(animator->IsInState("Out"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Go"))) << "consumed";
    // 0.25 s at speed 2 is 0.5 s into the clip: halfway to x = 2 and half faded.
    EXPECT_NEAR(part->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-5f);
    animator->Advance(0.25f);
    animator->Advance(1.0f);
    EXPECT_NEAR(part->localPosition().x, 2.0f, 1e-5f) << "a clip that ends holds its last pose";
    // The event sits at the clip's end, which the second advance reaches; the third goes on past
    // it without firing it again.
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(AnimatorTest, AStateEnteredHalfwayCarriesOnFromThePoseItFinds) {
    animator->SetTrigger(Animator::StringToHash("Go"));
    animator->Advance(0.5f);
    animator->SetTrigger(Animator::StringToHash("Return"));
    // Advancing by zero still takes the transition, so the entry pose can be checked before time
    // moves.
    animator->Advance(0.0f);
    EXPECT_NEAR(part->localPosition().x, 1.0f, 1e-5f) << "no jump";
    animator->Advance(0.5f);
    // Halfway from the found x = 1 to 0.
    EXPECT_NEAR(part->localPosition().x, 0.5f, 1e-5f);
    EXPECT_TRUE(events.empty()) << "the left clip's end never came";
}

TEST_F(AnimatorTest, DeactivationRestoresTheRestPoseAndDefaults) {
    animator->SetFloat(Animator::StringToHash("Speed"), 3);
    animator->SetTrigger(Animator::StringToHash("Go"));
    // Here the app's frame drives the animator instead of a direct Advance call.
    app.Step(0.1f);
    ASSERT_GT(part->localPosition().x, 0.0f);
    root->SetActive(false);
    // Deactivation undoes what the clip wrote, both position and alpha, and resets the state and
    // the parameter to their defaults.
    EXPECT_EQ(part->localPosition(), Vector3());
    EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 1.0f);
}

}  // namespace

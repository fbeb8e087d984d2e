/*
 * Covers unlocking and selecting skins over several providers, what of that survives a restart,
 * and how the plank skin database treats bad entries. The fixture starts only the app and the save
 * system and records events; each test builds its own providers and calls SkinsController::Init
 * itself. Selections are saved as hashes of skin ids, one for each provider.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "framework/utils/NameHash.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"
#include "skins/PlanksSkinsDatabase.h"
#include "skins/SkinSaves.h"
#include "skins/SkinsController.h"

using namespace Tallowick;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Keeps the skins alive behind the raw pointers it returns. The order of the ids matters, since
// the controller takes a provider's first skin as its default.
class Provider final : public AbstractSkinsProvider {
public:
    explicit Provider(std::vector<std::string> ids) {
        for (auto& id : ids)
            skins.push_back(std::make_unique<AbstractSkinData>(id));
    }
    int SkinsCount() const override { return static_cast<int>(skins.size()); }
    ISkinData* GetSkinData(int i) const override { return skins.at(static_cast<std::size_t>(i)).get(); }
    using AbstractSkinsProvider::GetSkinData;
    std::vector<std::unique_ptr<AbstractSkinData>> skins;
};

// Each test runs against its own save folder; Restart keeps the file and starts the save system again.
class SkinsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tw_skins_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::Storage::SetPersistentDataPath(dir_.string());
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(0, false, -1);
        // Both listeners are added before any test calls Init, so events raised during Init would
        // be recorded as well.
        unlockedToken_ = SkinsController::SkinUnlocked().Add([this](ISkinData* s) { events.push_back("unlocked " + s->ID()); });
        selectedToken_ = SkinsController::SkinSelected().Add([this](ISkinData* s) { events.push_back("selected " + s->ID()); });
    }
    void TearDown() override {
        // The listeners capture this fixture and must be gone before it is destroyed.
        SkinsController::SkinUnlocked().Remove(unlockedToken_);
        SkinsController::SkinSelected().Remove(selectedToken_);
        SkinsController::Shutdown();
        SaveController::Shutdown();
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The listeners stay subscribed throughout, so events keep collecting in the same list. The
    // caller has to run SkinsController::Init again afterwards.
    void Restart() {
        SkinsController::Shutdown();
        // Written while the save system is still running, so that the next Init finds the changes
        // in the file.
        SaveController::Save(true, false);
        SaveController::Shutdown();
        // Without this reset the new App would be constructed while the old one still exists.
        app_.reset();
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(0, false, -1);
    }

    std::vector<std::string> events;
    std::filesystem::path dir_;
    std::unique_ptr<Platform::App> app_;
    uint64_t unlockedToken_ = 0, selectedToken_ = 0;
};

}  // namespace

TEST_F(SkinsControllerTest, AFirstRunUnlocksAndSelectsEveryProvidersFirstSkinWithoutEvents) {
    Provider boards({"b0", "b1"}), screws({"s0", "s1"});
    SkinsController::Init({&boards, &screws});
    SkinsController& c = *SkinsController::Instance();
    EXPECT_EQ(c.GetSelectedSkin(&boards)->ID(), "b0");
    EXPECT_EQ(c.GetSelectedSkin(&screws)->ID(), "s0");
    EXPECT_TRUE(c.IsSkinUnlocked("b0"));
    EXPECT_FALSE(c.IsSkinUnlocked("b1"));
    EXPECT_FALSE(c.IsSkinUnlocked("nothing"));
    EXPECT_TRUE(events.empty());
    // The hashes stand in the order in which the providers were passed to Init.
    EXPECT_EQ(SaveController::GetSaveObject<SkinControllerSave>("Skin Controller Save")->selectedSkins,
              (std::vector<int32_t>{NameHash("b0"), NameHash("s0")}));
}

TEST_F(SkinsControllerTest, UnlockAndSelectRaiseTheirEventsInOrderAndSurviveARestart) {
    {
        // These providers end with the block, after Restart has shut the controller down. The
        // second half builds new ones, so only the save file links the two.
        Provider boards({"b0", "b1", "b2"}), screws({"s0", "s1"});
        SkinsController::Init({&boards, &screws});
        SkinsController& c = *SkinsController::Instance();
        // The flag decides whether the unlock also selects. With true, as for b2 below, the unlock
        // event comes before the selection event.
        c.UnlockSkin("b1", false);
        EXPECT_EQ(events, (std::vector<std::string>{"unlocked b1"}));
        c.UnlockSkin("b2", true);
        c.SelectSkin("s1");
        c.SelectSkin("s1");  // again: the board rebuilds on every selection
        EXPECT_EQ(events, (std::vector<std::string>{"unlocked b1", "unlocked b2", "selected b2", "selected s1",
                                                    "selected s1"}));
        // Selecting s1 left this in place, because each provider has a selection of its own; b1
        // was unlocked but never selected.
        EXPECT_TRUE(c.IsSkinSelected("b2"));
        EXPECT_FALSE(c.IsSkinSelected("b1"));
        Restart();
    }
    Provider boards({"b0", "b1", "b2"}), screws({"s0", "s1"});
    SkinsController::Init({&boards, &screws});
    SkinsController& c = *SkinsController::Instance();
    EXPECT_EQ(c.GetSelectedSkin(&boards)->ID(), "b2");
    EXPECT_EQ(c.GetSelectedSkin(&screws)->ID(), "s1");
    EXPECT_TRUE(c.IsSkinUnlocked("b1"));
    EXPECT_FALSE(c.IsSkinUnlocked("s1"));  // selected without an unlock stays locked
}

TEST_F(SkinsControllerTest, UnknownIdsAndVanishedSkinsChangeNothingButTheLog) {
    LogCapture log;
    // Plants a saved selection that no provider knows, before Init reads it. The controller then
    // falls back to b0, unlocks it and logs one warning.
    SaveController::GetSaveObject<SkinControllerSave>("Skin Controller Save")->Replace({NameHash("gone")});
    Provider boards({"b0", "b1"});
    SkinsController::Init({&boards});
    SkinsController& c = *SkinsController::Instance();
    EXPECT_EQ(c.GetSelectedSkin(&boards)->ID(), "b0");
    EXPECT_TRUE(c.IsSkinUnlocked("b0"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    EXPECT_FALSE(c.IsSkinSelected("nope"));
    c.SelectSkin("nope");
    c.UnlockSkin("nope", true);
    EXPECT_TRUE(log.Contains("[Skin Controller] There are no skin with id:'nope' in any connected skin databases",
                             LogLevel::Error));
    // One error from each of the three calls with the unknown id; asking UnlockSkin to select as
    // well adds no second one.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(c.GetSelectedSkin(&boards)->ID(), "b0");
    EXPECT_EQ(c.GetSelectedSkin(nullptr), nullptr);
}

TEST(PlanksSkinsDatabaseTest, SkinsWhoseIdOrPaletteCannotServeAreSkipped) {
    // One of these, Skin Controller Save, is the name under which the controller's own save object
    // is fetched in the tests above.
    for (const char* id : {"level", "Lives", "Skin Controller Save", "powerUp_Timer", "Skin Store Product :x"})
        EXPECT_TRUE(PlanksSkinsDatabase::IsReservedId(id)) << id;
    EXPECT_FALSE(PlanksSkinsDatabase::IsReservedId("Skin Wood"));

    const auto shipped = PlanksSkinsDatabase::Load();
    ASSERT_EQ(shipped->SkinsCount(), 6);
    EXPECT_EQ(shipped->Skin(0)->ID(), "Skin Wood");

    // Remembered because the root is shared by the process and is pointed at a temporary folder
    // below.
    const std::string oldRoot = ContentPaths::Root();
    const auto dir = std::filesystem::temp_directory_path() / ("tw_skindb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "skins");
    std::filesystem::copy_file(std::filesystem::path(oldRoot) / "skins/classic.json", dir / "skins/classic.json",
                               std::filesystem::copy_options::overwrite_existing);
    ContentPaths::SetRoot(dir.string());
    const auto file = dir / "skins.json";
    {
        // Of the four entries only the first B survives: level is reserved, A names an unknown
        // palette and the second B repeats an id. That makes one skin, with the Steel palette, and
        // three errors.
        std::ofstream(file) << R"({"skins": [{"id": "level", "palette": "Candy"}, {"id": "A", "palette": "Nope"},
                                  {"id": "B", "palette": "Steel"}, {"id": "B", "palette": "Candy"}]})";
    }
    LogCapture log;
    auto db = PlanksSkinsDatabase::Load("skins.json");
    ASSERT_EQ(db->SkinsCount(), 1);
    EXPECT_EQ(db->Skin(0)->Settings().palette, "Steel");
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    // Opening the stream again truncates the file, so nothing of the earlier list remains.
    std::ofstream(file) << "{ broken";
    db = PlanksSkinsDatabase::Load("skins.json");
    ASSERT_EQ(db->SkinsCount(), 1);  // the wood skin stands in
    EXPECT_EQ(db->Skin(0)->ID(), "Skin Wood");
    // The root goes back before the folder it pointed to is deleted.
    ContentPaths::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

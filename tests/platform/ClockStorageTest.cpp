/*
 * Pins down Clock's calendar arithmetic, the swapping of the current clock, and Storage's file and
 * path handling. Calendar dates go to ticks and back, while a fake clock stands in for the system
 * one. The storage test works through one scratch directory in sequence, so later checks depend on
 * the files earlier ones left. The current clock and the data path are shared static state, so the
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/Clock.h"
#include "platform/storage/Storage.h"

using Platform::CivilTime;
using Platform::Clock;
using Platform::Storage;

TEST(Clock, CalendarTicksRoundTrip) {
    struct Case {
        CivilTime t;
        int64_t ticks;
    };
    // A tick is 100 ns, so a millisecond is 10000 ticks. The last case is therefore 9999 below
    // MAX_TICKS, the final tick of year 9999.
    for (auto c : {Case{{1, 1, 1, 0, 0, 0, 0}, 0}, Case{{2024, 5, 17, 21, 4, 33, 250}, 638515766732500000},
                   Case{{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
                   Case{{9999, 12, 31, 23, 59, 59, 999}, Clock::MAX_TICKS - 9999}}) {
        EXPECT_EQ(Clock::ToTicks(c.t), c.ticks) << c.t.year;
        const CivilTime back = Clock::FromTicks(c.ticks);
        EXPECT_EQ(back.year, c.t.year);
        EXPECT_EQ(back.month, c.t.month);
        EXPECT_EQ(back.day, c.t.day);
        EXPECT_EQ(back.hour, c.t.hour);
        EXPECT_EQ(back.second, c.t.second);
        EXPECT_EQ(back.millisecond, c.t.millisecond);
    }
    // Leap days, century rules.
    for (auto t :
         {CivilTime{2000, 2, 29}, CivilTime{2024, 2, 29}, CivilTime{1900, 3, 1}, CivilTime{2100, 2, 28}}) {
        const CivilTime back = Clock::FromTicks(Clock::ToTicks(t));
        // Packs the date into one decimal number, so 2000-02-29 compares as 20000229.
        EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day, t.year * 10000 + t.month * 100 + t.day);
    }
    // 2000 divides by 400 and has a 29 February, making two days; 1900 does not, making one.
    EXPECT_EQ(Clock::ToTicks({2000, 3, 1}) - Clock::ToTicks({2000, 2, 28}),
              2 * 86400 * Clock::TICKS_PER_SECOND);
    EXPECT_EQ(Clock::ToTicks({1900, 3, 1}) - Clock::ToTicks({1900, 2, 28}), 86400 * Clock::TICKS_PER_SECOND);
}

TEST(Clock, FakeClockReplacesTheSystemClockUntilRemoved) {
    Platform::FakeClock fake(CivilTime{2024, 5, 17, 21, 4, 33, 250});
    // Clock is handed a pointer to a local, so it must be removed before the test returns.
    Clock::SetCurrent(&fake);
    EXPECT_EQ(Clock::Current().LocalTicks(), 638515766732500000);
    fake.AdvanceSeconds(1.5);
    EXPECT_EQ(Clock::Current().LocalTicks(), 638515766747500000);
    Clock::SetCurrent(nullptr);
    EXPECT_GT(Clock::Current().LocalTicks(), Clock::ToTicks({2020, 1, 1}));
}

TEST(Storage, AtomicWriteReplacesAndLeavesNoTemporary) {
    // The process id keeps concurrent test processes out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tw_storage_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "file").string();

    std::vector<uint8_t> out;
    EXPECT_EQ(Storage::ReadFile(path, out), Storage::ReadStatus::Missing);
    // The second content is shorter, so bytes left over from the first would show up in the
    // comparison.
    const std::vector<uint8_t> a{1, 2, 3}, b{9};
    ASSERT_TRUE(Storage::WriteFileAtomic(path, a));
    ASSERT_TRUE(Storage::WriteFileAtomic(path, b));
    ASSERT_EQ(Storage::ReadFile(path, out), Storage::ReadStatus::Ok);
    EXPECT_EQ(out, b);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(Storage::IsRegularFile(path));
    EXPECT_FALSE(Storage::IsRegularFile(dir.string()));
    EXPECT_FALSE(Storage::IsRegularFile(path + "/"));
    EXPECT_FALSE(Storage::IsRegularFile(""));

    std::string error;
    // A directory exists but cannot be read as a file, so the status is Failed rather than
    // Missing.
    EXPECT_EQ(Storage::ReadFile(dir.string(), out, &error), Storage::ReadStatus::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
    // A missing data folder is made; a folder that cannot exist (under a file) is an error.
    EXPECT_TRUE(Storage::WriteFileAtomic((dir / "new" / "save").string(), a, &error)) << error;
    EXPECT_TRUE(Storage::IsRegularFile((dir / "new" / "save").string()));
    EXPECT_FALSE(Storage::WriteFileAtomic(path + "/under/save", a, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);

    EXPECT_TRUE(Storage::RemoveFile(path));
    EXPECT_TRUE(Storage::RemoveFile(path));  // already gone: fine
    std::filesystem::remove_all(dir);
}

TEST(Storage, PersistentDataPathDropsTrailingSlashes) {
    const std::string before = Storage::PersistentDataPath();
    Storage::SetPersistentDataPath("/tmp/some/dir//");
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/some/dir");
    Storage::SetPersistentDataPath(before);
}

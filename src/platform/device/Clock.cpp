/*
 * Converts between calendar readings and 100 ns ticks, and hands out the clock in use. Both
 * conversions count years from 1 March, which puts the leap day at the end of a year; 306 days
 * separate that origin, 0000-03-01, from tick zero. SystemClock turns the system time into ticks
 * and clamps them to 0..MAX_TICKS. An installed clock is held as a plain pointer and not owned, so
 * it must outlive its use.
 */
#include "platform/device/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Platform {

namespace {
std::atomic<Clock*> g_override{nullptr};

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February belong to the previous March-based year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years too.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year from 1 March = 0; 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01, shifted to 0001-01-01
}
}  // namespace

Clock& Clock::Current() {
    static SystemClock system;
    // Pairs with the release in SetCurrent, so a thread that sees the pointer also sees the clock
    // set up before it.
    Clock* c = g_override.load(std::memory_order_acquire);
    return c ? *c : system;
}

void Clock::SetCurrent(Clock* clock) {
    g_override.store(clock, std::memory_order_release);
}

int64_t Clock::ToTicks(const CivilTime& t) {
    const int64_t days = DaysFromCivil(t.year, t.month, t.day);
    const int64_t seconds = ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
    return seconds * TICKS_PER_SECOND + int64_t{t.millisecond} * 10'000;
}

CivilTime Clock::FromTicks(int64_t ticks) {
    if (ticks < 0) ticks = 0;
    CivilTime t;
    int64_t seconds = ticks / TICKS_PER_SECOND;
    t.millisecond = static_cast<int>(ticks % TICKS_PER_SECOND / 10'000);
    int64_t z = seconds / 86400 + 306;  // days since 0000-03-01
    const int64_t sod = seconds % 86400;
    t.hour = static_cast<int>(sod / 3600);
    t.minute = static_cast<int>(sod / 60 % 60);
    t.second = static_cast<int>(sod % 60);
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing. Day 1460, the first leap day, gives 1459 / 365 = 3
    // and so stays in year 3.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    return t;
}

int64_t SystemClock::LocalTicks() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const auto sub = duration_cast<nanoseconds>(now - system_clock::from_time_t(secs)).count();
    // tm counts years from 1900 and months from 0. A leap second is read as 59.
    CivilTime t{local.tm_year + 1900,
                local.tm_mon + 1,
                local.tm_mday,
                local.tm_hour,
                local.tm_min,
                local.tm_sec < 60 ? local.tm_sec : 59,
                0};
    // The nanoseconds left over become ticks; a negative rest, from a time_t rounded up, counts as
    // 0.
    int64_t ticks = ToTicks(t) + (sub > 0 ? sub / 100 : 0);
    return ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks);
}

int64_t SystemClock::UtcTicks() const {
    using namespace std::chrono;
    static const int64_t EPOCH = ToTicks(CivilTime{1970, 1, 1, 0, 0, 0, 0});
    const int64_t ticks = EPOCH + duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks);
}

}  // namespace Platform

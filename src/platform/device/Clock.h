// The device's local wall clock, injectable so that saves, lives and cool-downs can be tested.
#pragma once

#include <cstdint>

namespace Platform {

// A calendar reading with milliseconds; months and days count from 1.
struct CivilTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // last tick of 9999-12-31

    virtual ~Clock() = default;
    // Local wall-clock time as 100 ns ticks since 0001-01-01 00:00:00 (no time zone attached).
    virtual int64_t LocalTicks() const = 0;
    // The same instant in UTC: differences between two readings stay true across time-zone and
    // daylight-saving changes.
    virtual int64_t UtcTicks() const = 0;

    // The clock in use; the system clock unless a test installed another. nullptr restores the system clock.
    static Clock& Current();
    static void SetCurrent(Clock* clock);

    static int64_t ToTicks(const CivilTime& t);
    static CivilTime FromTicks(int64_t ticks);
};

class SystemClock final : public Clock {
public:
    int64_t LocalTicks() const override;
    int64_t UtcTicks() const override;
};

class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t ticks = 0) : ticks_(ticks) {}
    explicit FakeClock(const CivilTime& t) : ticks_(ToTicks(t)) {}
    // Ticks are local time; UTC lies utcOffset seconds behind it (0: the clock runs in UTC).
    int64_t LocalTicks() const override { return ticks_; }
    int64_t UtcTicks() const override { return ticks_ - utcOffset_ * TICKS_PER_SECOND; }
    void Set(int64_t ticks) { ticks_ = ticks; }
    void AdvanceSeconds(double seconds) { ticks_ += static_cast<int64_t>(seconds * TICKS_PER_SECOND); }
    // A time-zone change: local time moves, the instant does not.
    void SetUtcOffsetSeconds(int64_t seconds) {
        ticks_ += (seconds - utcOffset_) * TICKS_PER_SECOND;
        utcOffset_ = seconds;
    }

private:
    int64_t ticks_;
    int64_t utcOffset_ = 0;
};

}  // namespace Platform

/*
 * Keeps one process-wide clock and the calendar arithmetic under it. Dates are turned into a count
 * of seconds on a zoneless time line, moved there, and split back into fields. The clock passes
 * the system time through until a start is set; from then on it shows that start plus elapsed
 * time, measured by the steady clock or summed from frames. The shared state sits behind one
 * mutex, and readings are clamped to the allowed span on the way out.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Engine {

namespace {

using std::chrono::days;
using std::chrono::local_days;
using std::chrono::local_seconds;
using std::chrono::seconds;

// The month must be 1-12 for the conversion to be defined. With no time zone there are no
// daylight-saving gaps, so a day is always 86400 seconds.
local_seconds ToLocalSeconds(const LocalDateTime& t) {
    const local_days date{std::chrono::year(t.year) / t.month / t.day};
    return date + std::chrono::hours(t.hour) + std::chrono::minutes(t.minute) + seconds(t.second);
}

LocalDateTime FromLocalSeconds(local_seconds point) {
    // Floor, not truncation: one second before 1970 must land on 1969-12-31 at 23:59:59, not on
    // 1970-01-01 with a negative time.
    const local_days date = std::chrono::floor<days>(point);
    const std::chrono::year_month_day ymd{date};
    const std::chrono::hh_mm_ss time{point - date};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

// Reads exactly `width` decimal digits at `offset`.
std::optional<int> ReadDigits(std::string_view text, std::size_t offset, std::size_t width) {
    int value = 0;
    const char* first = text.data() + offset;
    // Checked by hand because from_chars accepts a minus sign and stops quietly at the first
    // non-digit, so "-1" or "1x" would pass. The caller guarantees that the text reaches offset +
    // width.
    for (std::size_t i = 0; i < width; ++i) {
        if (first[i] < '0' || first[i] > '9') return std::nullopt;
    }
    std::from_chars(first, first + width, value);
    return value;
}

LocalDateTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// start and setAt mean something only while isFixed is true. Hold the mutex for any access.
struct ClockState {
    std::mutex mutex;
    bool isFixed = false;
    local_seconds start{};
    std::chrono::steady_clock::time_point setAt{};
    bool followsFrames = false;
    // Keeps fractions, which are floored only on reading: four frames of 0.25 s move the clock by
    // one second.
    double frameSecondsSinceSet = 0.0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

} // namespace

const LocalDateTime LocalDateTime::kEarliest{1970, 1, 1, 0, 0, 0};
const LocalDateTime LocalDateTime::kLatest{9999, 12, 31, 23, 59, 59};

namespace {

// Clamps the whole moment, not field by field: 10000-01-01 becomes 9999-12-31 23:59:59.
LocalDateTime WithinClockSpan(const LocalDateTime& time) {
    return std::clamp(time, LocalDateTime::kEarliest, LocalDateTime::kLatest);
}

} // namespace

std::string LocalDateTime::ToString() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

std::string LocalDateTime::ToDateString() const {
    // The cut at 10 characters relies on a four-digit year.
    return ToString().substr(0, 10);
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // Must come first: the fixed offsets below are in range only for these two lengths.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = ReadDigits(text, 0, 4);
    const auto month = ReadDigits(text, 5, 2);
    const auto day = ReadDigits(text, 8, 2);
    if (!year || !month || !day || *year < kEarliest.year || *year > kLatest.year) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year) / *month / *day};
    if (!date.ok()) return std::nullopt;

    LocalDateTime result{*year, *month, *day};
    if (text.size() == 10) return result;
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    const auto hour = ReadDigits(text, 11, 2);
    const auto minute = ReadDigits(text, 14, 2);
    const auto second = ReadDigits(text, 17, 2);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    result.hour = *hour;
    result.minute = *minute;
    result.second = *second;
    return result;
}

// Keeps the time of day and carries over month ends: 2024-02-28 23:30 plus 2 days is 2024-03-01
// 23:30. The result is not clamped to the clock's span.
LocalDateTime LocalDateTime::AddDays(int count) const {
    return FromLocalSeconds(ToLocalSeconds(*this) + days(count));
}

LocalDateTime LocalDateTime::AddSeconds(int64_t count) const {
    return FromLocalSeconds(ToLocalSeconds(*this) + seconds(count));
}

// Negative when `to` falls on an earlier date.
int LocalDateTime::DaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    const auto fromDate = std::chrono::floor<days>(ToLocalSeconds(from));
    const auto toDate = std::chrono::floor<days>(ToLocalSeconds(to));
    return static_cast<int>((toDate - fromDate).count());
}

LocalDateTime Clock::Now() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.isFixed) {
        return WithinClockSpan(SystemNow());
    }
    if (state.followsFrames)
        return WithinClockSpan(FromLocalSeconds(state.start + seconds(static_cast<int64_t>(std::floor(state.frameSecondsSinceSet)))));
    // The steady clock ignores adjustments of the system time, so a set clock cannot jump with
    // them. From 23:59:58, 2.7 s elapsed reads 00:00:00 of the next day.
    const auto elapsed = std::chrono::steady_clock::now() - state.setAt;
    return WithinClockSpan(FromLocalSeconds(state.start + std::chrono::floor<seconds>(elapsed)));
}

// Restarts both time sources but leaves followsFrames alone, so FollowFrames may be called before
// or after.
void Clock::SetNow(const LocalDateTime& start) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.isFixed = true;
    state.start = ToLocalSeconds(WithinClockSpan(start));
    state.setAt = std::chrono::steady_clock::now();
    state.frameSecondsSinceSet = 0.0;
}

void Clock::FollowFrames(bool follow) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Without this, a repeated call would rebase the clock and lose the fraction of a second
    // gathered so far.
    if (state.followsFrames == follow) return;
    // Carry on from the time it shows now, so switching does not jump.
    if (state.isFixed) {
        const auto shown = state.followsFrames
                               ? state.start + seconds(static_cast<int64_t>(std::floor(state.frameSecondsSinceSet)))
                               : state.start + std::chrono::floor<seconds>(std::chrono::steady_clock::now() - state.setAt);
        state.start = shown;
        state.setAt = std::chrono::steady_clock::now();
    }
    state.frameSecondsSinceSet = 0.0;
    state.followsFrames = follow;
}

void Clock::AdvanceFrameSeconds(double frameSeconds) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Zero, negative and NaN frame times fail the comparison, so the sum never runs backwards.
    if (state.followsFrames && frameSeconds > 0.0) state.frameSecondsSinceSet += frameSeconds;
}

// Also drops frame following, so a later SetNow runs on real time until FollowFrames(true) is
// called again. The old start and setAt stay behind unread.
void Clock::ResetToSystem() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.isFixed = false;
    state.followsFrames = false;
    state.frameSecondsSinceSet = 0.0;
}

} // namespace Engine

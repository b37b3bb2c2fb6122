#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A wall-clock date and time with no time zone attached, to the second.
struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd".
    std::string ToString() const;
    std::string ToDateString() const;

    // The span the game's clock keeps to: every date in it has a four-digit year.
    static const LocalDateTime kEarliest;
    static const LocalDateTime kLatest;

    // "yyyy-MM-dd" (midnight) or "yyyy-MM-dd HH:mm:ss"; nullopt for anything else, including
    // dates that do not exist (2026-02-30), times past 23:59:59 and years outside 1970-9999.
    static std::optional<LocalDateTime> Parse(std::string_view text);

    LocalDateTime AddDays(int days) const;
    LocalDateTime AddSeconds(int64_t seconds) const;
    // Calendar days from the date of `from` to the date of `to`, ignoring the time of day:
    // 23:59 on the 1st to 00:01 on the 2nd is one day.
    static int DaysBetween(const LocalDateTime& from, const LocalDateTime& to);

    // Field order is chronological, so comparing field by field compares times.
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// The game's local date and time. It follows the system clock, or, once SetNow was called
// (the --date option), runs on from the moment it was given: with real time, or, when it
// follows the frames (headless runs, whose frames do not keep to the wall clock), with the
// frame time Time::BeginFrame hands it, so a long wait crosses midnight. It never leaves
// LocalDateTime::kEarliest..kLatest: a clock past the year 9999 (or before 1970) reads as the
// bound, so dates keep their "yyyy-MM-dd" form. Safe from any thread.
class Clock {
public:
    static LocalDateTime Now();
    static void SetNow(const LocalDateTime& start);
    // A set clock advances by AdvanceFrameSeconds instead of real time.
    static void FollowFrames(bool follow);
    // The seconds of one frame; moves the clock only while it follows the frames.
    static void AdvanceFrameSeconds(double seconds);
    // The system clock again, on real time.
    static void ResetToSystem();
};

} // namespace Engine

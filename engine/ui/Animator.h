#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <functional>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a track moves. Values are vec4s: xy for positions, xyz for scale, x for alpha and
// active (above 0.5 is active), rgba for colour.
enum class AnimatedProperty { AnchoredPosition, Scale, Alpha, Color, Active };

struct AnimationKey {
    static constexpr std::string_view kTypeName = "AnimationKey";
    float timeSeconds = 0.0f;
    glm::vec4 value{0.0f};
    static void Reflect(TypeBuilder<AnimationKey>& type) {
        type.Field("time", &AnimationKey::timeSeconds).Field("value", &AnimationKey::value);
    }
};

// Keys of one property of one object, in time order. Values between keys are linear
// (Active steps); before the first key and after the last the nearest key holds.
struct AnimationTrack {
    static constexpr std::string_view kTypeName = "AnimationTrack";
    std::string path; // child path from the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    std::vector<AnimationKey> keys;
    static void Reflect(TypeBuilder<AnimationTrack>& type) {
        type.Field("path", &AnimationTrack::path).Field("property", &AnimationTrack::property).Field("keys", &AnimationTrack::keys);
    }
};

// Calls the callback registered under function when playback passes timeSeconds.
struct AnimationEvent {
    static constexpr std::string_view kTypeName = "AnimationEvent";
    float timeSeconds = 0.0f;
    std::string function;
    static void Reflect(TypeBuilder<AnimationEvent>& type) {
        type.Field("time", &AnimationEvent::timeSeconds).Field("function", &AnimationEvent::function);
    }
};

struct AnimatorState {
    static constexpr std::string_view kTypeName = "AnimatorState";
    std::string name;
    float durationSeconds = 1.0f;
    bool loop = false;
    // The state to play when a non-looping state ends; "" holds the last pose.
    std::string next;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    static void Reflect(TypeBuilder<AnimatorState>& type) {
        type.Field("name", &AnimatorState::name)
            .Field("duration", &AnimatorState::durationSeconds)
            .Field("loop", &AnimatorState::loop)
            .Field("next", &AnimatorState::next)
            .Field("tracks", &AnimatorState::tracks)
            .Field("events", &AnimatorState::events);
    }
};

// Plays one named state at a time, moving its tracks every frame. Starts the default state
// when first enabled.
class Animator final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Animator";

    std::vector<AnimatorState> states;
    std::string defaultState;
    bool unscaledTime = false;

    static void Reflect(TypeBuilder<Animator>& type) {
        type.Field("states", &Animator::states)
            .Field("defaultState", &Animator::defaultState)
            .Field("unscaledTime", &Animator::unscaledTime);
    }

    // Starts a state from the beginning and shows its first pose; false (logged) when there
    // is no state of that name.
    bool Play(std::string_view stateName);
    // "" before anything played.
    const std::string& currentStateName() const { return current_; }
    // Seconds into the current state over its duration: 0..1, counting up past 1 for loops.
    float normalizedTime() const;
    bool IsPlaying(std::string_view stateName) const { return current_ == stateName; }

    // The callback events naming function call; runtime only.
    void SetEventCallback(const std::string& function, std::function<void()> callback);
    void RemoveEventCallback(const std::string& function) { callbacks_.erase(function); }

    // Moves playback on by seconds: samples the tracks and fires the events passed.
    void Advance(float seconds);

    // When first enabled: plays the default state, if any and nothing played yet.
    void OnEnable() override;
    // Every frame: advances by the frame's (scaled or unscaled) delta time.
    void Update() override;

private:
    const AnimatorState* FindState(std::string_view name) const;
    void Sample(const AnimatorState& state, float timeSeconds);
    // Fires events with time in (from, to]; from below 0 includes events at 0.
    void FireEvents(const AnimatorState& state, float fromSeconds, float toSeconds);

    // Runtime only.
    std::string current_;
    float timeSeconds_ = 0.0f; // total, loops included
    bool atStart_ = false;     // events at time 0 are still to fire
    uint64_t playCount_ = 0;   // moves on with every Play, so Advance sees a callback's Play
    std::map<std::string, std::function<void()>> callbacks_;
};

} // namespace Engine

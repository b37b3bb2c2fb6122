/*
 * Plays keyframed states. Update passes the frame's delta to Advance, which moves the clock, fires
 * the events passed and then samples the tracks onto their objects. Play switches state, resets
 * the clock and shows the pose at 0, but leaves events at 0 to the next Advance. An event callback
 * may play another state or destroy the animator, so Advance checks playCount_ and a Ref to itself
 * after firing and stops if either has changed.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Lower limit for a state's duration, so that dividing by it works even when it is set to 0.
constexpr float kShortestDurationSeconds = 1e-4f;
// Limits the event passes of one Advance: a 1 s step over a 0.0001 s loop would need about 10000.
// Past the limit events are skipped, but the pose is still sampled at the right time.
constexpr int kMostLoopsPerStep = 1000;

// Needs at least one key, and keys in time order. The two range checks make sure that upper_bound
// finds a later key with another before it. With x = 10 at 0 s and x = 20 at 2 s, time 0.5 gives t
// = 0.25 and x = 12.5.
glm::vec4 ValueAt(const AnimationTrack& track, float timeSeconds) {
    const auto& keys = track.keys;
    if (timeSeconds <= keys.front().timeSeconds) return keys.front().value;
    if (timeSeconds >= keys.back().timeSeconds) return keys.back().value;
    auto after = std::upper_bound(keys.begin(), keys.end(), timeSeconds,
                                  [](float t, const AnimationKey& key) { return t < key.timeSeconds; });
    const AnimationKey& high = *after;
    const AnimationKey& low = *(after - 1);
    // On and off cannot be blended: the earlier key holds until the next key's time.
    if (track.property == AnimatedProperty::Active) return low.value;
    const float span = high.timeSeconds - low.timeSeconds;
    const float t = span > 0.0f ? (timeSeconds - low.timeSeconds) / span : 1.0f;
    return low.value + (high.value - low.value) * t;
}

void Apply(GameObject& target, AnimatedProperty property, const glm::vec4& value) {
    switch (property) {
    case AnimatedProperty::AnchoredPosition:
        if (auto* rect = target.GetComponent<RectTransform>()) rect->SetAnchoredPosition(glm::vec2(value));
        break;
    case AnimatedProperty::Scale: target.transform()->SetLocalScale(glm::vec3(value)); break;
    case AnimatedProperty::Alpha:
        if (auto* graphic = target.GetComponent<Graphic>()) graphic->SetAlpha(value.x);
        break;
    case AnimatedProperty::Color:
        if (auto* graphic = target.GetComponent<Graphic>()) graphic->color = value;
        break;
    case AnimatedProperty::Active:
        if (target.activeSelf() != (value.x > 0.5f)) target.SetActive(value.x > 0.5f);
        break;
    }
}

} // namespace

// The first state of that name wins. The pointer goes stale when states is changed, which is why
// Advance works on a copy.
const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

bool Animator::Play(std::string_view stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        Log::Error("Animator on \"" + gameObject()->name() + "\": no state named \"" + std::string(stateName) + "\"");
        return false;
    }
    current_ = state->name;
    timeSeconds_ = 0.0f;
    atStart_ = true;
    // Counts a replay of the same state too, which comparing names would miss.
    ++playCount_;
    Sample(*state, 0.0f);
    return true;
}

float Animator::normalizedTime() const {
    const AnimatorState* state = FindState(current_);
    if (!state) return 0.0f;
    // 3 s into a looping 2 s state gives 1.5.
    return timeSeconds_ / std::max(state->durationSeconds, kShortestDurationSeconds);
}

void Animator::SetEventCallback(const std::string& function, std::function<void()> callback) {
    callbacks_[function] = std::move(callback);
}

void Animator::Sample(const AnimatorState& state, float timeSeconds) {
    for (const AnimationTrack& track : state.tracks) {
        if (track.keys.empty()) continue;
        // A path that finds no object skips its track; the others still apply.
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (target) Apply(*target->gameObject(), track.property, ValueAt(track, timeSeconds));
    }
}

void Animator::FireEvents(const AnimatorState& state, float fromSeconds, float toSeconds) {
    const Ref<Animator> self(this);
    const uint64_t playing = playCount_;
    // Copied: a callback may change the states or play another one.
    const std::vector<AnimationEvent> events = state.events;
    for (const AnimationEvent& event : events) {
        // Open at the start and closed at the end, so an event at 0.5 fires in the step 0.4 to 0.5
        // and not again in 0.5 to 0.6.
        if (event.timeSeconds <= fromSeconds || event.timeSeconds > toSeconds) continue;
        auto callback = callbacks_.find(event.function);
        if (callback == callbacks_.end()) {
            Log::Warning("Animator on \"" + gameObject()->name() + "\": no callback for event \"" + event.function + "\"");
            continue;
        }
        // Copied because the callback may replace or remove its own entry in callbacks_.
        const auto call = callback->second;
        if (call) call();
        // self comes first: once the animator is destroyed, playCount_ must not be read.
        if (!self || playCount_ != playing) return;
    }
}

void Animator::Advance(float seconds) {
    const AnimatorState* found = FindState(current_);
    if (!found || seconds < 0.0f) return;
    const AnimatorState state = *found; // callbacks may change the list
    const Ref<Animator> self(this);
    const uint64_t playing = playCount_;
    const float duration = std::max(state.durationSeconds, kShortestDurationSeconds);
    const float from = timeSeconds_;
    const float to = from + seconds;
    timeSeconds_ = to;

    if (state.loop) {
        // Splits the step at each loop boundary. With a duration of 2, going from 1.75 to 2.25
        // fires (1.75, 2], then starts a new cycle and fires (-1, 0.25].
        float cycleStart = std::floor(from / duration) * duration;
        float localFrom = atStart_ ? -1.0f : from - cycleStart;
        atStart_ = false;
        for (int cycle = 0; cycle < kMostLoopsPerStep; ++cycle) {
            // A step ending exactly on the boundary also enters the next cycle and fires its
            // events at 0. The next step then starts from local time 0, which leaves them out.
            const bool lastCycle = to < cycleStart + duration;
            FireEvents(state, localFrom, lastCycle ? to - cycleStart : duration);
            if (!self || playCount_ != playing) return;
            if (lastCycle) break;
            cycleStart += duration;
            localFrom = -1.0f; // events at 0 fire again every cycle
        }
        Sample(state, to - std::floor(to / duration) * duration);
        return;
    }

    const float end = std::min(to, duration);
    // Limited to the duration, so once the state has ended localFrom equals end and no event fires
    // again.
    const float localFrom = atStart_ ? -1.0f : std::min(from, duration);
    atStart_ = false;
    if (end > localFrom) FireEvents(state, localFrom, end);
    if (!self || playCount_ != playing) return;
    Sample(state, end);
    // from < duration holds only on the step that crosses the end, so next is played once. It
    // starts at 0; time left over from this step is not carried across.
    if (to >= duration && from < duration && !state.next.empty()) Play(state.next);
}

void Animator::OnEnable() {
    // A later enable finds current_ set and carries on from where playback stood.
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

} // namespace Engine

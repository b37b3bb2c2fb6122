/*
 * Folds the pointer, wheel, key and text events fed during a frame into one shared state that game
 * code polls. BeginFrame has to run before a frame's events, because it expires finished touches
 * and clears the one-frame flags that the Feed calls then set. A pointer's record stays listed
 * after its release or cancel, so that readers can see the last phase before a later BeginFrame
 * drops it. A pointer that goes down while there is no primary becomes the primary and drives the
 * mouse-style button, position and tap answers. The state has no lock, so feeding and reading must
 * not overlap across threads.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct PointerRecord {
    Touch touch;
    // Slop is measured from here and not from the last position, so slow drift adds up: nine moves
    // of 3 pixels one way make 27, which is beyond 24.
    glm::vec2 downAt{0.0f};
    // Went down and up within one frame: the touch shows Began now and Ended next frame,
    // so readers of phases see both.
    bool endPending = false;
};

struct InputState {
    std::vector<PointerRecord> pointers; // in the order they went down
    int primaryId = -1;                  // the held primary pointer, -1 when none
    bool primaryWentDown = false;
    bool primaryWentUp = false;
    glm::vec2 primaryDownAt{0.0f};
    bool primaryMayTap = false; // the held primary is still a tap
    bool primaryTapped = false;
    bool pinching = false; // two pointers held and one moved beyond the slop, until all are up
    float pairSpread = -1.0f; // how far apart the first two held pointers were when both were down
    float scrollSteps = 0.0f;
    glm::vec2 mousePosition{0.0f};
    // Indexed by the numeric value of Key, so the size must grow with that enum.
    std::array<bool, 3> keysDown{};
    std::string typedText;
    std::string composition;
    std::function<bool(glm::vec2)> pointerOverUiQuery;
};

// Allocated on first use and never deleted, so it stays usable while other static objects are
// being destroyed at exit.
InputState& State() {
    static auto* state = new InputState();
    return *state;
}

// A record with endPending still reads Began but is already released, so it must not be found as
// held.
bool IsFinished(const PointerRecord& record) {
    return record.endPending || record.touch.phase == TouchPhase::Ended ||
           record.touch.phase == TouchPhase::Canceled;
}

// The result points into the pointers vector, so adding or erasing records invalidates it.
PointerRecord* FindHeld(int pointerId) {
    for (auto& record : State().pointers)
        if (record.touch.fingerId == pointerId && !IsFinished(record)) return &record;
    return nullptr;
}

// Compares squares, which saves the root. Travel of exactly 24 pixels is still within the slop.
bool BeyondSlop(glm::vec2 travel) {
    return travel.x * travel.x + travel.y * travel.y > Input::kTapSlopPixels * Input::kTapSlopPixels;
}

int HeldCount() {
    int held = 0;
    for (const auto& record : State().pointers)
        if (!IsFinished(record)) ++held;
    return held;
}

// The distance between the first two held pointers; -1 with fewer.
float HeldPairSpread() {
    const PointerRecord* first = nullptr;
    for (const auto& record : State().pointers) {
        if (IsFinished(record)) continue;
        if (!first) {
            first = &record;
            continue;
        }
        const glm::vec2 between = record.touch.position - first->touch.position;
        return std::sqrt(between.x * between.x + between.y * between.y);
    }
    return -1.0f;
}

void MoveTo(PointerRecord& record, glm::vec2 pixel) {
    // Adds up over the moves of one frame: from 10 to 13 to 18 gives a delta of 8. It needs the
    // old position, so it comes before the overwrite.
    record.touch.deltaPosition += pixel - record.touch.position;
    record.touch.position = pixel;
    auto& state = State();
    // Nothing sets the flag again during this press, so going out and coming back is no tap.
    if (record.touch.fingerId == state.primaryId && BeyondSlop(pixel - state.primaryDownAt)) state.primaryMayTap = false;
    // Fingers that move, or spread, while another is down pinch: no tap of theirs counts.
    if (HeldCount() < 2) return;
    // Catches fingers that part evenly: 100 pixels apart, each moving 13 outwards, they end 126
    // apart. That change of 26 is a pinch although neither finger left its own slop.
    const float spreadChange = std::abs(HeldPairSpread() - state.pairSpread);
    if (BeyondSlop(pixel - record.downAt) || spreadChange > Input::kTapSlopPixels) {
        state.pinching = true;
        state.primaryMayTap = false;
    }
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().primaryWentDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().primaryWentUp;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().primaryId != -1;
}
glm::vec2 Input::mousePosition() {
    return State().mousePosition;
}

int Input::touchCount() {
    return static_cast<int>(State().pointers.size());
}

Touch Input::GetTouch(int index) {
    const auto& pointers = State().pointers;
    if (index < 0 || index >= static_cast<int>(pointers.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is outside [0, " +
                   std::to_string(pointers.size()) + ")");
        return Touch{};
    }
    return pointers[static_cast<size_t>(index)].touch;
}

bool Input::IsPinching() {
    return State().pinching;
}

bool Input::GetPrimaryTap() {
    return State().primaryTapped;
}
float Input::mouseScrollDelta() {
    return State().scrollSteps;
}

bool Input::GetKeyDown(Key key) {
    return State().keysDown[static_cast<size_t>(key)];
}

// BeginFrame leaves typed text alone, so text nobody took waits here across frames, and taking it
// empties the buffer.
std::string Input::TakeTypedText() {
    return std::exchange(State().typedText, {});
}
const std::string& Input::compositionString() {
    return State().composition;
}

bool Input::IsPointerOverUi(int pointerId) {
    auto& state = State();
    if (!state.pointerOverUiQuery) return false;
    if (pointerId < 0) return state.pointerOverUiQuery(state.mousePosition);
    // Finished records are searched too, so a touch still answers for its last position in the
    // frame it is released.
    for (const auto& record : state.pointers)
        if (record.touch.fingerId == pointerId) return state.pointerOverUiQuery(record.touch.position);
    // The mouse hovers without being a touch.
    if (pointerId == 0 && state.primaryId == -1) return state.pointerOverUiQuery(state.mousePosition);
    return false;
}

void Input::SetPointerOverUiQuery(std::function<bool(glm::vec2)> query) {
    State().pointerOverUiQuery = std::move(query);
}

void Input::BeginFrame() {
    auto& state = State();
    // Records with endPending survive this pass, as their Ended has not been shown yet. A press
    // and release within frame 1 reads Began in frame 1 and Ended in frame 2, and is gone in frame
    // 3.
    std::erase_if(state.pointers, [](const PointerRecord& record) {
        return !record.endPending &&
               (record.touch.phase == TouchPhase::Ended || record.touch.phase == TouchPhase::Canceled);
    });
    for (auto& record : state.pointers) {
        record.touch.phase = record.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        record.touch.deltaPosition = glm::vec2(0.0f);
        record.endPending = false;
    }
    // Ended touches are still listed in the frame of their release, so the pinch also covers that
    // frame.
    if (state.pointers.empty()) state.pinching = false;
    state.primaryWentDown = false;
    state.primaryWentUp = false;
    state.primaryTapped = false;
    state.scrollSteps = 0.0f;
    state.keysDown.fill(false);
}

void Input::FeedPointerDown(int pointerId, glm::vec2 pixel) {
    auto& state = State();
    if (FindHeld(pointerId)) {
        // A second down without an up: the pointer is still held, so it only moves.
        FeedPointerMove(pointerId, pixel);
        return;
    }
    // A finished touch with this id may still be listed, as after two quick taps in one frame.
    // Dropping it keeps ids unique in the list.
    std::erase_if(state.pointers,
                  [&](const PointerRecord& record) { return record.touch.fingerId == pointerId; });
    state.pointers.push_back({Touch{pointerId, pixel, glm::vec2(0.0f), TouchPhase::Began}, pixel});
    if (HeldCount() == 2) state.pairSpread = HeldPairSpread();
    if (state.primaryId == -1) {
        state.primaryId = pointerId;
        state.primaryWentDown = true;
        state.mousePosition = pixel;
        state.primaryDownAt = pixel;
        // A finger that lands during a pinch cannot become a tap, even if it stays still.
        state.primaryMayTap = !state.pinching;
    }
}

void Input::FeedPointerMove(int pointerId, glm::vec2 pixel) {
    auto& state = State();
    if (PointerRecord* record = FindHeld(pointerId)) {
        MoveTo(*record, pixel);
        // Began is kept when the pointer moves in the frame it went down, so readers do not miss
        // the start.
        if (record->touch.phase == TouchPhase::Stationary) record->touch.phase = TouchPhase::Moved;
        if (pointerId == state.primaryId) state.mousePosition = pixel;
    } else if (pointerId == 0 && state.primaryId == -1) {
        state.mousePosition = pixel;
    }
}

void Input::FeedPointerUp(int pointerId, glm::vec2 pixel) {
    auto& state = State();
    PointerRecord* record = FindHeld(pointerId);
    if (!record) {
        FeedPointerMove(pointerId, pixel);
        return;
    }
    // Runs while the record still counts as held, so the release position takes part in the tap
    // and pinch tests before the tap is decided below.
    MoveTo(*record, pixel);
    if (record->touch.phase == TouchPhase::Began)
        record->endPending = true;
    else
        record->touch.phase = TouchPhase::Ended;
    if (pointerId == state.primaryId) {
        state.primaryId = -1;
        state.primaryWentUp = true;
        state.primaryTapped = state.primaryMayTap;
        state.primaryMayTap = false;
        state.mousePosition = pixel;
    }
}

void Input::FeedPointerCancel(int pointerId) {
    auto& state = State();
    PointerRecord* record = FindHeld(pointerId);
    if (!record) return;
    // Replaces Began at once, without the one-frame delay that a normal release gets.
    record->touch.phase = TouchPhase::Canceled;
    if (pointerId == state.primaryId) {
        state.primaryId = -1;
        state.primaryMayTap = false;
    }
}

void Input::CancelAllPointers() {
    std::vector<int> held;
    for (const auto& record : State().pointers)
        if (!IsFinished(record)) held.push_back(record.touch.fingerId);
    for (int pointerId : held)
        FeedPointerCancel(pointerId);
}

void Input::FeedScroll(float steps) {
    State().scrollSteps += steps;
}
void Input::FeedKeyDown(Key key) {
    State().keysDown[static_cast<size_t>(key)] = true;
}
void Input::FeedText(std::string_view utf8) {
    State().typedText.append(utf8);
    // The committed text takes the place of the composition in progress.
    State().composition.clear();
}
void Input::FeedComposition(std::string_view utf8) {
    State().composition.assign(utf8);
}

void Input::Reset() {
    State() = InputState{};
}

} // namespace Engine

#include "ScreenSceneSupport.h"

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own count (its allocator stands in for malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace ScreenTest;

namespace {

// Bytes the heap holds for the process right now.
size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Back and Start over and over on a small board: whatever a cycle takes, the next gives back.
class BoardCyclesMemoryTest : public ScreenScene {
protected:
    BoardCyclesMemoryTest() { finishedTutorials = kPlayTutorials; }
    // Frames of a tenth of a second: the slides and fades of Back and Start end just the same.
    static void RunTenths(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::Input::BeginFrame();
            Engine::FrameLoop::RunFrame(0.1);
        }
    }
    static void Cycle() {
        Tap(StartPanel()->BackBtn);
        RunTenths(17); // the board goes, the start screen slides in and Start is pressable
        Tap(StartPanel()->startGameBtn);
        RunTenths(17); // the board is back and takes presses
    }
};

TEST_F(BoardCyclesMemoryTest, BackAndStartHoldNoMoreMemoryAfterWarmUp) {
    PressStart();
    for (int i = 0; i < 12; ++i) PlaceAt(SlotOnScreen());
    ASSERT_EQ(Pieces(Tiles()).size(), 12u);

    for (int i = 0; i < 30; ++i) Cycle();
    const size_t warm = HeapBytesInUse();
    constexpr int kCycles = 300;
    for (int i = 0; i < kCycles; ++i) Cycle();
    const size_t after = HeapBytesInUse();

    EXPECT_EQ(Pieces(Tiles()).size(), 12u) << "each Start brings the same board back";
    // A few kilobytes of noise (log lines, a list that doubles once) are allowed; a cycle that
    // keeps even 200 bytes shows as 60 KB.
    const long long grown = static_cast<long long>(after) - static_cast<long long>(warm);
    EXPECT_LT(grown, 32 * 1024) << kCycles << " cycles took " << grown << " bytes more (" << grown / kCycles
                                << " a cycle)";
}

} // namespace

#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"

#include <glm/vec3.hpp>
#include <string_view>

class HexSpawner;

// Keeps the board in view. It gives the camera's pan and zoom their limits (zoom from one
// tile to the whole board with a margin, pan within the board's bounds plus a margin), frames
// the whole board in the part of the screen the HUD and the tray leave free ("fit", also
// when play begins, so that a restored board is seen whole), and chooses where the camera goes when
// a slot is offered: so that the slot lands in the middle of the free area, at the zoom the
// player chose. Sits on the camera rig beside SimplePinchAndScroll.
class BoardView final : public CorvoStudio::Frame::_01_Base::SingletonMono<BoardView> {
public:
    static constexpr std::string_view kTypeName = "BoardView";
    static constexpr std::string_view kSpawnerName = "HexSpawner";
    static constexpr std::string_view kTrayBackdropPath = "Tray/TrayBackdrop"; // below the spawner
    // A tile's extent about its centre: half its width across corners, and its height.
    static constexpr float kTileHalfWidth = 0.6f;
    static constexpr float kTileHeight = 0.4f;

    // Scene values.
    float boundsMarginUnits = 1.0f; // how far the view's focus may go beyond the outermost tile or slot
    float fitMarginShare = 0.05f;   // room kept on each side of a framed box, a share of the free area
    float zoomOutBeyondFit = 1.3f;  // the farthest zoom: this times the distance that frames the board
    float fitSeconds = 0.35f;

    // Runtime.
    Engine::Ref<CorvoStudio::Tools::SimplePinchAndScroll> pan;
    Engine::Ref<Engine::VirtualCamera> virtualCamera;

    // When created: publishes itself and finds the pan beside it.
    void Awake() override;
    // Before the first frame: finds the virtual camera and notes the scene's view distance.
    void Start() override;
    // Every frame: when the board's tiles or slots or the screen changed, renews the limits.
    void Update() override;

    // The part of the screen the board may use (pixels, bottom-left origin).
    Engine::UiRect FreeArea() const;
    bool HasPlacedTiles() const;
    // The box holding every placed tile and free slot; false when there is none.
    bool BoardBounds(glm::vec3& low, glm::vec3& high) const;
    // Where the camera, turned as it is, sees the box whole and centred in the free area, at
    // the nearest distance that does, but no nearer than nearestDistance.
    glm::vec3 FramingEye(const glm::vec3& low, const glm::vec3& high, float nearestDistance = 0.0f) const;
    // Moves the camera to frame every tile and slot, no nearer than the scene's first view;
    // false when it cannot (an offer holds the camera, or there is no board).
    bool FitBoard();
    // The follow offset that shows the slot in the middle of the free area (see above).
    glm::vec3 FollowOffsetFor(const glm::vec3& slotPosition) const;
    // Sets the pan's zoom and pan limits from the board and the screen as they are.
    void RefreshLimits();

    static void Reflect(Engine::TypeBuilder<BoardView>& type) {
        type.Field("boundsMarginUnits", &BoardView::boundsMarginUnits)
            .Field("fitMarginShare", &BoardView::fitMarginShare)
            .Field("zoomOutBeyondFit", &BoardView::zoomOutBeyondFit)
            .Field("fitSeconds", &BoardView::fitSeconds);
    }

private:
    HexSpawner* Spawner() const;
    // The screen rectangle of the tray's backdrop, when there is one.
    bool TrayRect(Engine::UiRect& rect) const;

    mutable Engine::Ref<HexSpawner> spawner_; // found once: the frame path looks nothing up
    float sceneDistance_ = 0.0f; // the view distance the scene starts with
    int knownTiles_ = -1;
    int knownSlots_ = -1;
    glm::ivec2 knownScreen_{0};
};

#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace Engine {

// Position, rotation and scale of a GameObject, relative to its parent. The world is
// left-handed: y up, +z forward, +x right; a positive turn about y takes +z towards +x.
class Transform final : public Component {
public:
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);

    // Euler angles in degrees, applied Z, then X, then Y; read back in [0, 360).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);

    glm::mat4 localToWorldMatrix() const { return glm::mat4(WorldAffine()); }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
    // Turns about the world y axis through the object's position.
    void Rotate(const glm::vec3& eulerDegrees);

    // Hierarchy.
    Transform* parent() const;
    // With worldPositionStays the object keeps its world placement; otherwise its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by relative path ("Side0", "Canvas/layer02"); null when missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Who wants to hear of moves: each watcher keeps its own list of moved transforms.
    enum class MoveWatcher : uint8_t { Physics = 0, Render = 1 };
    static constexpr int kMoveWatcherCount = 2;
    // Starts or stops reporting this transform's moves to the watcher; starting reports it once.
    void SetMoveTracking(MoveWatcher watcher, bool tracked);
    // Swaps the transforms that moved (or changed layer) since the watcher last looked into
    // moved, which comes back empty otherwise; its old capacity is kept for the next round.
    static void TakeMovedTracked(MoveWatcher watcher, std::vector<Ref<Transform>>& moved);
    // Tells the watchers this transform changed without moving (its object's layer).
    void ReportChangeToWatchers();

private:
    void MarkWorldDirty();
    // The local-to-world matrix without its bottom row, which is always 0, 0, 0, 1; brought up
    // to date when read.
    const glm::mat4x3& WorldAffine() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4x3 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    uint8_t moveTracked_ = 0; // one bit per MoveWatcher
    uint8_t inMovedList_ = 0;
};

} // namespace Engine

/*
 * Keeps each transform's local position, rotation and scale as the source of truth and derives
 * world values from them through the chain of parents. A setter writes the local value, then marks
 * this transform and its whole subtree dirty; the world matrix is rebuilt on the next read and
 * cached. Parent links and child order live in GameObject and Scene, so hierarchy edits move
 * owning pointers between their lists. The same marking feeds one list of moved transforms per
 * watcher, which the watcher empties when it looks.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedObjects.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {
std::vector<Ref<Transform>>& MovedTracked(Transform::MoveWatcher watcher) {
    // Allocated once and never freed, so a transform can still report a change while statics are
    // torn down.
    static auto* moved = new std::vector<Ref<Transform>>[Transform::kMoveWatcherCount];
    return moved[static_cast<int>(watcher)];
}

uint8_t BitOf(Transform::MoveWatcher watcher) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(watcher));
}
} // namespace

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // mat4_cast and the products in rotation() expect a unit quaternion, so the length is brought
    // back to 1 here.
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }
glm::vec3 Transform::eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

const glm::mat4x3& Transform::WorldAffine() const {
    // A clean matrix implies clean ancestors: building it brings the parents up to date first, and
    // MarkWorldDirty reaches the whole subtree. Without that rule this test would let a stale
    // matrix through.
    if (worldDirty_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* up = parent();
        localToWorld_ = glm::mat4x3(up ? up->localToWorldMatrix() * local : local);
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::vec3 Transform::position() const { return WorldAffine()[3]; }

glm::quat Transform::rotation() const {
    glm::quat world = localRotation_;
    for (const Transform* up = parent(); up; up = up->parent()) world = up->localRotation_ * world;
    return world;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 world = localScale_;
    // Multiplies axis by axis and ignores rotation, so under a turned parent with uneven scale the
    // result is only an approximation.
    for (const Transform* up = parent(); up; up = up->parent()) world *= up->localScale_;
    return world;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* up = parent();
    SetLocalRotation(up ? glm::inverse(up->rotation()) * rotation : rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return WorldAffine() * glm::vec4(local, 1.0f);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    SetLocalRotation(localRotation_ * QuatFromEulerDegrees(eulerDegrees));
}

Transform* Transform::parent() const {
    GameObject* up = gameObject()->parent();
    return up ? up->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (newParent == parent()) return;
    // A cycle would make the walks up through parent() endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Transform::SetParent: '" + self->name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values are read before the links change; afterwards parent() already leads to the new
    // chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    Scene* homeScene = self->scene();
    std::unique_ptr<GameObject> owned;
    if (GameObject* oldParent = self->parent()) {
        owned = TakeOwned(oldParent->children_, self);
    } else {
        owned = homeScene->TakeRoot(self);
    }
    if (newParent) {
        self->parent_ = newParent->gameObject();
        newParent->gameObject()->children_.push_back(std::move(owned));
    } else {
        homeScene->AddRoot(std::move(owned));
    }

    if (worldPositionStays) {
        const Transform* up = parent();
        localPosition_ = up ? up->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = up ? glm::normalize(glm::inverse(up->rotation()) * worldRotation) : worldRotation;
        const glm::vec3 upScale = up ? up->lossyScale() : glm::vec3(1.0f);
        // Divides per axis: world scale 3 under a parent scale of 2 becomes 1.5. An axis the
        // parent flattens to 0 gets 0, since no local value could restore it.
        localScale_ = glm::vec3(upScale.x != 0.0f ? worldScale.x / upScale.x : 0.0f,
                                upScale.y != 0.0f ? worldScale.y / upScale.y : 0.0f,
                                upScale.z != 0.0f ? worldScale.z / upScale.z : 0.0f);
    }
    // Needed in both cases: even with unchanged local values, a new parent gives a different world
    // matrix.
    MarkWorldDirty();
    // An inactive object is not live under any parent: nothing of it wakes or sleeps.
    if (self->activeSelf()) World::RefreshActivation(self);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& children = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    // Takes one path part per turn: "A/B" looks for A here, then B under it. The first child with
    // the name wins and there is no going back, so a second A that holds the B is not searched.
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : node->gameObject()->children())
            if (child->name() == name) {
                next = child->transform();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path leaves node at this and gives null, as a missing part does.
    return const_cast<Transform*>(node == this ? nullptr : node);
}

namespace {
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* object) {
    if (GameObject* up = object->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(up->children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(object->scene()->roots());
}
} // namespace

int Transform::GetSiblingIndex() const {
    auto& siblings = SiblingList(gameObject());
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList(gameObject());
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // The target index counts after removal: moving A to 2 in A, B, C, D first leaves B, C, D,
    // then gives B, C, A, D.
    std::unique_ptr<GameObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(gameObject()).size()) - 1); }

// The walk starts at this transform, so it counts as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

void Transform::SetMoveTracking(MoveWatcher watcher, bool tracked) {
    const uint8_t bit = BitOf(watcher);
    if (!tracked) {
        // An entry already in the watcher's list stays, so the next TakeMovedTracked may still
        // return this transform.
        moveTracked_ &= static_cast<uint8_t>(~bit);
        return;
    }
    moveTracked_ |= bit;
    ReportChangeToWatchers();
}

void Transform::TakeMovedTracked(MoveWatcher watcher, std::vector<Ref<Transform>>& moved) {
    moved.clear();
    // The swap hands the caller's emptied buffer to the static list. Clearing the bits below then
    // lets the next move list each transform again.
    moved.swap(MovedTracked(watcher));
    const uint8_t bit = BitOf(watcher);
    for (auto& transform : moved)
        if (transform) transform->inMovedList_ &= static_cast<uint8_t>(~bit);
}

void Transform::ReportChangeToWatchers() {
    // Keeps a transform from being listed twice between two looks. With moveTracked_ 3 and
    // inMovedList_ 1, unreported is 2, so only the Render list gets it.
    const uint8_t unreported = moveTracked_ & static_cast<uint8_t>(~inMovedList_);
    if (!unreported) return;
    inMovedList_ |= unreported;
    for (int watcher = 0; watcher < kMoveWatcherCount; ++watcher) {
        if (!(unreported & (1u << watcher))) continue;
        std::vector<Ref<Transform>>& moved = MovedTracked(static_cast<MoveWatcher>(watcher));
        // A watcher that is not asked for a while (no query, no drawing) must not keep the
        // transforms destroyed meanwhile: before the list would grow, they go.
        if (moved.size() == moved.capacity()) std::erase_if(moved, [](const Ref<Transform>& listed) { return !listed; });
        moved.push_back(this);
    }
}

void Transform::MarkWorldDirty() {
    ReportChangeToWatchers();
    worldDirty_ = true;
    // Goes on through children that are already dirty: a watcher may have taken its list since
    // they were marked, and they must be reported anew.
    for (auto& child : gameObject()->children()) child->transform()->MarkWorldDirty();
}

} // namespace Engine

/*
 * Finds a graphic's rectangle and root canvas afresh on each call, so reparenting needs no
 * bookkeeping, and prefers a private material once OwnMaterial has made one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    // The walk goes on past the first canvas found; a higher one replaces it, so the topmost wins.
    for (GameObject* at = gameObject(); at; at = at->parent())
        if (auto* found = at->GetComponent<Canvas>()) root = found;
    return root;
}

const Material* Graphic::activeMaterial() const { return ownMaterial_ ? ownMaterial_.get() : material.Get(); }

Material& Graphic::OwnMaterial() {
    if (!ownMaterial_) {
        ownMaterial_ = std::make_unique<Material>();
        // Copied only on creation: later changes to the shared material don't reach this copy.
        if (const Material* shared = material.Get()) ownMaterial_->CopyFrom(*shared);
    }
    return *ownMaterial_;
}

bool Graphic::HitsLocalPoint(glm::vec2 local) const {
    const RectTransform* rect = rectTransform();
    return rect && rect->rect().Contains(local);
}

void Graphic::Awake() { RectTransform::Ensure(*gameObject()); }

} // namespace Engine

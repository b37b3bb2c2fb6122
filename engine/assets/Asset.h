#pragma once
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {

// Something loaded from the asset folder that is not a scene object: configuration
// assets, images, sounds. The asset database owns it; Destroy unloads it.
class Asset : public Object {
public:
    // After a configuration asset's fields are read: each value outside the range the game can
    // use, as "field: why". An asset with any is not loaded; what refers to it finds it missing.
    virtual void CheckValues(std::vector<std::string>& problems) const { (void)problems; }

    // Path inside the asset folder, without extension ("config/HexClassification").
    const std::string& assetPath() const { return assetPath_; }
    const std::string& name() const { return name_; }

protected:
    void DestroyNow() override;

private:
    friend class AssetDatabase;
    std::string assetPath_;
    std::string name_;
};

} // namespace Engine

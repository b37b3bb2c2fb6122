#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Guid.h"
#include "engine/reflect/SecretText.h"
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace EngineTest {

enum class Terrain { House, Tree, River };

struct Booster {
    static constexpr std::string_view kTypeName = "Booster";
    std::string id;
    int count = 0;
    bool operator==(const Booster&) const = default;
    static void Reflect(Engine::TypeBuilder<Booster>& type) { type.Field("id", &Booster::id).Field("count", &Booster::count); }
};

struct Progress {
    static constexpr std::string_view kTypeName = "Progress";
    int tiles = 36;
    float volume = 0.1f;
    Terrain favourite = Terrain::Tree;
    std::vector<Booster> boosters;
    std::map<std::string, std::vector<std::string>> placements;
    std::optional<int> best;
    glm::vec3 camera{0.0f};
    bool operator==(const Progress&) const = default;
    static void Reflect(Engine::TypeBuilder<Progress>& type) {
        type.Field("tiles", &Progress::tiles)
            .Field("volume", &Progress::volume)
            .Field("favourite", &Progress::favourite)
            .Field("boosters", &Progress::boosters)
            .Field("placements", &Progress::placements)
            .Field("best", &Progress::best)
            .Field("camera", &Progress::camera);
    }
};

// A component with values, a reference inside its tree and one outside, and a journal of
// what Awake saw.
class Holder : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "Holder";
    static inline std::vector<std::string> journal;
    int value = 0;
    std::string label;
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Holder> partner;
    int runtimeOnly = 0; // not reflected: never copied

    void Awake() override { journal.push_back("Awake " + label + " " + std::to_string(value)); }
    void OnEnable() override { journal.push_back("OnEnable " + label); }
    void Start() override { journal.push_back("Start " + label); }
    void Update() override { journal.push_back("Update " + label); }

    static void Reflect(Engine::TypeBuilder<Holder>& type) {
        type.Field("value", &Holder::value)
            .Field("label", &Holder::label)
            .Field("target", &Holder::target)
            .Field("partner", &Holder::partner);
    }
};

// One rope of a rig: what it is tied to, its load, the holders along it. Its slack is runtime
// state, never copied.
struct Rope {
    static constexpr std::string_view kTypeName = "Rope";
    Engine::Ref<Engine::GameObject> tiedTo;
    Booster load;
    std::vector<Engine::Ref<Holder>> holders;
    float slack = 0.0f;
    static void Reflect(Engine::TypeBuilder<Rope>& type) {
        type.Field("tiedTo", &Rope::tiedTo)
            .Field("load", &Rope::load)
            .Field("holders", &Rope::holders)
            .Field("slack", &Rope::slack, Engine::kFieldTransient);
    }
};

// References inside records, lists, an optional and a map, beside plain values and a secret.
class Rig : public Engine::Component {
public:
    static constexpr std::string_view kTypeName = "Rig";
    std::vector<Rope> ropes;
    std::optional<Rope> spare;
    std::map<std::string, Engine::Ref<Engine::GameObject>> marks;
    Progress progress;
    Engine::Guid id;
    Engine::SecretText key;
    static void Reflect(Engine::TypeBuilder<Rig>& type) {
        type.Field("ropes", &Rig::ropes)
            .Field("spare", &Rig::spare)
            .Field("marks", &Rig::marks)
            .Field("progress", &Rig::progress)
            .Field("id", &Rig::id)
            .Field("key", &Rig::key);
    }
};

// A subclass adding one field after its base's.
class SpecialHolder : public Holder {
public:
    static constexpr std::string_view kTypeName = "SpecialHolder";
    float speed = 1.0f;
    static void Reflect(Engine::TypeBuilder<SpecialHolder>& type) {
        type.Inherit<Holder>().Field("speed", &SpecialHolder::speed);
    }
};

// Never registered: cloning leaves it out with an error.
class Unregistered : public Engine::Component {};

// Once per process: the suites of one test program share it.
inline void RegisterReflectTestTypes() {
    static const bool registered = (Engine::TypeRegistry::Register<Holder>(),
                                    Engine::TypeRegistry::Register<SpecialHolder>(),
                                    Engine::TypeRegistry::Register<Rig>(), true);
    (void)registered;
}

} // namespace EngineTest

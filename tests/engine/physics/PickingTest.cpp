/*
 * Checks how a pointer press travels from a ray to the behaviours of the object it strikes. Tests
 * place objects on the y axis, give them recorders with distinct labels and send a press down that
 * axis. The shared list of labels then shows who was told and in what order, while the returned
 * pointer tells which object was picked, or null if there is none.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/Physics.h"

#include <string>
#include <vector>

using namespace Engine;
using namespace PhysicsTest;

namespace {

class PickingTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The list is static and so outlives a single test; without this, labels would carry over
        // into the next one.
        clicks.clear();
    }
    static inline std::vector<std::string> clicks;

    // Notes each press it receives; a destroying one takes its object down with it.
    class ClickRecorder : public Behaviour {
    public:
        ClickRecorder(std::string label, bool destroysObject = false)
            : label_(std::move(label)), destroysObject_(destroysObject) {}
        // When the pointer is pressed over this object's collider.
        void OnMouseDown() override {
            clicks.push_back(label_);
            // Comes last because the recorder goes down with its object, so the label has to be
            // noted first.
            if (destroysObject_) Object::DestroyImmediate(gameObject());
        }

    private:
        std::string label_;
        bool destroysObject_;
    };
};

const Ray kDown{{0, 10, 0}, {0, -1, 0}};

TEST_F(PickingTest, PressGoesToEveryEnabledBehaviourOfTheNearestObject) {
    GameObject* top = MakeBox({0, 2, 0}, glm::vec3(1))->gameObject();
    top->AddComponent<ClickRecorder>("top.a");
    // Sits between two enabled recorders, which shows that a disabled one is skipped without
    // ending the round.
    top->AddComponent<ClickRecorder>("top.off")->SetEnabled(false);
    top->AddComponent<ClickRecorder>("top.b");
    MakeSphere({0, 0, 0}, 0.5f)->gameObject()->AddComponent<ClickRecorder>("below");

    EXPECT_EQ(Physics::PickAndSendMouseDown(kDown), top);
    EXPECT_EQ(clicks, (std::vector<std::string>{"top.a", "top.b"}));
}

TEST_F(PickingTest, MaskAndMissesDecideWhatIsPicked) {
    GameObject* top = MakeBox({0, 2, 0}, glm::vec3(1), glm::vec3(0), 5)->gameObject();
    top->AddComponent<ClickRecorder>("top");
    GameObject* below = MakeSphere({0, 0, 0}, 0.5f, 8)->gameObject();
    below->AddComponent<ClickRecorder>("below");

    // The mask lets the ray pass the nearer box on layer 5 and reach the sphere on layer 8. The
    // ray at x = 5 misses both, so just one label is noted.
    EXPECT_EQ(Physics::PickAndSendMouseDown(kDown, LayerMask::OfLayer(8)), below);
    EXPECT_EQ(Physics::PickAndSendMouseDown({{5, 10, 0}, {0, -1, 0}}), nullptr);
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});
}

TEST_F(PickingTest, HandlerThatDestroysItsObjectEndsThePress) {
    GameObject* tile = MakeSphere({0, 0, 0}, 0.5f)->gameObject();
    tile->AddComponent<ClickRecorder>("first", true);
    tile->AddComponent<ClickRecorder>("second");
    EXPECT_EQ(Physics::PickAndSendMouseDown(kDown), nullptr);
    EXPECT_EQ(clicks, std::vector<std::string>{"first"});
    EXPECT_EQ(Physics::PickAndSendMouseDown(kDown), nullptr);
}

} // namespace

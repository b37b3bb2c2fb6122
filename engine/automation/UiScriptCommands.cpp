/*
 * Adds commands that tap a UI element found by name instead of by pixel. "click" looks an object
 * up by path, while "button" uses reflection to find the object that a component's field refers
 * to. Both pass it to TapElement, which checks that a tap would land, presses in one frame, checks
 * again and releases in the next. Targets that cannot be tapped stop the script through
 * FailRunningLine; a bad TYPE.FIELD is reported through error with the usage text.
 */
#include "engine/automation/UiScriptCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/automation/UiTap.h"
#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"

#include <functional>
#include <memory>

namespace Engine {
namespace {

using Words = std::vector<std::string>;

// Notes the first object a field refers to while the field is written.
class FirstReference final : public RefResolver {
public:
    // Mutable because Encode is const in the interface, yet has to record what it was given.
    mutable const Object* found = nullptr;
    Json Encode(const Object* target) const override {
        // Null targets leave found empty, so for a field with several references this keeps the
        // first one that is not null.
        if (!found) found = target;
        return nullptr;
    }
    Object* Decode(const Json&, const RefTarget&, std::string&) const override { return nullptr; }
};

// The first live component of the type, searching every loaded scene depth first.
Component* FindLiveComponent(std::string_view typeName) {
    std::function<Component*(const GameObject&)> visit = [&](const GameObject& object) -> Component* {
        // Stopping here skips the whole subtree, as nothing below an inactive object can be
        // active.
        if (!object.activeInHierarchy()) return nullptr;
        for (auto& component : object.components())
            if (component->TypeName() == typeName && component->isActiveAndEnabled()) return component.get();
        for (auto& child : object.children())
            if (Component* found = visit(*child)) return found;
        return nullptr;
    };
    std::vector<Scene*> scenes;
    for (auto& scene : World::LoadedScenes()) scenes.push_back(scene.get());
    // The persistent scene is searched last, so a match in a loaded scene wins.
    scenes.push_back(World::PersistentScene());
    for (Scene* scene : scenes)
        for (auto& root : scene->roots())
            if (Component* found = visit(*root)) return found;
    return nullptr;
}

// The object held in TYPE.FIELD (a component stands for its object), or null with error set.
GameObject* ObjectInField(const std::string& spec, std::string& error) {
    // Only the first dot splits the text: "Menu.play.x" means field "play.x" of type "Menu".
    const size_t dot = spec.find('.');
    if (dot == std::string::npos) {
        error = "expects TYPE.FIELD";
        return nullptr;
    }
    const std::string typeName = spec.substr(0, dot), fieldName = spec.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        error = "no component type \"" + typeName + "\"";
        return nullptr;
    }
    auto field = std::find_if(type->fields.begin(), type->fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
    if (field == type->fields.end()) {
        error = typeName + " has no field \"" + fieldName + "\"";
        return nullptr;
    }
    // Looked up only after the type and field are known to exist, so a misspelt name gets its own
    // message and is not mistaken for a component that is not live at the moment.
    Component* owner = FindLiveComponent(typeName);
    if (!owner) {
        error = "no live " + typeName;
        return nullptr;
    }
    FirstReference reference;
    CodecContext context{&reference, {}};
    // The written value is thrown away; the call is made so that the resolver sees the reference.
    // This way the field's C++ type need not be known here.
    field->write(type->fromObject(owner), context);
    const Object* target = reference.found;
    if (const auto* component = dynamic_cast<const Component*>(target)) target = component->gameObject();
    // A reference to anything other than a game object or component becomes null here and is
    // reported like an empty field.
    auto* object = const_cast<GameObject*>(dynamic_cast<const GameObject*>(target));
    if (!object) error = spec + " holds no object";
    return object;
}

// A finger down on the element's middle this frame and up the next, as a player taps it.
// Refused before it starts when the tap would not reach the element; the script stops when,
// by the time the finger comes up, something else would take it.
ScriptRunner::FrameTask TapElement(ScriptRunner& runner, GameObject& element, const std::string& shown) {
    std::string why;
    const std::optional<glm::vec2> at = FindUiTapPoint(element, shown, why);
    if (!at) {
        runner.FailRunningLine(why);
        return nullptr;
    }
    // A Ref is kept, not a raw pointer, because the frame between press and release may destroy
    // the handler; the task tests it before use.
    const Ref<Component> handler(UiEventSystem::HandlerAbove(&element));
    auto step = std::make_shared<int>(0);
    return [&runner, at = *at, handler, shown, step] {
        switch ((*step)++) {
        case 0: Input::FeedPointerDown(0, at); return true;
        case 1:
            // The original pixel is tested again, not a new middle, so an element that moved out
            // from under the finger fails here as well as one that got covered.
            if (const std::string why = handler ? WhyTapMisses(at, handler.Get(), shown) : shown + " went away"; !why.empty()) {
                // The finger is already down at this point, so it is cancelled to avoid leaving it
                // pressed after the script stops.
                Input::FeedPointerCancel(0);
                runner.FailRunningLine(why + " when the finger came up");
                return false;
            }
            Input::FeedPointerUp(0, at);
            return true;
        // The third call ends the task, so a successful tap takes exactly two frames.
        default: return false;
        }
    };
}

} // namespace

void RegisterUiScriptCommands(ScriptRunner& runner) {
    runner.Register("click", "click PATH", [&runner](const Words& words, std::string& error) -> ScriptRunner::FrameTask {
        if (words.size() != 2) {
            error = "expects an object path";
            return nullptr;
        }
        GameObject* object = GameObject::Find(words[1]);
        // A missing object may be a matter of timing and not of spelling, so it is reported as a
        // refusal by the game, without usage text.
        if (!object) {
            runner.FailRunningLine("no active object at \"" + words[1] + "\"");
            return nullptr;
        }
        return TapElement(runner, *object, words[1]);
    });
    runner.Register("button", "button TYPE.FIELD", [&runner](const Words& words, std::string& error) -> ScriptRunner::FrameTask {
        if (words.size() != 2) {
            error = "expects TYPE.FIELD";
            return nullptr;
        }
        GameObject* object = ObjectInField(words[1], error);
        // ObjectInField has already set error, so returning null is enough for the runner to stop
        // with that message.
        if (!object) return nullptr;
        return TapElement(runner, *object, words[1]);
    });
}

} // namespace Engine

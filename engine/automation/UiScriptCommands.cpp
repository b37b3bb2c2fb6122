/*
 * Adds two commands that find a button and click it, one by object path and one through a
 * component's field. The field route looks up the type and field in the registry, finds a live
 * owner in the scenes and reads the reference by writing the field out with a resolver that notes
 * its target. Both routes end in ClickButton, which checks the button's state before the click.
 * They act at once and take no frame of their own.
 */
#include "engine/automation/UiScriptCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <functional>

namespace Engine {
namespace {

using Words = std::vector<std::string>;

// Notes the first object a field refers to while the field is written.
class FirstReference final : public RefResolver {
public:
    // Mutable because Encode is const yet has to record what it was given.
    mutable const Object* found = nullptr;
    // Null targets leave found unset, so the first reference that points to something is kept.
    Json Encode(const Object* target) const override {
        if (!found) found = target;
        return nullptr;
    }
    Object* Decode(const Json&, const RefTarget&, std::string&) const override { return nullptr; }
};

// The first live component of the type, searching every loaded scene depth first.
Component* FindLiveComponent(std::string_view typeName) {
    std::function<Component*(const GameObject&)> visit = [&](const GameObject& object) -> Component* {
        // An inactive object ends the search of its whole branch, children included.
        if (!object.activeInHierarchy()) return nullptr;
        for (auto& component : object.components())
            if (component->TypeName() == typeName && component->isActiveAndEnabled()) return component.get();
        // An object's own components have been tried by now, so a parent's match wins over a
        // child's.
        for (auto& child : object.children())
            if (Component* found = visit(*child)) return found;
        return nullptr;
    };
    std::vector<Scene*> scenes;
    for (auto& scene : World::LoadedScenes()) scenes.push_back(scene.get());
    // The persistent scene is searched last, so a match in a loaded scene comes first.
    scenes.push_back(World::PersistentScene());
    for (Scene* scene : scenes)
        for (auto& root : scene->roots())
            if (Component* found = visit(*root)) return found;
    return nullptr;
}

// The button held in TYPE.FIELD, or null with error set.
Button* ButtonInField(const std::string& spec, std::string& error) {
    // Splits at the first point: "Menu.play" means field "play" of type "Menu".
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
    Component* owner = FindLiveComponent(typeName);
    if (!owner) {
        error = "no live " + typeName;
        return nullptr;
    }
    FirstReference reference;
    CodecContext context{&reference, {}};
    // Writing the field passes its references to the resolver, which gives access to the target
    // without knowing the field's C++ type. The written value itself is not used.
    field->write(type->fromObject(owner), context);
    const Object* target = reference.found;
    // A field may hold the object instead of the button; then that object's Button is taken.
    if (const auto* object = dynamic_cast<const GameObject*>(target)) target = object->GetComponent<Button>();
    // The cast gives null for an empty reference and for a target that is no Button, so both end
    // in the same error.
    auto* button = const_cast<Button*>(dynamic_cast<const Button*>(target));
    if (!button) error = spec + " holds no button";
    return button;
}

// Clicks a live, interactable button; error set otherwise.
void ClickButton(Button* button, const std::string& shown, std::string& error) {
    // The null test must come first, as the later ones call the button.
    if (!button) {
        error = shown + " has no button";
    } else if (!button->isActiveAndEnabled()) {
        error = "the button " + shown + " is not active";
    } else if (!button->interactable()) {
        error = "the button " + shown + " is not interactable";
    } else {
        button->Click();
    }
}

} // namespace

void RegisterUiScriptCommands(ScriptRunner& runner) {
    runner.Register("click", "click PATH", [](const Words& words, std::string& error) {
        if (words.size() != 2) {
            error = "expects an object path";
        } else if (GameObject* object = GameObject::Find(words[1]); !object) {
            error = "no active object at \"" + words[1] + "\"";
        } else {
            ClickButton(object->GetComponent<Button>(), words[1], error);
        }
        return ScriptRunner::FrameTask{};
    });
    runner.Register("button", "button TYPE.FIELD", [](const Words& words, std::string& error) {
        if (words.size() != 2) {
            error = "expects TYPE.FIELD";
        } else if (Button* button = ButtonInField(words[1], error)) {
            // Reached only with a button found; otherwise ButtonInField has already set error.
            ClickButton(button, words[1], error);
        }
        // An empty task means the script goes on before the same frame; success or failure is told
        // by error alone.
        return ScriptRunner::FrameTask{};
    });
}

} // namespace Engine

/*
 * Checks that UI components can be built from JSON, copied with Instantiate and loaded from asset
 * files. JSON goes through TreeBuilder in two steps: Build makes the objects, then ReadFields
 * fills in their fields and references, so a component may refer to an object further down the
 * tree. The sprite tests write small PNG, SVG and JSON files to a temporary folder, make it the
 * root of the AssetDatabase and load them by path without an extension. That root and the loaders
 * are global state, so the fixture sets them up and puts them back around each test.
 */
#include "UiTestSupport.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/ObjectTree.h"
#include "engine/automation/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace Engine;
using namespace UiTest;

namespace {

class UiReflectTest : public UiFixture {
protected:
    // Runs once per suite, not per test. SpriteLoaderTest inherits it and runs it again, so
    // RegisterEngineTypes has to bear more than one call in a process.
    static void SetUpTestSuite() { RegisterEngineTypes(); }
};

TEST_F(UiReflectTest, EveryUiTypeIsRegistered) {
    // These are the names that "type" uses in JSON. They need not match the class: UiImage goes by
    // "Image".
    for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "Image", "Text", "Button", "InputField",
                             "Animator", "Material", "Sprite"})
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
}

TEST_F(UiReflectTest, PrefabJsonSetsFieldsAndTheButtonsTargetGraphic) {
    // The Button sits on the root and its targetGraphic names a component of a child, so the
    // reference can only be resolved once the whole tree exists.
    const Json node = Json::parse(R"({
        "name": "StartButton",
        "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 150],
             "sizeDelta": [600, 200]},
            {"type": "Button", "interactable": false, "targetGraphic": {"path": "Face", "component": "Image"},
             "pressedColor": [0.5, 0.5, 0.5, 1]}
        ],
        "children": [
            {"name": "Face", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [1, 0, 0, 1], "cornerRadius": 24}]},
            {"name": "Label", "components": [
                {"type": "RectTransform"},
                {"type": "Text", "text": "开始游戏", "fontSize": 48, "horizontalAlignment": 1}]}
        ]})");
    TreeBuilder builder;
    std::string error;
    GameObject* prefab = builder.Build(node, nullptr, error);
    ASSERT_NE(prefab, nullptr) << error;
    // Paths such as "Face" are looked up from prefab, the root that Build has just returned.
    ASSERT_TRUE(builder.ReadFields(TreeRefResolver::ForPrefab(prefab), error)) << error;

    // The template stays as it is and only the clone goes under a canvas; the checks below look at
    // the clone.
    GameObject* clone = Instantiate(prefab, MakeCanvas()->transform());
    auto* button = clone->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    auto* face = clone->transform()->Find("Face")->gameObject()->GetComponent<UiImage>();
    EXPECT_EQ(button->targetGraphic.Get(), face); // remapped into the clone
    EXPECT_FLOAT_EQ(face->cornerRadius, 24.0f);
    EXPECT_EQ(face->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    auto* label = clone->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text, "开始游戏");
    EXPECT_EQ(label->horizontalAlignment, HorizontalAlignment::Center);
    EXPECT_EQ(clone->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0.0f, 150.0f));
    // The clone's disabled look is on its own face, not the template's.
    EXPECT_EQ(face->tint(), button->disabledColor);
}

TEST_F(UiReflectTest, InstantiateCopiesFieldsButNotListenersOrRuntimeState) {
    Canvas* canvas = MakeCanvas();
    Button* original = MakeButton("Buy", canvas->gameObject(), {0.0f, 0.0f}, {100.0f, 50.0f});
    int clicks = 0;
    original->onClick.AddListener([&] { ++clicks; });
    // Gives the original a material of its own at run time. The copy must start without one, which
    // the check on activeMaterial shows.
    original->gameObject()->GetComponent<UiImage>()->OwnMaterial().SetFloat("_CornerRadius", 8.0f);

    auto* animator = original->gameObject()->AddComponent<Animator>();
    AnimatorState pulse;
    pulse.name = "Pulse";
    // Tracks, keys and events are lists inside the states list, so the checks on the copy reach
    // down to the second key's 1.2 and the event's name.
    pulse.tracks.push_back({"", AnimatedProperty::Scale, {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.2f)}}});
    pulse.events.push_back({0.5f, "Half"});
    animator->states = {pulse};

    GameObject* copy = Instantiate(original->gameObject(), canvas->transform());
    auto* copiedButton = copy->GetComponent<Button>();
    EXPECT_EQ(copiedButton->onClick.listenerCount(), 0);
    // A reference within the copied object has to lead to the copy's image, or the new button
    // would tint the original.
    EXPECT_EQ(copiedButton->targetGraphic.Get(), copy->GetComponent<UiImage>());
    EXPECT_EQ(copy->GetComponent<UiImage>()->activeMaterial(), nullptr);
    const auto& states = copy->GetComponent<Animator>()->states;
    // Guards the indexing of states[0] below.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].tracks[0].keys[1].value, glm::vec4(1.2f));
    EXPECT_EQ(states[0].events[0].function, "Half");
}

// Gives each test a folder of its own as the asset root. TearDown undoes the set-up from the
// inside out: the database is reset before the files are deleted, and the base fixture goes last.
class SpriteLoaderTest : public UiReflectTest {
protected:
    void SetUp() override {
        UiReflectTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("hexvale_ui_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "icons");
        AssetDatabase::SetRoot(folder);
        // Sets the length in pixels of an SVG's longer side for these tests; the call without an
        // argument in TearDown goes back to the default.
        RegisterSpriteLoaders(128);
    }
    void TearDown() override {
        AssetDatabase::Reset();
        RegisterSpriteLoaders();
        std::filesystem::remove_all(folder);
        UiReflectTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(SpriteLoaderTest, LoadsPngAndRasterisesSvgAtTheChosenSize) {
    Image pixels;
    pixels.widthPixels = 3;
    pixels.heightPixels = 2;
    // 3 x 2 pixels of 4 bytes make 24 values. The fourth pixel has colour under an alpha of 0 and
    // the last two are mostly clear, so a loader that multiplied colour by alpha would not give
    // the same bytes back.
    pixels.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 0, 1, 2, 3, 4, 200, 100, 50, 25};
    ASSERT_TRUE(pixels.SavePng(folder / "icons" / "swatch.png"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(folder / "icons" / "coin.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
        << R"(<rect width="20" height="10" fill="#ffcc00"/></svg>)";

    auto* swatch = AssetDatabase::Load<Sprite>("icons/swatch");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->pixels().rgba, pixels.rgba);

    auto* coin = AssetDatabase::Load<Sprite>("icons/coin");
    ASSERT_NE(coin, nullptr);
    // The drawing is 20 x 10. Its longer side becomes 128, a factor of 6.4, and the shorter one 10
    // x 6.4 = 64.
    EXPECT_EQ(coin->widthPixels(), 128); // the longer side
    EXPECT_EQ(coin->heightPixels(), 64);
    const glm::u8vec4 middle = coin->pixels().PixelAt(64, 32);
    // The fill #ffcc00 is 255, 204, 0; the rectangle covers the whole drawing, so the middle is
    // opaque.
    EXPECT_EQ(middle, glm::u8vec4(255, 204, 0, 255));
}

TEST_F(SpriteLoaderTest, MaterialLoadsFromAnAssetFile) {
    std::ofstream(folder / "icons" / "Highlight.asset.json")
        << R"({"$type": "Material", "shader": "UI/MaskHole", "floats": {"_Slider": 80},
              "vectors": {"_Center": [270, 480, 0, 0]}})";
    auto* material = AssetDatabase::Load<Material>("icons/Highlight");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader, UiShaders::kMaskHole);
    // The hole is centred at x 270 with a _Slider of 80: x 300 is 30 away and inside, x 400 is 130
    // away and outside.
    EXPECT_TRUE(MaskHoleContains(*material, {300.0f, 480.0f}));
    EXPECT_FALSE(MaskHoleContains(*material, {400.0f, 480.0f}));
    // The file has no _Softness, so the fallback passed in comes back.
    EXPECT_EQ(material->GetFloat("_Softness", 2.0f), 2.0f);
}

TEST_F(SpriteLoaderTest, UnreadableFilesAreReportedNotFatal) {
    std::ofstream(folder / "icons" / "broken.png") << "not a png";
    ScopedLogCapture log;
    EXPECT_EQ(AssetDatabase::Load<Sprite>("icons/broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "icons/broken"));
}

TEST_F(SpriteLoaderTest, ImageTakesASpriteByAssetReference) {
    Image pixels;
    pixels.widthPixels = pixels.heightPixels = 1;
    pixels.rgba = {10, 20, 30, 255};
    ASSERT_TRUE(pixels.SavePng(folder / "icons" / "dot.png"));
    TreeBuilder builder(AssetDatabase::PrefabSource());
    std::string error;
    const Json node = Json::parse(R"({"name": "Dot", "components": [
        {"type": "RectTransform"}, {"type": "Image", "sprite": {"asset": "icons/dot"}}]})");
    GameObject* prefab = builder.Build(node, nullptr, error); // reads from node until ReadFields
    ASSERT_NE(prefab, nullptr) << error;
    TreeRefResolver refs = TreeRefResolver::ForPrefab(prefab);
    // The resolver made for a prefab handles paths inside it; references by "asset" need these
    // lookups, so they must be attached before ReadFields.
    AssetDatabase::AttachAssetLookups(refs);
    ASSERT_TRUE(builder.ReadFields(refs, error)) << error;
    // Compares pointers: loading the same path again has to give the same Sprite object, not a
    // second one.
    EXPECT_EQ(prefab->GetComponent<UiImage>()->sprite.Get(), AssetDatabase::Load<Sprite>("icons/dot"));
}

} // namespace

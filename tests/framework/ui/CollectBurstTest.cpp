/*
 * Fires bursts of collectible items at a target and checks how many appear, where they start,
 * which sprite they carry and how they travel back to the pool. Each call to ShowCollectiveItem
 * draws a count, fills itemList with that burst's items under the target and leaves tweens to pop
 * them in, fly them and return them. The tests narrow the manager's random ranges to one value
 * when they need an exact result, or repeat bursts and gather the values seen when they check a
 * whole range. Time passes only through RunSeconds, so a burst stays at its starting pose until a
 * test advances it.
 */
#include "UiTestSupport.h"
#include "engine/math/Euler.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UICollectiveItemTween.h"

#include <memory>
#include <set>

using namespace Engine;
using namespace UiTest;
using CorvoStudio::Frame::_02_Manager::UICollectiveItemTween;

namespace {

// A burst item template and a target on layer02, up in the top-left part of the screen.
class CollectBurstTest : public UiManagerFixture {
protected:
    void SetUp() override {
        UiManagerFixture::SetUp();
        // The template lives in the template store, outside the live scene. Its scale is zero, so
        // items start invisible and the pop-in has something to grow from.
        GameObject* item = GameObject::CreateInScene("CollectiveItem", World::TemplateStore());
        item->transform()->SetLocalScale(glm::vec3(0.0f));
        item->AddComponent<RectTransform>()->sizeDelta = {40.0f, 40.0f};
        item->AddComponent<UiImage>();
        item->AddComponent<UICollectiveItemTween>();
        ui->collectivItemPrefab = item;
        target = GameObject::Create("TileNum", ui->layer02->transform());
        auto* rect = target->AddComponent<RectTransform>();
        // Both anchors sit on the parent's top-left corner, which puts the target 120 units right
        // of it and 80 below.
        rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
        rect->anchoredPosition = {120.0f, -80.0f};
    }

    // A new burst replaces itemList, so a test that needs the earlier items must take this set
    // before firing again.
    std::set<GameObject*> ItemObjects() const {
        std::set<GameObject*> objects;
        for (const auto& image : ui->itemList)
            objects.insert(image->gameObject());
        return objects;
    }
    // Returned items wait under a child of PoolRoot that bears the template's name. Before that
    // child exists the answer is 0.
    int WaitingInPool() const {
        Transform* pool = pools->PoolRoot->transform()->Find("CollectiveItem");
        return pool ? pool->childCount() : 0;
    }

    GameObject* target = nullptr;
};

TEST_F(CollectBurstTest, TheCountComesFromItemRandNumWithTheTopLeftOut) {
    struct Case {
        glm::ivec2 range;
        std::set<int> sizes;
    };
    // Equal ends give exactly that many; so does an inverted range (its low end).
    for (const Case& c : {Case{{3, 6}, {3, 4, 5}}, Case{{4, 4}, {4}}, Case{{6, 3}, {6}}, Case{{1, 2}, {1}}}) {
        // With even odds for three sizes, forty bursts miss one of them less than once in a
        // million runs.
        ui->itemRandNum = c.range;
        std::set<int> seen;
        for (int burst = 0; burst < 40; ++burst) {
            ui->ShowCollectiveItem(target);
            EXPECT_EQ(static_cast<int>(ui->itemList.size()), ui->itemNum);
            seen.insert(ui->itemNum);
        }
        EXPECT_EQ(seen, c.sizes) << "itemRandNum (" << c.range.x << ", " << c.range.y << ")";
    }
}

TEST_F(CollectBurstTest, ItemsStartAroundTheCanvasCentreTurnedAndUnderTheTarget) {
    ui->itemRandNum = {2, 3};
    // Equal ends leave the draw a single value, so both items must start 15 right of and 15 above
    // the centre, turned by 20 degrees: (285, 495) on a 540 x 960 screen.
    ui->positionMin = ui->PositionMax = 15;
    ui->ratationMin = ui->rotationMax = 20;
    ui->ShowCollectiveItem(target);
    ASSERT_EQ(ui->itemList.size(), 2u);
    for (const auto& image : ui->itemList) {
        RectTransform* rect = image->rectTransform();
        rect->ApplyLayoutUpwards(); // the layout must agree with where the item was put
        EXPECT_EQ(image->gameObject()->parent(), target);
        const glm::vec3 position = image->transform()->position();
        EXPECT_NEAR(position.x, kScreenPixels.x / 2.0f + 15.0f, 0.01f);
        EXPECT_NEAR(position.y, kScreenPixels.y / 2.0f + 15.0f, 0.01f);
        EXPECT_NEAR(image->transform()->eulerAngles().z, 20.0f, 0.01f);
    }
}

TEST_F(CollectBurstTest, RangesIncludeBothEnds) {
    // Five items a burst over thirty bursts give 150 draws, plenty for three offsets and two
    // turns.
    ui->itemRandNum = {5, 6};
    ui->positionMin = -1;
    ui->PositionMax = 1;
    ui->ratationMin = 0;
    ui->rotationMax = 1;
    std::set<int> offsets, turns;
    for (int burst = 0; burst < 30; ++burst) {
        ui->ShowCollectiveItem(target);
        for (const auto& image : ui->itemList) {
            // Positions come back through float transforms, so they are rounded before they go
            // into the set of whole offsets.
            offsets.insert(
                static_cast<int>(std::lround(image->transform()->position().x - kScreenPixels.x / 2.0f)));
            turns.insert(static_cast<int>(std::lround(image->transform()->eulerAngles().z)));
        }
    }
    EXPECT_EQ(offsets, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(turns, (std::set<int>{0, 1}));
}

// The pick used to stop one short of the list's end.
TEST_F(CollectBurstTest, EverySpriteOfTheListCanBePickedTheLastOneToo) {
    // The owned list keeps the sprites alive while the Refs and the items' images point at them,
    // so it has to outlast the bursts.
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<Ref<Sprite>> sprites;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<Sprite>());
        sprites.emplace_back(owned.back().get());
    }
    struct Case {
        size_t listSize;
    };
    // A list of one sprite is the edge case: index 0 is then both the first and the last choice.
    for (const Case& c : {Case{3}, Case{1}}) {
        const std::vector<Ref<Sprite>> list(sprites.begin(), sprites.begin() + static_cast<long>(c.listSize));
        std::set<const Sprite*> picked;
        for (int burst = 0; burst < 20; ++burst) {
            ui->ShowCollectiveItem(target, list);
            for (const auto& image : ui->itemList)
                picked.insert(image->sprite.Get());
        }
        std::set<const Sprite*> all;
        for (const auto& sprite : list)
            all.insert(sprite.Get());
        EXPECT_EQ(picked, all) << c.listSize << " sprites";
    }
}

TEST_F(CollectBurstTest, ItemsPopInThenFlyOneDelayApartAndGoBackToThePool) {
    ui->itemRandNum = {2, 3};
    ui->tweenDelay = 0.5f;
    // With no random offset both items begin at the same place, so one start value serves for
    // both.
    ui->positionMin = ui->PositionMax = 0;
    ui->ShowCollectiveItem(target);
    ASSERT_EQ(ui->itemList.size(), 2u);
    // These Refs are held apart from itemList and turn empty if an item is destroyed, which lets
    // the end of the test tell pooling from destruction.
    Ref<UiImage> first = ui->itemList[0], second = ui->itemList[1];
    const glm::vec2 start = second->rectTransform()->anchoredPosition;
    EXPECT_EQ(first->rectTransform()->anchoredPosition, start);

    RunSeconds(UICollectiveItemTween::kPopInSeconds - 0.1f);
    EXPECT_GT(second->transform()->localScale().x, 0.5f) << "popping in";
    EXPECT_EQ(first->rectTransform()->anchoredPosition, start) << "no flight before the pop-in ends";

    // The first has no delay: it flies as soon as it has popped in; the second waits 0.5 s.
    RunSeconds(0.1f + 0.3f);
    EXPECT_NE(first->rectTransform()->anchoredPosition, start) << "the first is on its way";
    EXPECT_NEAR(second->transform()->localScale().x, 1.0f, 1e-4f) << "the second popped in fully";
    EXPECT_EQ(second->rectTransform()->anchoredPosition, start) << "and waits its delay";

    // The second item lands 0.5 s plus one flight after the pop-in. The clock already stands 0.3 s
    // past the pop-in, so this run leaves 0.3 s to spare.
    RunSeconds(0.5f + UICollectiveItemTween::kFlightSeconds);
    for (const Ref<UiImage>& item : {first, second}) {
        ASSERT_TRUE(item) << "pooled, not destroyed";
        EXPECT_FALSE(item->gameObject()->activeSelf());
        EXPECT_EQ(item->rectTransform()->anchoredPosition, glm::vec2(0.0f));
    }
    EXPECT_EQ(WaitingInPool(), 2);
}

TEST_F(CollectBurstTest, ASecondBurstDuringTheFirstLeavesTheFirstToFinish) {
    ui->ShowCollectiveItem(target);
    const std::set<GameObject*> firstBurst = ItemObjects();
    RunSeconds(0.5f);
    ui->ShowCollectiveItem(target);
    const std::set<GameObject*> secondBurst = ItemObjects();
    for (GameObject* item : secondBurst)
        EXPECT_FALSE(firstBurst.contains(item)) << "itemList holds the new burst only";

    // Long enough for both bursts to land. The pool must then hold every item of the two, so the
    // second burst cut none of the first short.
    RunSeconds(3.0f);
    EXPECT_EQ(WaitingInPool(), static_cast<int>(firstBurst.size() + secondBurst.size()));

    // This range gives exactly three items. The check holds only while the two earlier bursts have
    // left at least three in the pool.
    ui->itemRandNum = {3, 4};
    ui->ShowCollectiveItem(target);
    for (GameObject* item : ItemObjects())
        EXPECT_TRUE(firstBurst.contains(item) || secondBurst.contains(item)) << "reused, nothing new made";
}

TEST_F(CollectBurstTest, ABurstWithoutTargetOrTemplateIsReported) {
    GameObject* noRect = GameObject::Create("NotUi");
    // The last row takes the template away for good, so it has to stay last; the rows before it
    // must fail for the target alone.
    const std::tuple<const char*, std::function<void()>> cases[] = {
        {"no target", [this] { ui->ShowCollectiveItem(nullptr); }},
        {"target without a rectangle", [&] { ui->ShowCollectiveItem(noRect); }},
        {"no template",
         [this] {
             ui->collectivItemPrefab = nullptr;
             ui->ShowCollectiveItem(target);
         }},
    };
    // A successful burst comes first, so the first failing call has a filled list and a count
    // above zero to clear.
    ui->ShowCollectiveItem(target);
    for (const auto& [what, call] : cases) {
        ScopedLogCapture log;
        call();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << what;
        EXPECT_TRUE(ui->itemList.empty()) << what;
        EXPECT_EQ(ui->itemNum, 0) << what;
    }
}

} // namespace

namespace {

// The scene's canvas is laid out at 1080 x 1920 and shown at 540 x 960: burst offsets are
// canvas units, so on screen they shrink with the canvas.
TEST_F(CollectBurstTest, OffsetsScaleWithTheCanvas) {
    // The new resolution takes effect only through Init. The canvas scale becomes 540 / 1080 =
    // 0.5, so an offset of 40 units shows as 20 pixels and the item sits at (290, 500).
    ui->_referenceResolutions = {1080.0f, 1920.0f};
    ui->Init();
    ui->positionMin = ui->PositionMax = 40;
    ui->itemRandNum = {1, 2};
    ui->ShowCollectiveItem(target);
    ASSERT_EQ(ui->itemList.size(), 1u);
    const glm::vec3 position = ui->itemList[0]->transform()->position();
    EXPECT_NEAR(position.x, kScreenPixels.x / 2.0f + 20.0f, 0.01f);
    EXPECT_NEAR(position.y, kScreenPixels.y / 2.0f + 20.0f, 0.01f);
}

} // namespace

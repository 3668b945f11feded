// The Ramadan postcard drawn from the generated art as the player sees it, on a notched
// iPhone, the desktop and an iPad, over an event map that takes its hand-back. The pictures go
// to $PV_SHOT_DIR, else "postcard_shots" in this run's shot folder, for a look; the card must
// stay on the screen, the island's day buttons inside the card, and its texts inside the card.
#include <gtest/gtest.h>

#include <functional>

#include "events/home_dressing.hpp"
#include "events/monthly_cards.hpp"
#include "events/scene_postcard.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "map/cards.hpp"
#include "map/flag.hpp"
#include "map/level_button.hpp"
#include "map/map_part.hpp"
#include "map/award_card_receiver.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "support/shot_fixture.hpp"

namespace {

struct EventMap : platform::Scene, AwardCardReceiver {
  void create(const platform::Json&) override {
    const auto& ca = platform::Runtime::current().stage().content();
    auto sea = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
  void awardCardClosed(const std::string&, const platform::Ref<platform::DisplayObject>&) override {}
};

class PostcardShots : public ShotTest, public testing::WithParamInterface<const char*> {
 protected:
  PostcardShots() : ShotTest("postcard_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::device::setProfile(*platform::device::profileNamed(GetParam()));
    comm_device::reload();
    const auto& area = comm_device::contentArea();
    startRuntime(area.width, area.height);
    rt_->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    rt_->scenes().registerScene("event_map", [] { return std::make_unique<EventMap>(); });
    home_dressing::install();
    rt_->scenes().go("event_map");
    rt_->advance(20);
  }
  void TearDown() override {
    platform::device::reset();
    comm_device::reload();
    ShotTest::TearDown();
  }

  // The event's card earned at its award level, its postcard opened over the map and drawn
  // once every day button is in; the card on the screen and its texts inside it.
  enum class Card { Ramadan, Worldcup, World };
  void showCard(Card kind, const std::string& shot) {
    platform::Json params = platform::Json::object();
    if (kind == Card::World) {
      cards::levelFinished(cards::cards().front().awardFor, true);
    } else {
      const bool isRamadan = kind == Card::Ramadan;
      monthlyCards::levelFinished(isRamadan ? 31 : 30, isRamadan, !isRamadan);
      params = platform::Json{{"monthly", true}, {isRamadan ? "isRamadan" : "isWorldcup", true}};
    }
    platform::SceneOptions o;
    o.isModal = true;
    o.effect = platform::SceneEffect::FromBottom;
    o.time = 500;
    o.params = params;
    ASSERT_TRUE(rt_->scenes().showOverlay(scene_postcard::kName, o));
    rt_->advance(5000);
    auto* p = dynamic_cast<scene_postcard*>(rt_->scenes().overlay());
    ASSERT_TRUE(p && p->frame && p->island) << shot;
    expectInsideCard(*p);
    shoot(std::string(GetParam()) + "_" + shot + ".png");
  }
  void expectInsideCard(scene_postcard& postcard) {
    auto* p = &postcard;
    const auto& ca = rt_->stage().content();
    const auto card = p->frame->contentBounds();
    EXPECT_GE(card.xMin, 0);
    EXPECT_LE(card.xMax, ca.width);
    EXPECT_GE(card.yMin, 0);
    EXPECT_LE(card.yMax, ca.height);
    std::function<void(const platform::Ref<platform::DisplayObject>&)> walk = [&](const auto& obj) {
      if (auto t = std::dynamic_pointer_cast<platform::Text>(obj); t && !t->text().empty() && t->alpha > 0) {
        const auto b = t->contentBounds();
        EXPECT_GE(b.xMin, card.xMin) << t->text();
        EXPECT_LE(b.xMax, card.xMax) << t->text();
      }
      if (auto g = std::dynamic_pointer_cast<platform::Group>(obj))
        for (const auto& c : g->children()) walk(c);
    };
    walk(p->container);
    const PartDrawing* drawing = nullptr;
    std::function<void(const platform::Ref<platform::DisplayObject>&)> seek = [&](const auto& obj) {
      if (auto d = std::dynamic_pointer_cast<PartDrawing>(obj)) drawing = d.get();
      if (auto g = std::dynamic_pointer_cast<platform::Group>(obj))
        for (const auto& c : g->children())
          if (!drawing) seek(c);
    };
    seek(p->island);
    ASSERT_TRUE(drawing && drawing->bg);
    const auto picture = drawing->bg->contentBounds();
    for (const auto& button : drawing->levels) {
      if (button == drawing->awardLevel) continue;  // the award level may stand above the island
      const auto at = button->localToContent(0, 0);
      EXPECT_TRUE(at.x > picture.xMin && at.x < picture.xMax && at.y > picture.yMin && at.y < picture.yMax)
          << "a level button off the island at " << at.x << ", " << at.y;
    }
    if (drawing->flag) {
      const auto flag = drawing->flag->upBounds();
      EXPECT_GE(flag.xMin, card.xMin) << "the flag";
      EXPECT_LE(flag.xMax, card.xMax) << "the flag";
      EXPECT_GE(flag.yMin, p->island->contentBounds().yMin - 1) << "the flag under the name";
    }
  }
};

TEST_P(PostcardShots, Ramadan) { showCard(Card::Ramadan, "ramadan_postcard"); }
TEST_P(PostcardShots, Worldcup) { showCard(Card::Worldcup, "worldcup_postcard"); }
TEST_P(PostcardShots, WorldIsland) { showCard(Card::World, "world_postcard"); }

INSTANTIATE_TEST_SUITE_P(Devices, PostcardShots, testing::Values("iphone-x", "desktop", "ipad"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (auto& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace

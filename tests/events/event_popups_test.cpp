// The event popups: the wordings of the unlock hour and the days left, the introductions'
// texts per island, the reward popups' lines and closing counts, what each popup asks of the
// presenter, the ways out, the prize box that swallows taps, the content scale and the
// decoration row along the popup's top edge.
#include <gtest/gtest.h>

#include <cmath>

#include "daily/daily_progress.hpp"
#include "events/event_popup_parts.hpp"
#include "events/monthly_popup.hpp"
#include "events/ramadan_popup.hpp"
#include "event_popups_fixture.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "ui/widgets/rotated_text.hpp"

namespace {

using platform::Json;
using platform::Ref;
using event_popup_tests::EventPopupsTest;

TEST(EventPopupWordings, UnlockHourAndDaysLeft) {
  const std::pair<std::optional<int>, const char*> hours[] = {
      {0, "منتصف الليل"},
      {12, "منتصف النهار"},
      {3, " الساعة 3 منتصف الليل"},
      {4, " الساعة 4 صباحاً"},
      {11, " الساعة 11 صباحاً"},
      {13, " الساعة 1 نهاراً"},
      {16, " الساعة 4 نهاراً"},
      {17, " الساعة 5 مساءً"},
      {20, " الساعة 8 مساءً"},
      {23, " الساعة 11 مساءً"},
      {std::nullopt, " الساعة 6 مساءً"},  // no start date: 18
  };
  for (const auto& [h, wording] : hours) EXPECT_EQ(eventPopups::unlockHourWording(h), wording) << h.value_or(-1);

  const std::pair<std::optional<int>, const char*> days[] = {
      {std::nullopt, ""},
      {0, "اليوم للمرة الأخيرة"},
      {-1, "اليوم للمرة الأخيرة"},
      {1, "اليوم للمرة الأخيرة"},
      {2, "ليومين إضافيين"},
      {3, "ل 3 أيام إضافية"},
      {11, "ل 11 أيام إضافية"},
  };
  for (const auto& [n, wording] : days) EXPECT_EQ(eventPopups::remainingDaysWording(n), wording) << n.value_or(-99);
}

TEST(EventPopupWordings, ContentScale) {
  EXPECT_DOUBLE_EQ(eventPopups::contentScale(640), 0.8);
  EXPECT_DOUBLE_EQ(eventPopups::contentScale(657), 657.0 / 800);
  EXPECT_DOUBLE_EQ(eventPopups::contentScale(720), 1);  // exactly 0.9
  EXPECT_DOUBLE_EQ(eventPopups::contentScale(1066), 1);
}

class EventPopups : public EventPopupsTest {};

// Each island's introduction words the hour its own levels open at (the time of day of its
// own start), and its farewell the days left; a farewell without a count keeps the two
// spaces around the missing wording.
TEST_F(EventPopups, IntroductionTexts) {
  useRemote({{"worldcupStart", Json("18 Nov 2022 15:00:00").dump()},
             {"monthlyEnabled", "true"},
             {"monthlyIslands", Json::array({Json::array({"1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00", "mi_test"})}).dump()},
             {"mi_test", Json{{"parts", 2}}.dump()}});
  setNow("10 Mar 2024 12:00:00");
  struct Case {
    std::function<void()> open;
    const char* text;
  } cases[] = {
      {[] { RamadanPopup::showIntro({}); },
       "كل يوم من أيام رمضان المبارك سيتم كشف مرحلة جديدة عند  الساعة 8 مساءً إجمع النجوم واربح مساعدات مجانية"},
      {[] { RamadanPopup::showIntro({.afterRamadan = true, .remain = 3}); },
       "سيتم إظهار جزيرة رمضان ل 3 أيام إضافية ثم تختفي! :("},
      {[] { RamadanPopup::showIntro({.afterRamadan = true}); }, "سيتم إظهار جزيرة رمضان  ثم تختفي! :("},
      {[] { MonthlyPopup::showIntro({.isWorldcup = true}); },
       "سيتم كشف مرحلة جديدة كل يوم عند  الساعة 3 نهاراً\nإجمع النجوم واربح مساعدات مجانية"},
      {[] { MonthlyPopup::showIntro({.afterMonth = true, .remain = 2, .isWorldcup = true}); },
       "سيتم إظهار جزيرة كأس العالم ليومين إضافيين ثم تختفي! :("},
      {[] { MonthlyPopup::showIntro({}); },
       "في بداية كل شهر جزيرة جديدة ومرحلة جديدة يتم كشفها يومياً عند منتصف الليل\nإجمع النجوم واربح مساعدات مجانية"},
      {[] { MonthlyPopup::showIntro({.afterMonth = true, .remain = 0}); },
       "سيتم إظهار جزيرة الشهر السابق اليوم للمرة الأخيرة ثم تختفي! :("},
  };
  for (const auto& c : cases) {
    c.open();
    rt->advance(50);
    ASSERT_TRUE(modal()) << c.text;
    EXPECT_EQ(popupText("introText"), c.text);
    closeByBack();
  }
}

TEST_F(EventPopups, AnUnreadableRamadanStartOpensAtSixInTheEvening) {
  useRemote({{"ramadanStart", Json("next week").dump()}});
  RamadanPopup::showIntro({});
  rt->advance(50);
  EXPECT_NE(popupText("introText").find("عند  الساعة 6 مساءً إجمع"), std::string::npos) << popupText("introText");
}

TEST_F(EventPopups, RewardInfoLines) {
  for (bool ramadan : {true, false}) {
    if (ramadan) {
      RamadanPopup::showRewardInfo(60, 2, 50);
    } else {
      MonthlyPopup::showRewardInfo(87, 3, 90);
    }
    rt->advance(50);
    EXPECT_EQ(popupText("line1"), ramadan ? "إجمع 60 نجمة" : "إجمع 87 نجمة");
    EXPECT_EQ(popupText("line2"), ramadan ? "في مراحل رمضان لتربح" : "في مراحل الشهر لتربح");
    EXPECT_EQ(popupText("line3"), ramadan ? "الجائزة الفضية" : "الجائزة الذهبية");
    EXPECT_EQ(popupText("prizeAmount"), ramadan ? "50 ذهبة" : "90 ذهبة");
    auto coins = std::dynamic_pointer_cast<platform::Image>(inPopup("prizeCoins"));
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->file, ramadan ? "res/wheel/prize_coins3.png" : "res/ui2/ramadan/popups/prize_coins_big.png");
    EXPECT_DOUBLE_EQ(coins->xScale, ramadan ? 1 : 0.95);
    // The lines one under another, 0.72 of the first line's height apart.
    const double h = inPopup("line1")->height();
    EXPECT_NEAR(inPopup("line2")->y - inPopup("line1")->y, 0.72 * h, 1e-9);
    EXPECT_NEAR(inPopup("line3")->y - inPopup("line2")->y, 0.72 * h, 1e-9);
    closeByBack();
  }
}

// With the built-in thresholds 30, 60, 87 and 100 the closing count starts from the paid
// milestone's threshold, and the gold one counts to 90; with 30, 60 and 90 the third has no
// next milestone and the all-prizes lines count the island's own stars.
TEST_F(EventPopups, RewardGrantedClosingLines) {
  setNow("25 Feb 2026 12:00:00");  // Ramadan day 8; the World Cup long over, with its 30 days
  dailyProgress::dailySolved(*::date::parse("2026-02-18"), 2);  // Ramadan level 1
  dailyProgress::dailySolved(*::date::parse("2026-02-19"), 3);  // Ramadan level 2
  dailyProgress::dailySolved(*::date::parse("2022-11-19"), 1);  // World Cup level 1
  struct Case {
    int required, milestone;
    std::optional<int> next;
    bool ramadan, worldcup;
    const char* closing;
    const char* nextIcon;  // nullptr: no next-prize line
    const char* allStars;  // nullptr: no all-prizes lines
  } cases[] = {
      {30, 1, 60, true, false, "إجمع 30 نجمة أخرى", "res/ui2/ramadan/map_ui/milestone_2_fill.png", nullptr},
      {60, 2, 87, false, false, "إجمع 27 نجمة أخرى", "res/ui2/ramadan/map_ui/milestone_3_fill.png", nullptr},
      {87, 3, 100, true, false, "إجمع 3 نجمة أخرى", nullptr, nullptr},
      {90, 3, std::nullopt, true, false, "رائـع قمت بحصد جميع الجوائز وجمعت ", nullptr, "5 نجمة!!"},
      {90, 3, std::nullopt, false, true, "رائـع قمت بحصد جميع الجوائز وجمعت ", nullptr, "1 نجمة!!"},
      {90, 3, std::nullopt, false, false, "رائـع قمت بحصد جميع الجوائز وجمعت ", nullptr, "0 نجمة!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closing + std::string(" ") + std::to_string(c.required));
    if (c.ramadan) {
      RamadanPopup::showRewardGranted(c.required, c.milestone, 40, c.next, {});
    } else {
      MonthlyPopup::showRewardGranted(c.required, c.milestone, 40, c.next, {}, c.worldcup);
    }
    rt->advance(50);
    EXPECT_EQ(popupText("congrats"), "مبـــروك");
    EXPECT_EQ(popupText("won"), "ربـحـت:");
    EXPECT_EQ(popupText("prizeAmount"), "40 ذهبة");
    EXPECT_EQ(popupText("closing"), c.closing);
    auto icon = std::dynamic_pointer_cast<platform::Image>(inPopup("nextIcon"));
    EXPECT_EQ(bool(inPopup("nextPrize")), c.nextIcon != nullptr);
    if (c.nextIcon) {
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->file, c.nextIcon);
      EXPECT_LT(icon->x, inPopup("nextPrize")->x) << "the icon to the left of its label";
    }
    EXPECT_EQ(popupText("allStars"), c.allStars ? c.allStars : "-");
    if (c.allStars) {
      auto stars = std::dynamic_pointer_cast<platform::Text>(inPopup("allStars"));
      const auto y = colors::toRGB(colors::yellow);
      EXPECT_DOUBLE_EQ(stars->fill.r, y->r);
      EXPECT_DOUBLE_EQ(stars->fill.b, y->b);
      EXPECT_GT(stars->fontSize(), std::dynamic_pointer_cast<platform::Text>(inPopup("closing"))->fontSize());
    }
    closeByBack();
  }
}

// What every popup asks of the presenter, and its look.
TEST_F(EventPopups, PresenterOptions) {
  const double middle = rt->stage().content().height / 2;
  struct Case {
    const char* name;
    std::function<void()> open;
    double height;
    const char* sound;
    const char* button;
    std::optional<double> popupY;  // none: the presenter's default
  } cases[] = {
      {"rewardInfo", [] { RamadanPopup::showRewardInfo(30, 1, 30); }, 619, "dialogAppear", "", std::nullopt},
      {"rewardInfo", [] { MonthlyPopup::showRewardInfo(30, 1, 30); }, 619, "dialogAppear", "", std::nullopt},
      {"rewardGranted", [] { RamadanPopup::showRewardGranted(30, 1, 30, 60); }, 619, "tada", "", std::nullopt},
      {"rewardGranted", [] { MonthlyPopup::showRewardGranted(30, 1, 30, 60); }, 619, "tada", "", std::nullopt},
      {"eventIntro", [] { RamadanPopup::showIntro({}); }, 619, "tada", "رائــع", middle},
      {"eventIntro", [] { MonthlyPopup::showIntro({}); }, 540, "tada", "رائــع", middle},
      {"eventIntro", [] { MonthlyPopup::showIntro({.isWorldcup = true}); }, 540, "tada", "رائــع", middle},
      {"eventNews", [] { RamadanPopup::showGeneric("عنوان", "نص", true); }, 619, "tada", "حسنــا", middle},
      {"eventNews", [] { MonthlyPopup::showGeneric("عنوان", "نص", false); }, 619, "tada", "حسنــا", middle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.height));
    c.open();
    rt->advance(50);
    auto* m = modal();
    ASSERT_TRUE(m);
    const PopupOptions& o = m->options();
    EXPECT_EQ(o.contentGroup->name, c.name);
    EXPECT_DOUBLE_EQ(*o.width, 626);
    EXPECT_DOUBLE_EQ(*o.height, c.height);
    EXPECT_DOUBLE_EQ(*o.buttonWidth, 230);
    EXPECT_TRUE(o.skipBg);
    EXPECT_TRUE(o.closeable);
    ASSERT_TRUE(o.closeButton);
    EXPECT_EQ(o.closeButton->name, "close");
    EXPECT_EQ(*o.sound, c.sound);
    EXPECT_EQ(o.positiveText, c.button);
    EXPECT_DOUBLE_EQ(*o.popupY, c.popupY.value_or(0.4 * rt->stage().content().height));
    EXPECT_FALSE(m->popupView()->bg) << "no frame of the presenter's own";
    closeByBack();
  }
}

// The introductions' looks: Ramadan's frame picture, decorations and title picture; the
// monthly one's shared dialog frame with an arched title over the calendar icon, the World
// Cup's ball dropping in from a screen height above after 500 ms.
TEST_F(EventPopups, IntroductionLooks) {
  RamadanPopup::showIntro({});
  rt->advance(50);
  EXPECT_TRUE(inPopup("frame") && std::dynamic_pointer_cast<platform::Image>(inPopup("frame")));
  EXPECT_TRUE(inPopup("ramadanDecor"));
  EXPECT_TRUE(inPopup("ramadanTitle"));
  EXPECT_FALSE(inPopup("archedTitle"));
  closeByBack();

  MonthlyPopup::showIntro({});
  rt->advance(50);
  auto frame = std::dynamic_pointer_cast<comm::utils::DialogFrame>(inPopup("frame"));
  ASSERT_TRUE(frame);
  EXPECT_DOUBLE_EQ(frame->frameHeight(), 540);
  EXPECT_EQ(frame->closeIcon, modal()->options().closeButton) << "the frame's own close icon closes the popup";
  EXPECT_FALSE(inPopup("ramadanDecor"));
  EXPECT_TRUE(inPopup("calendarIcon"));
  auto arch = std::dynamic_pointer_cast<RotatedText>(inPopup("archedTitle"));
  ASSERT_TRUE(arch);
  std::vector<std::string> pieces;
  for (const auto& t : arch->texts) pieces.push_back(t->text());
  EXPECT_EQ(pieces, (std::vector<std::string>{"جز", "ير", "ة", " ", "جد", "يد", "ة", " ", "كل", " ", "شهر", " ", "!!!"}));
  auto text = std::dynamic_pointer_cast<platform::Text>(inPopup("introText"));
  const auto blue = colors::toRGB(colors::textBlue);
  EXPECT_DOUBLE_EQ(text->fill.b, blue->b);
  EXPECT_EQ(text->font(), "tileFont");
  closeByBack();

  MonthlyPopup::showIntro({.isWorldcup = true});
  rt->advance(1);
  pieces.clear();
  for (const auto& t : std::dynamic_pointer_cast<RotatedText>(inPopup("archedTitle"))->texts) pieces.push_back(t->text());
  EXPECT_EQ(pieces, (std::vector<std::string>{"جز", "ير", "ة", " ", "كأ", "س", " ", "العا", "لم"}));
  auto ball = inPopup("ball");
  ASSERT_TRUE(ball);
  const double startY = ball->y;
  rt->advance(499);
  EXPECT_DOUBLE_EQ(ball->y, startY) << "waits 500 ms";
  rt->advance(1100);
  EXPECT_NEAR(ball->y - startY, rt->stage().content().height, 1e-6);
  EXPECT_DOUBLE_EQ(ball->xScale, 1.2);
  EXPECT_FALSE(inPopup("calendarIcon"));
  closeByBack();
}

// The close icon and the back key close a popup and call the caller's function; a tap on the
// prize box and on the dark backdrop does nothing.
TEST_F(EventPopups, WaysOutAndTapsThatDoNothing) {
  int closed = 0;
  RamadanPopup::showRewardGranted(30, 1, 30, 60, [&] { ++closed; });
  rt->advance(600);
  tap(inPopup("prizeBox"));
  rt->advance(600);
  rt->input().tapAt(20, 20);  // the dark backdrop, around the popup
  rt->advance(600);
  ASSERT_TRUE(modal());
  EXPECT_FALSE(modal()->isClosing());
  EXPECT_EQ(closed, 0);
  tap(inPopup("close"));
  rt->advance(800);
  EXPECT_FALSE(modal());
  EXPECT_EQ(closed, 1);

  MonthlyPopup::showRewardGranted(30, 1, 30, 60, [&] { ++closed; });
  rt->advance(600);
  closeByBack();
  EXPECT_FALSE(modal());
  EXPECT_EQ(closed, 2);

  // The monthly introduction's frame icon closes it as the button does.
  MonthlyPopup::showIntro({});
  rt->advance(600);
  tap(inPopup("close"));
  rt->advance(800);
  EXPECT_FALSE(modal());
}

TEST_F(EventPopups, PrizeBoxPieces) {
  struct Case {
    double w, h;
    int sides, centres;
  } cases[] = {{530, 140, 4, 1}, {112, 150, 2, 0}, {300, 100, 2, 0}, {100, 100, 0, 0}};
  for (const auto& c : cases) {
    auto parent = platform::display::newGroup(layer());
    auto box = eventPopups::prizeBox(parent, c.w, c.h, 30, 1);
    auto frame = std::dynamic_pointer_cast<platform::Group>(find(box, "prizeFrame"));
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->alpha, 0.5);
    int corners = 0, sides = 0, centres = 0;
    const double iw = std::max(0.0, c.w - 112), ih = std::max(0.0, c.h - 112);
    for (const auto& p : frame->children()) {
      auto img = std::dynamic_pointer_cast<platform::Image>(p);
      ASSERT_TRUE(img);
      if (img->file.find("corner") != std::string::npos) {
        ++corners;
        EXPECT_DOUBLE_EQ(std::abs(img->x), (iw + 56) / 2);
        EXPECT_DOUBLE_EQ(std::abs(img->y), (ih + 56) / 2);
        // Turned clockwise from the top-left corner: top-right 90, bottom-right 180, bottom-left 270.
        const double turn = img->y < 0 ? (img->x < 0 ? 0 : 90) : (img->x > 0 ? 180 : 270);
        EXPECT_DOUBLE_EQ(img->rotation, turn);
      } else if (img->file.find("side") != std::string::npos) {
        ++sides;
        const auto b = img->contentBounds();  // as it shows, after its turn
        const bool horizontal = img->rotation == 0 || img->rotation == 180;
        EXPECT_NEAR(b.width(), horizontal ? iw : 56, 1e-6);
        EXPECT_NEAR(b.height(), horizontal ? 56 : ih, 1e-6);
      } else {
        ++centres;
        EXPECT_DOUBLE_EQ(img->width(), iw);
        EXPECT_DOUBLE_EQ(img->height(), ih);
      }
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(sides, c.sides) << c.w << " x " << c.h;
    EXPECT_EQ(centres, c.centres) << c.w << " x " << c.h;
    // The amount stands left of the coin picture, both at full opacity.
    auto amount = find(box, "prizeAmount");
    auto coins = find(box, "prizeCoins");
    EXPECT_LT(amount->contentBounds().xMax, coins->contentBounds().xMin);
    EXPECT_DOUBLE_EQ(amount->alpha * coins->alpha, 1);
    parent->removeSelf();
  }
}

// The medal: the rays turn once in 5000 ms, and the rays and the medal beat.
TEST_F(EventPopups, MedalTurnsAndBeats) {
  auto parent = platform::display::newGroup(layer());
  auto m = eventPopups::medal(parent, 2, 0.85);
  auto rays = find(m, "rays");
  auto pic = std::dynamic_pointer_cast<platform::Image>(find(m, "medalPicture"));
  ASSERT_TRUE(rays && pic);
  EXPECT_EQ(pic->file, "res/ui2/ramadan/popups/milestone_2_big.png");
  EXPECT_DOUBLE_EQ(pic->xScale, 0.85);
  EXPECT_DOUBLE_EQ(rays->width(), 240 * 0.85);
  EXPECT_LT(m->indexOf(rays.get()), m->indexOf(pic.get())) << "the rays behind the medal";
  rt->advance(1250);
  EXPECT_NEAR(rays->rotation, 90, 1);
  rt->advance(1250);
  EXPECT_NEAR(rays->rotation, 180, 1);
  double raysTop = 1, medalTop = 1;
  for (int i = 0; i < 60; ++i) {
    rt->advance(50);
    raysTop = std::max(raysTop, rays->xScale);
    medalTop = std::max(medalTop, m->xScale);
  }
  EXPECT_NEAR(raysTop, 1.1, 0.01);
  EXPECT_NEAR(medalTop, 1.07, 0.01);
  parent->removeSelf();
}

// A narrow screen scales the whole content and lowers the texts of the introduction and the
// announcement by 40 units.
TEST_F(EventPopups, ContentScaledOnANarrowScreen) {
  auto textY = [&](const std::function<void()>& open, const char* name) {
    open();
    rt->advance(50);
    const double scale = popupContent()->xScale;
    const double y = inPopup(name)->y;
    closeByBack();
    return std::pair{scale, y};
  };
  const auto intro = [] { RamadanPopup::showIntro({}); };
  const auto news = [] { MonthlyPopup::showGeneric("عنوان", "نص", false); };
  const auto wideIntro = textY(intro, "introText"), wideNews = textY(news, "newsText");
  restartAt(640);
  const auto narrowIntro = textY(intro, "introText"), narrowNews = textY(news, "newsText");
  EXPECT_DOUBLE_EQ(wideIntro.first, 1);
  EXPECT_DOUBLE_EQ(narrowIntro.first, 0.8);
  EXPECT_DOUBLE_EQ(narrowNews.first, 0.8);
  EXPECT_DOUBLE_EQ(narrowIntro.second - wideIntro.second, 40);
  EXPECT_DOUBLE_EQ(narrowNews.second - wideNews.second, 40);
}

// The popups' own row of seven decorations on a notched iPhone: ropes from 6 units below the
// popup's top edge, x over its 626 units, each rope 60 longer and each shape at 0.9 of its
// scale; tinted in the sea's colour on the monthly island; no touch on any of them.
TEST_F(EventPopups, DecorationRowOnANotchedIphone) {
  useDevice("iphone-x");
  restartAt(657);
  struct Deco {
    const char* kind;
    double ropeLen, x, scale, ropeWidth;
  };
  const Deco row[] = {{"thisthing", 150, 0.17, 0.5, 5}, {"star", 40, 0.25, 0.5, 4},       {"moon", 40, 0.36, 0.9, 6},
                      {"star", 40, 0.52, 0.9, 5},       {"thisthing", 100, 0.7, 0.9, 5}, {"star", 170, 0.81, 0.5, 4},
                      {"thisthing", 50, 0.86, 0.45, 5}};
  for (bool monthly : {false, true}) {
    SCOPED_TRACE(monthly ? "monthly" : "ramadan");
    if (monthly) {
      MonthlyPopup::showGeneric("عنوان", "نص", true);
    } else {
      RamadanPopup::showGeneric("عنوان", "نص", true);
    }
    rt->advance(2000);  // every drop-in done
    auto content = popupContent();
    auto decor = std::dynamic_pointer_cast<platform::Group>(inPopup("ramadanDecor"));
    ASSERT_TRUE(decor);
    ASSERT_EQ(decor->numChildren(), 7);
    const double s = content->xScale;
    EXPECT_DOUBLE_EQ(s, 657.0 / 800);
    for (int i = 0; i < 7; ++i) {
      auto d = std::dynamic_pointer_cast<platform::Group>(decor->child(i + 1));
      ASSERT_TRUE(d);
      EXPECT_EQ(d->name, std::string("deco_") + row[i].kind);
      // In the popup's units: the hanging point (x, 6 + L + 60) from the top-left corner.
      const auto p = content->contentToLocal(d->localToContent(0, 0).x, d->localToContent(0, 0).y);
      EXPECT_NEAR(p.x + 626 / 2.0, row[i].x * 626, 1e-6) << i;
      EXPECT_NEAR(p.y + 619 / 2.0, 6 + row[i].ropeLen + 60, 1e-6) << i;
      auto rope = std::dynamic_pointer_cast<platform::Image>(d->child(1));
      auto shape = std::dynamic_pointer_cast<platform::Image>(d->child(2));
      ASSERT_TRUE(rope && shape);
      EXPECT_DOUBLE_EQ(rope->width(), row[i].ropeWidth);
      EXPECT_NEAR(rope->height(), row[i].ropeLen + 60 + 30, 1e-6);
      EXPECT_NEAR(shape->xScale, row[i].scale * 0.9, 1e-9);
      const auto ocean = colors::toRGB(colors::oceanColor);
      EXPECT_EQ(shape->fill.r == ocean->r && shape->fill.g == ocean->g, monthly) << i;
      EXPECT_DOUBLE_EQ(rope->fill.r, 1) << "the rope keeps its colour";
      EXPECT_FALSE(shape->hasTouchListeners() || shape->hasTapListeners() || rope->hasTouchListeners());
    }
    closeByBack();
  }
}

}  // namespace

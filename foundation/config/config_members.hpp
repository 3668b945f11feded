/*
 * Holds the game's settings in a single macro list and expands it with whichever macro is passed
 * in as PV_CONFIG_MEMBER. The expansion here turns every entry into a constant that callers use as
 * the key; the one in config_members.cpp turns it into a MemberInfo record. A read goes from the
 * constant to memberForKey and on to builtInDefault, and the default found there is handed to the
 * remote configuration. Because both expansions come from the same entries, a new setting needs
 * one new entry and no second edit to keep constants and defaults in step.
 */
#pragma once
// The configuration members: every tunable the game reads, with its remote key and its
// built-in default. The list below is the one place where they are written down; it expands
// into the member constants (app_configuration::<member> holds the member's remote key) and
// into the default table of config_members.cpp.
//
// PV_CONFIG_MEMBER(member, "remote key", kind, a, b); an empty remote key is the member's own
// name. Kinds and what a and b hold:
//   Value      a = the default as JSON text
//   None       no built-in default: reads as nothing until the remote service sets it
//   Platform   a = the default on Apple platforms, b = elsewhere (Android and the desktop)
//   Simulator  a = the default on a device, b = in the simulator
//   Deployment the default comes from the deployment file (config_deployment.hpp), by
//              member name; nothing when the file does not give it
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

// clang-format off
#define PV_CONFIG_MEMBERS(PV_CONFIG_MEMBER) \
  /* start-up, review windows, network clock */ \
  PV_CONFIG_MEMBER(adsFsHomeLevel, "", Value, R"(5)", "") \
  PV_CONFIG_MEMBER(adsFsinGameLevel, "adsFsinGameLevel2", Value, R"(700)", "") \
  PV_CONFIG_MEMBER(adsFsResumeSpanSec, "", Value, R"(300)", "") \
  PV_CONFIG_MEMBER(adsFsReviewDate3, "ReviewDate67", Value, R"("19 Dec 2025 9:30:00")", "") \
  PV_CONFIG_MEMBER(adsFsReviewDate4, "ReviewDate68", Value, R"("19 Dec 2025 10:09:00")", "") \
  PV_CONFIG_MEMBER(adsFsSpanSec, "adsFsSpanSec2", Value, R"(45)", "") \
  PV_CONFIG_MEMBER(appRatingPageKey, "appRatingPage", Deployment, "", "") \
  PV_CONFIG_MEMBER(fbAnalyInit, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(gcAutoLoginLevel, "", Value, R"(20)", "") \
  PV_CONFIG_MEMBER(gcRefuseMemorySec, "", Value, R"(300)", "") \
  PV_CONFIG_MEMBER(gcWaitTime, "", Platform, R"(1000)", R"(2500)") \
  PV_CONFIG_MEMBER(notiAskOpenLevels, "", None, "", "") \
  PV_CONFIG_MEMBER(showOpenNotiLevel, "", Value, R"(3)", "") \
  PV_CONFIG_MEMBER(videoAward, "", Value, R"(10)", "") \
  PV_CONFIG_MEMBER(ParseTTL, "", Value, R"(4)", "") \
  PV_CONFIG_MEMBER(timeSourceUrl, "", Value, R"("")", "") \
  /* level catalogue and online levels */ \
  PV_CONFIG_MEMBER(onlineFixPuzz, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(onlineIdOffset, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(onlineImgBaseLink, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(onlineLink, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(onlineLink2, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(overwriteLevels, "", None, "", "") \
  PV_CONFIG_MEMBER(skippedLevels, "", Value, R"([])", "") \
  PV_CONFIG_MEMBER(sylResetHint, "", Value, R"(true)", "") \
  /* board */ \
  PV_CONFIG_MEMBER(adsBannerLevel, "", Value, R"(3)", "") \
  PV_CONFIG_MEMBER(adsFsLevel, "", Value, R"(4)", "") \
  PV_CONFIG_MEMBER(adsFsSpanSecP1, "adsFsSpanSecP12", Value, R"(45)", "") \
  PV_CONFIG_MEMBER(animateLetters, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(bannerLimitH, "", Value, R"(3.6)", "") \
  PV_CONFIG_MEMBER(coinsLevel, "", Value, R"(["w", 1])", "") \
  PV_CONFIG_MEMBER(dailyCoins, "", Value, R"(["c", 1])", "") \
  PV_CONFIG_MEMBER(dailyStarsCoin, "", Value, R"([5, 5, 10])", "") \
  PV_CONFIG_MEMBER(fallingballs, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(levelsLBId, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(localNotiHrs, "", Value, R"([23.5, 71.5, 167.5])", "") \
  PV_CONFIG_MEMBER(newWordLayout, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(noBannerInShort, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(pcdLevelCommitRate, "", Value, R"(5)", "") \
  PV_CONFIG_MEMBER(pcdProgress, "", Platform, R"(true)", R"(false)") \
  PV_CONFIG_MEMBER(ramadanNoti, "", Value, R"("تم الآن فتح لغز اليوم")", "") \
  PV_CONFIG_MEMBER(ramadanStart, "", Value, R"("17 Feb 2026 20:00:00")", "") \
  PV_CONFIG_MEMBER(rewardWarnMaxLevel, "", Value, R"(50)", "") \
  PV_CONFIG_MEMBER(rewardWarnText, "", Value, R"("أحصل على مساعدة\nمقابل فيديو إعلاني قصير")", "") \
  PV_CONFIG_MEMBER(rewardWarnTimes, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(socialPostLinks, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(specialCoins, "", Value, R"(["c", 5])", "") \
  PV_CONFIG_MEMBER(wcCoins, "", Value, R"(["c", 1])", "") \
  PV_CONFIG_MEMBER(wcStarsCoin, "", Value, R"([0, 5, 5])", "") \
  PV_CONFIG_MEMBER(worldcupStart, "", Value, R"("18 Nov 2022 20:00:00")", "") \
  /* puzzle screens */ \
  PV_CONFIG_MEMBER(applyNewAnime, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(sylFixTiles, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(sylHideX, "", Value, R"(false)", "") \
  /* coins, store, wheel and achievements */ \
  PV_CONFIG_MEMBER(achievementIds, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(begLevel, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(coinUsePlain, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(fbApplink, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(fbGameShareText, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(fbNoInc, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(FbShareCoins, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(pcdCoins, "", Platform, R"(true)", R"(false)") \
  PV_CONFIG_MEMBER(rateFirstSys, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(rateText, "", Value, R"("إذا أحببت اللعبة رجاءً قيّمها ب 5 نجوم\nولك جزيل الشكر\n")", "") \
  PV_CONFIG_MEMBER(shareHashTags, "", Value, R"("#لعبة #بيلور_فانسك من #كوينفيك")", "") \
  PV_CONFIG_MEMBER(showNotiInWheel, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(socialHintAward, "", Value, R"(30)", "") \
  PV_CONFIG_MEMBER(twitterShareLink, "", Value, R"("xxx")", "") \
  PV_CONFIG_MEMBER(useFbSDK, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(wheelPrizes, "", Value, R"([{"prob": 30, "coins": 10, "min": true}, {"prob": 14, "spins": 2}, {"prob": 10, "coins": 0}, {"prob": 10, "coins": 50, "max": true}, {"prob": 36, "coins": 20}])", "") \
  PV_CONFIG_MEMBER(wheelVideoSpan, "", Value, R"(2)", "") \
  /* home screen and world map */ \
  PV_CONFIG_MEMBER(askRateAt, "", Value, R"([7, 15, 28, 55, 100])", "") \
  PV_CONFIG_MEMBER(cardsDL, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(cardsDLBase, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(dailyIsLive, "", Value, R"("here")", "") \
  PV_CONFIG_MEMBER(dailyOpen, "", Value, R"(30)", "") \
  PV_CONFIG_MEMBER(dailyStarsOnMap, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(developerPageURL, "developerURL", Deployment, "", "") \
  PV_CONFIG_MEMBER(dynamicLevels, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(enableWheelAt, "", Value, R"(4)", "") \
  PV_CONFIG_MEMBER(facebookLoginSuggest, "", Value, R"([6, 12, 21, 50, 120, 250, 500])", "") \
  PV_CONFIG_MEMBER(fbSignin, "", Value, R"("never")", "") \
  PV_CONFIG_MEMBER(fireSoundTimes, "", Value, R"(12)", "") \
  PV_CONFIG_MEMBER(homeIslandMode, "", Value, R"("curr")", "") \
  PV_CONFIG_MEMBER(homeUserIsland, "", Value, R"(10)", "") \
  PV_CONFIG_MEMBER(lastIsland, "", Value, R"(53)", "") \
  PV_CONFIG_MEMBER(lastPartContent, "", Value, R"("random")", "") \
  PV_CONFIG_MEMBER(lastPartText, "", Value, R"("اللعبة لم تنتهي ولكن حتى التحديث القادم")", "") \
  PV_CONFIG_MEMBER(mainNature, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(mapCutNames, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(mapDelayRender, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(mapFlyHeads, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(mapShowNames, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(mapShowStars, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(mapShowStarsAnim, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(noFish, "", None, "", "") \
  PV_CONFIG_MEMBER(onlineToBeCont, "", Value, R"("سيتم إضافة مراحل جديدة دون حاجة للتحديث فقط تأكد من إتصالك بالنت")", "") \
  PV_CONFIG_MEMBER(panelItems, "", Value, R"({"home": ["profile", "sound", "share", "rate,follow", "leaderboard", "achievements", "invite", "restore"], "map": ["profile", "sound", "share", "invite:60,rate:30,follow:10", "leaderboard", "achievements", "home"], "default": ["profile", "sound", "share", "rate,follow", "invite", "home"]})", "") \
  PV_CONFIG_MEMBER(preloadBanner, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(privacyUrl, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(supportEmail, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(progNotifyFirst, "", Value, R"(30)", "") \
  PV_CONFIG_MEMBER(progNotifyFreq, "", Value, R"(50)", "") \
  PV_CONFIG_MEMBER(promoUpdates, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(ramadanAfterDays, "", Value, R"(7)", "") \
  PV_CONFIG_MEMBER(rateCardLevel, "", Value, R"(15)", "") \
  PV_CONFIG_MEMBER(reinstallSignMode, "", Value, R"("notify")", "") \
  PV_CONFIG_MEMBER(restoreSeamlesslyLevel, "", Value, R"(50)", "") \
  PV_CONFIG_MEMBER(restoreSuggestPopupLevel, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(secretCoins, "", Value, R"({"ship": 10, "volcano": 10, "pisa": 10, "windmill": 10, "fish": 0, "car": 10, "amusewheel": 10})", "") \
  PV_CONFIG_MEMBER(shipCoins, "", None, "", "") \
  PV_CONFIG_MEMBER(showAllLevelSolved, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(showUpdatePopup, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(showWheelAt, "", Value, R"(5)", "") \
  PV_CONFIG_MEMBER(specialIcon, "", Value, R"("cup")", "") \
  PV_CONFIG_MEMBER(starLockMap, "", Value, R"([])", "") \
  PV_CONFIG_MEMBER(starsLimitOnLevel, "", Value, R"(400)", "") \
  PV_CONFIG_MEMBER(toBeContText, "", Value, R"("xxx")", "") \
  PV_CONFIG_MEMBER(wheelToLeft, "", Value, R"(0)", "") \
  /* daily puzzles and calendar */ \
  PV_CONFIG_MEMBER(backForCoins, "", Value, R"(20)", "") \
  PV_CONFIG_MEMBER(backWatchOnly, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(dailyFixPuzz, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(dailyLBId, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(dailyLink, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(dailyLink2, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(dailyOpenBack, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(dailySoonLong, "", Value, R"("قريبــاً سيتم فتح التحديات اليومية")", "") \
  PV_CONFIG_MEMBER(dailySoonShort, "", Value, R"("قريبـاً")", "") \
  PV_CONFIG_MEMBER(dailyStartDate, "", Value, R"("16 April 2018")", "") \
  PV_CONFIG_MEMBER(dailyStartTime, "", Value, R"("23:59:59")", "") \
  PV_CONFIG_MEMBER(doUpdate, "", None, "", "") \
  PV_CONFIG_MEMBER(imgBaseLink, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(imgBaseLink2, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(monthlyAlertEnd, "", Value, R"(25)", "") \
  PV_CONFIG_MEMBER(monthlyEnabled, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(showDailyRank, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(UpdateForDailyMsg, "", Value, R"("رجاءً قم بتحديث اللعبة لفتح اللغز اليومي")", "") \
  /* event islands */ \
  PV_CONFIG_MEMBER(facebookInviteRewardOn, "", Value, R"(-1)", "") \
  PV_CONFIG_MEMBER(facebookInviteSuggest, "", Value, R"([14, 22])", "") \
  PV_CONFIG_MEMBER(facebookLoginSuggestR, "", Value, R"([5, 10, 20])", "") \
  PV_CONFIG_MEMBER(fbMissPerAskProb, "", Value, R"(101)", "") \
  PV_CONFIG_MEMBER(inviteMethod, "", Value, R"("whatsapp")", "") \
  PV_CONFIG_MEMBER(mapFlyHeadsR, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(monthlyIslands, "", Value, R"([])", "") \
  PV_CONFIG_MEMBER(monthlyReqStars, "", Value, R"([30, 60, 87, 100])", "") \
  PV_CONFIG_MEMBER(monthlyShowPrev, "", Value, R"(6)", "") \
  PV_CONFIG_MEMBER(monthlyUniqueGifts, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(monthlyWinCoins, "", Value, R"([30, 50, 90, 100])", "") \
  PV_CONFIG_MEMBER(PP_Enable, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(PP_FetchFriendsRate, "", Value, R"(120)", "") \
  PV_CONFIG_MEMBER(progNotifyIslandProb, "", Value, R"(100)", "") \
  PV_CONFIG_MEMBER(ramadanDecor, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(ramadanEnabled, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(ramadanIndex, "", Value, R"(11)", "") \
  PV_CONFIG_MEMBER(ramadanLocal, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(ramadanLockedLvl, "", Value, R"("كل يوم يتم كشف مرحلة جديدة عند الثامنة مساءً")", "") \
  PV_CONFIG_MEMBER(ramadanShowPrev, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(RamadanShowStars, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(ramadanSkipLocal, "", Value, R"([])", "") \
  PV_CONFIG_MEMBER(ramadanText, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(ramadanTitle, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(ramadanToBeCont, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(ramadanUpdate, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(shareUtilsUseOld, "", None, "", "") \
  PV_CONFIG_MEMBER(wcCountryState, "", Value, R"([1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1])", "") \
  PV_CONFIG_MEMBER(wcWinner, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(worldcupAfterDays, "", None, "", "") \
  PV_CONFIG_MEMBER(worldcupEnabled, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(worldcupIndex, "", Value, R"(6)", "") \
  PV_CONFIG_MEMBER(worldcupLocal, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(worldcupLockedLvl, "", None, "", "") \
  PV_CONFIG_MEMBER(worldcupShowPrev, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(worldcupSkipLocal, "", Value, R"([])", "") \
  PV_CONFIG_MEMBER(worldcupText, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(worldcupTitle, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(worldcupToBeCont, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(worldcupUpdate, "", Value, R"(0)", "") \
  /* online account and backend */ \
  PV_CONFIG_MEMBER(appleSignin, "", Platform, R"(true)", R"(false)") \
  PV_CONFIG_MEMBER(appleSigninType, "", Value, R"("name")", "") \
  PV_CONFIG_MEMBER(countryCustomField, "", None, "", "") \
  PV_CONFIG_MEMBER(countryCustomParse, "", None, "", "") \
  PV_CONFIG_MEMBER(countryCustomServer, "", None, "", "") \
  PV_CONFIG_MEMBER(countryServers, "", Value, R"(["cloudflare", "freeipapi", "ifconfig", "ipbase", "country_is", "paris_server", "geojs"])", "") \
  PV_CONFIG_MEMBER(enableReauthorization, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(fbGraphHost, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(filesDir, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(forcedPolicy, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(friendsDualRemove, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(googleSilentSignDelayMs, "", Value, R"(1000)", "") \
  PV_CONFIG_MEMBER(graphicsPoint, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(InviteFetchCount, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(inviteListenerIfFriends, "", Value, R"(true)", "") \
  /* the older backend some earlier players' records are still kept on */ \
  PV_CONFIG_MEMBER(legacyParseAppId, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(legacyParseRestKey, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(legacyParseServer, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(linkInviteOffset, "", Value, R"(864000)", "") \
  PV_CONFIG_MEMBER(maxDiffAutoSync, "", Value, R"(8)", "") \
  PV_CONFIG_MEMBER(maxLevelAutoSync, "", Value, R"(5)", "") \
  PV_CONFIG_MEMBER(maxReauthAttempts, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(maxSilentAttempts, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(maxSilentReauthAttempts, "", Value, R"(1)", "") \
  PV_CONFIG_MEMBER(minTimeBetweenSyncs, "", Value, R"(300)", "") \
  PV_CONFIG_MEMBER(moderateLocal, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(moderateProb, "", Value, R"(100)", "") \
  PV_CONFIG_MEMBER(moderationModel, "", Value, R"("claude-3-haiku-20240307")", "") \
  PV_CONFIG_MEMBER(moderationPrompt, "", Value, R"("reply Y/N, Can '%s' be understood as offensive/sensetive/sexual/hate word?")", "") \
  PV_CONFIG_MEMBER(myImgCache, "", Value, R"(72)", "") \
  PV_CONFIG_MEMBER(noFriendsLevel, "", Value, R"(10)", "") \
  PV_CONFIG_MEMBER(otherImgCache, "", Value, R"(72)", "") \
  PV_CONFIG_MEMBER(parseGetTimeout, "", Value, R"(10)", "") \
  PV_CONFIG_MEMBER(parseSetTimeout, "", Value, R"(10)", "") \
  PV_CONFIG_MEMBER(pcdCheckId, "", Platform, R"(true)", R"(false)") \
  PV_CONFIG_MEMBER(pcdResetOnSignIn, "", Platform, R"(true)", R"(false)") \
  PV_CONFIG_MEMBER(policyWeights, "", Value, R"([[[1, 0.34, 0.34, 0.34, 1, 0.12], [1, 0.34, 0.34, 0.34, 1, 0.12]], [[0.3, 0.2, 0.2, 0.2, 0.5, 0.05], [0.3, 0.25, 0.25, 0.25, 0.5, 0.06]], [[0.1, 0.1, 0.1, 0.1, 0.3, 0.02], [0.1, 0.1, 0.1, 0.1, 0.3, 0.05]]])", "") \
  PV_CONFIG_MEMBER(poorCountries, "", Value, R"(["sy", "ye", "dz", "ma", "iq", "in"])", "") \
  PV_CONFIG_MEMBER(poorCountryDec, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(renderToken, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(restoreGapAuto, "", Value, R"(1)", "") \
  PV_CONFIG_MEMBER(richCountries, "", Value, R"(["sa", "us", "ae", "om", "qa", "gb", "fr", "ca", "au"])", "") \
  PV_CONFIG_MEMBER(richCountryBoost, "", Value, R"(1)", "") \
  PV_CONFIG_MEMBER(selectAvatarOnLogin, "", Value, R"("firstSignIn")", "") \
  PV_CONFIG_MEMBER(shaderCacheKey, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(shadeTriangles, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(syncPullBeforePush, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(uploadSizeLimit, "", None, "", "") \
  PV_CONFIG_MEMBER(uploadStrategy, "", None, "", "") \
  /* friends and challenges */ \
  PV_CONFIG_MEMBER(DlgApiEndpoint, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(DlgCheckParse, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(DlgDefaultUrl, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(DlgDomain, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(DlgExpTimeSec, "", Value, R"(2592000)", "") \
  PV_CONFIG_MEMBER(DlgInviteDfltImg, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(DlgInviteDfltText, "", Value, R"("أفضل لعبة عربية من كوينفيك")", "") \
  PV_CONFIG_MEMBER(DlgInviteDfltTitle, "", Value, R"("لعبة بيلور فانسك")", "") \
  PV_CONFIG_MEMBER(DlgInviteImgSize, "", Value, R"(200)", "") \
  PV_CONFIG_MEMBER(DlgInvitePage, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(DlgInviteText, "", Value, R"("هل أنت جاهز للتحدي؟")", "") \
  PV_CONFIG_MEMBER(DlgInviteTitle, "", Value, R"("%s يتحداك في لعبة بيلور فانسك! 🏆🧩")", "") \
  PV_CONFIG_MEMBER(DlgLocalImgsUrl, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(DlgPrefix, "", Value, R"("vansk/")", "") \
  PV_CONFIG_MEMBER(DlgShorten, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(DlgStoreParse, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(enableAvatarEdit, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(enableNameEdit, "", Value, R"("wasguest")", "") \
  PV_CONFIG_MEMBER(femaleAvatars, "", Value, R"([24, 26, 30, 14, 7, 18, 9, 6, 15, 33, 2, 32, 29, 19, 13, 1, 12, 8, 5, 20, 16, 23, 34, 31, 28, 10, 25, 17, 27, 21, 3, 22, 35, 11, 4])", "") \
  PV_CONFIG_MEMBER(fbFriendUrl, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(friendsDataCache, "", Value, R"([[0, 180], [10, 300]])", "") \
  PV_CONFIG_MEMBER(friendsScoreCache, "", Value, R"([[0, 179], [10, 299]])", "") \
  PV_CONFIG_MEMBER(openFriendPage, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(maleAvatars, "", Value, R"([1, 3, 4, 5, 9, 31, 2, 12, 32, 24, 19, 26, 8, 11, 13, 14, 16, 7, 21, 22, 23, 25, 29, 30, 6, 10, 15, 17, 18, 20, 27, 28])", "") \
  PV_CONFIG_MEMBER(renameLimitCount, "", Value, R"(3)", "") \
  PV_CONFIG_MEMBER(renameLimitTime, "", Value, R"(86400)", "") \
  PV_CONFIG_MEMBER(showCodePopup, "", Value, R"(true)", "") \
  /* ads and platform services */ \
  PV_CONFIG_MEMBER(adBannerList, "", Value, R"("xxx")", "") \
  PV_CONFIG_MEMBER(admob_entrance_unit, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(admob_ingame_banner, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(admob_unit_p1, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(admobInitTimeout, "", Value, R"(10000)", "") \
  PV_CONFIG_MEMBER(admobRewardInter_p1_unitId, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(admobVideo_unitId, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(adsBannerCalc, "", Value, R"("screen")", "") \
  PV_CONFIG_MEMBER(adsBannerCalc2, "", Value, R"("sdk")", "") \
  PV_CONFIG_MEMBER(adsBannerMargin, "", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(adsFreshSec, "", Value, R"(3500)", "") \
  PV_CONFIG_MEMBER(adsRecordClose, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(appPageLinkKey, "appPageLink", Deployment, "", "") \
  PV_CONFIG_MEMBER(bannerNetworks, "", Value, R"(["admob"])", "") \
  PV_CONFIG_MEMBER(clearCachedConsent, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(consentConsiderStatus, "", Value, R"(2)", "") \
  PV_CONFIG_MEMBER(crossBackPlacement, "", None, "", "") \
  PV_CONFIG_MEMBER(dlgImgQuality, "", Value, R"(0.85)", "") \
  PV_CONFIG_MEMBER(dlgImgShareDelay, "", Value, R"(250)", "") \
  PV_CONFIG_MEMBER(dlgImgSize, "", Value, R"(1024)", "") \
  PV_CONFIG_MEMBER(dlgNetworkProb, "", Value, R"([70, 80, 80, 70, 80])", "") \
  PV_CONFIG_MEMBER(DlgPreviewPage, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(firebaseAnalytics, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(followUsLinks, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(idfaLevel, "idfaLevel3", Value, R"(0)", "") \
  PV_CONFIG_MEMBER(idfaPlacements, "idfaPlacements3", Value, R"(["enterance", "P1"])", "") \
  PV_CONFIG_MEMBER(idfaPopupMsg, "idfaPopupMsg3", Value, R"("لتحصل على إعلانات ملائمة لك بإمكانك ان تمنح مزودي الإعلانات بال IDFA")", "") \
  PV_CONFIG_MEMBER(interPopupAfterAdSpan, "", Value, R"(35)", "") \
  PV_CONFIG_MEMBER(interPopupSpan, "", Value, R"(55)", "") \
  PV_CONFIG_MEMBER(interstitialNetworks, "", Value, R"(["admob"])", "") \
  PV_CONFIG_MEMBER(iphoneXBannerH, "", Value, R"(64)", "") \
  PV_CONFIG_MEMBER(logoLink, "", Value, R"("follow")", "") \
  PV_CONFIG_MEMBER(offerwallProb, "", Value, R"([1])", "") \
  PV_CONFIG_MEMBER(offerwalls, "", Value, R"([])", "") \
  PV_CONFIG_MEMBER(promoContent, "", Value, R"("")", "") \
  PV_CONFIG_MEMBER(promoLevelLimit, "", Value, R"(100)", "") \
  PV_CONFIG_MEMBER(promoLink, "", Deployment, "", "") \
  PV_CONFIG_MEMBER(promoShowHeader, "", Value, R"(true)", "") \
  PV_CONFIG_MEMBER(promoType, "", Value, R"("text")", "") \
  PV_CONFIG_MEMBER(rewardedInterLastN, "", Value, R"(3)", "") \
  PV_CONFIG_MEMBER(rewardedInterLastN2, "", Value, R"(5)", "") \
  PV_CONFIG_MEMBER(rewardedInterLevel, "", Value, R"(400)", "") \
  PV_CONFIG_MEMBER(rewardedInterMsg, "", Value, R"("تريد نقاط مجانيّة!\n\nشاهد هذا الفيديو وأحصل على %d قطعة ذهبية")", "") \
  PV_CONFIG_MEMBER(rewardedInterP1Prob, "", Value, R"(50)", "") \
  PV_CONFIG_MEMBER(rewardedInterP1Prob2, "", Value, R"(10)", "") \
  PV_CONFIG_MEMBER(rewardedInterstitialFreshSec, "", Value, R"(-1)", "") \
  PV_CONFIG_MEMBER(rewardedInterVal, "", Value, R"(12)", "") \
  PV_CONFIG_MEMBER(rewardedPreShowTime, "", Value, R"(5)", "") \
  PV_CONFIG_MEMBER(showMyIfdaPopup, "showMyIfdaPopup3", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(skipConsent, "", Value, R"(false)", "") \
  PV_CONFIG_MEMBER(stackDepth, "", Value, R"(6)", "") \
  PV_CONFIG_MEMBER(useCrashLog, "useCrashLog2", Simulator, R"(true)", R"(false)")
// clang-format on

namespace app_configuration {

// The member constants: each holds its member's remote key.
#define PV_CONFIG_MEMBER_CONSTANT(member, key, kind, a, b) \
  inline constexpr std::string_view member = (sizeof(key) > 1 ? std::string_view(key) : std::string_view(#member));
// The list expands to one constant per entry. The literal "" has sizeof 1 for its terminator, so
// sizeof(key) > 1 picks out entries with a remote key of their own: adsFsSpanSec holds
// "adsFsSpanSec2", while videoAward holds "videoAward" from its own spelling. The whole list is
// one macro body, so each entry but the last needs its closing backslash, and headings inside it
// must be block comments, since a line comment would swallow every entry after it. inline lets any
// number of source files include the header and share the same constants.
PV_CONFIG_MEMBERS(PV_CONFIG_MEMBER_CONSTANT)
#undef PV_CONFIG_MEMBER_CONSTANT

enum class DefaultKind { Value, None, Platform, Simulator, Deployment };

// One list entry as a record. members() fills it by position as name, key, kind, a, b. Four of the
// five fields share a type, so exchanging two of them here without changing the macro in
// config_members.cpp would still compile and mix the values up: with a and b exchanged, gcWaitTime
// would give 2500 on Apple platforms and 1000 elsewhere. The views point at string literals, which
// last for the whole run, so a copied record stays valid; one built from a temporary std::string
// would dangle.
struct MemberInfo {
  // The spelling of the entry, made by the preprocessor. It is the lookup name in the deployment
  // file for Deployment members, and it names the member in the console line when a default does
  // not decode. Renaming an entry therefore reaches beyond the code: a Deployment member then
  // needs the new name in the deployment file, and an entry with an empty remote key gets a new
  // remote key as well, so values set under the old one no longer reach it. The name must also
  // differ from the functions declared in this namespace, such as get and pick.
  std::string_view name;  // the member's name in code
  // Equal to the constant of the same name, so get(idfaLevel) reaches memberForKey as "idfaLevel3"
  // and finds this record. The code spelling "idfaLevel" finds no record, and get then passes a
  // null default. Keys should be distinct: the index keeps the first record for a key, so a later
  // member sharing it would receive the earlier one's default. Changing a key in the list leaves
  // callers untouched, since they use the constant, but a remote value must then be set under the
  // new key. It is never empty, because the member's name fills in for an empty one.
  std::string_view key;   // its remote key
  // Decides which of the two texts builtInDefault decodes, if either. With Platform, pcdCoins is
  // true on Apple devices and false on others; with Simulator, useCrashLog is true on a device and
  // false in the simulator. None and Deployment ignore both texts. The choice affects the default
  // alone: get asks for a remote value whatever the kind. The list writes the bare word, which
  // config_members.cpp prefixes with DefaultKind, so a misspelled kind fails to compile. A new
  // kind needs its own case in builtInDefault, or it yields no default.
  DefaultKind kind;
  // JSON text rather than the value itself, decoded on each request. A text default needs its own
  // quotes inside the raw literal: R"("text")" for promoType decodes to a text, while R"(text)" is
  // not JSON, prints a console line and leaves the member without a default. A number must stay
  // unquoted: R"("10")" for videoAward would be a text, and number(videoAward) would then return 0
  // unless a remote number is set. Raw literals keep \n as two characters, as in rateText, and the
  // JSON decoder turns them into a line break.
  std::string_view a;  // see the list above
  // Read for Platform outside Apple and for Simulator in the simulator; the other kinds leave it
  // unread. Entries of those two kinds must fill it, since an empty text does not decode: the
  // member would have a default on one sort of device and none on the other, with a console line
  // at each request there. Each text is decoded apart from the other, so nothing checks that the
  // two hold the same JSON type; a caller of number() needs a numeric one in both, as gcWaitTime
  // has with 1000 and 2500.
  std::string_view b;
};

// Every member, in the order of the list.
const std::vector<MemberInfo>& members();
// The member held under that remote key, or nullptr.
const MemberInfo* memberForKey(std::string_view key);
// The member's built-in default on this device (nothing for None, and for a deployment
// value the deployment file does not give).
std::optional<platform::Json> builtInDefault(const MemberInfo& info);

}  // namespace app_configuration

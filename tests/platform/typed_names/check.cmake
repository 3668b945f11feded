# Misspelt names of touch phases, scene effects, tween properties, HTTP phases and native
# service operations must not compile.
# Each case is a small function body; "good" must compile (so a failure below is the typo's,
# not a broken setup), every other case must fail with the misspelt word in the error.
#   cmake -DCXX=<compiler> -DINCLUDE=<platform include root> -DWORK=<folder> -P check.cmake
set(prelude [=[
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"
#include "platform/native/ads.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/http.hpp"
using namespace platform;
void f(const Ref<DisplayObject>& obj, const TouchEvent& e, SceneOptions& o, TweenParams& p,
       native::Ads& ads, const http::Event& he) {
]=])

set(case_good [=[
  tweenTo(obj, {prop::alpha(0), prop::x(10)}, 100).ease(easing::outQuad).delay(5).then([] {});
  p.set(prop::rotation, 20);
  bool ended = e.phase == TouchPhase::Ended;
  (void)ended;
  o.effect = SceneEffect::Fade;
  ads.load(native::AdKind::RewardedVideo, "unit");
  bool done = he.phase == http::Phase::Ended;
  (void)done;
]=])
set(expect_good "")
set(case_property [=[  tweenTo(obj, {prop::alpah(0)}, 100);]=])
set(expect_property "alpah")
set(case_property_text [=[  tweenTo(obj, {{"alpha", 0}}, 100);]=])
set(expect_property_text "tweenTo")
set(case_property_record [=[  p.set("alpah", 0);]=])
set(expect_property_record "TweenProp")
set(case_phase [=[  bool b = e.phase == TouchPhase::Ende; (void)b;]=])
set(expect_phase "Ende")
set(case_phase_text [=[  bool b = e.phase == "ended"; (void)b;]=])
set(expect_phase_text "operator==")
set(case_effect_text [=[  o.effect = "fade";]=])
set(expect_effect_text "effect")
set(case_effect [=[  o.effect = SceneEffect::Fdae;]=])
set(expect_effect "Fdae")

set(case_http_phase_text [=[  bool b = he.phase == "ended"; (void)b;]=])
set(expect_http_phase_text "operator==")
set(case_ad_kind [=[  ads.load(native::AdKind::RewardedVdeo, "unit");]=])
set(expect_ad_kind "RewardedVdeo")
set(case_service_op [=[  ads.call("load", {}, nullptr);]=])
set(expect_service_op "call")

set(cases good property property_text property_record phase phase_text effect_text effect http_phase_text ad_kind
    service_op)
if(DEFINED EXTRA_CASES)
  list(APPEND cases ${EXTRA_CASES})
endif()

file(MAKE_DIRECTORY ${WORK})
set(failures 0)
foreach(c ${cases})
  set(src ${WORK}/${c}.cpp)
  file(WRITE ${src} "${prelude}${case_${c}}\n}\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} ${src}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(c STREQUAL "good")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "the correctly spelt case does not compile:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(rc EQUAL 0)
    message(SEND_ERROR "case ${c} compiled but must not:\n${case_${c}}")
    math(EXPR failures "${failures} + 1")
  else()
    string(FIND "${err}" "${expect_${c}}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "case ${c} failed for another reason than \"${expect_${c}}\":\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
list(LENGTH cases n)
math(EXPR passed "${n} - ${failures}")
message(STATUS "typed names: ${passed} of ${n} cases as expected")

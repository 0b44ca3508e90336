# Sun and moon, fishing and hunting: the two flows, their launchers and their screens.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SunMoonFlowCreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SunMoonFlowCreator.h ${CMAKE_CURRENT_LIST_DIR}/SunMoonFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SunMoonFlowMngr.h ${CMAKE_CURRENT_LIST_DIR}/SunMoonCalendarScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SunMoonCalendarScreen.h ${CMAKE_CURRENT_LIST_DIR}/SunMoonScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SunMoonScreen.h ${CMAKE_CURRENT_LIST_DIR}/FishHuntFlowCreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FishHuntFlowCreator.h ${CMAKE_CURRENT_LIST_DIR}/FishHuntFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FishHuntFlowMngr.h ${CMAKE_CURRENT_LIST_DIR}/FishHuntScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FishHuntScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/SunMoonTest.cpp)
endif()

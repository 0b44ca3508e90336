# The profile's units, map options and marine-chart pages, what the profile pages share, and their tests.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditUnitsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/ProfileEditUnitsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditMapOptionsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/ProfileEditMapOptionsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditMapOptionsNavionicsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditMapOptionsNavionicsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/ProfilePageSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/ProfilePageSettings.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/ProfileUnitsMapTest.cpp)
endif()

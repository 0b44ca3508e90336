# The profiles list with its row, and the profile page.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ToolsProfilesScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolsProfilesScreen.h ${CMAKE_CURRENT_LIST_DIR}/ProfileListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileListItem.h ${CMAKE_CURRENT_LIST_DIR}/ProfileEditScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/ProfilesScreensTest.cpp)
endif()

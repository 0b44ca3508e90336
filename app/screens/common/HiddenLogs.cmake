# The hidden service menu's log play, log record and route simulation screens.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileListItem.cpp ${CMAKE_CURRENT_LIST_DIR}/FileListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/PlayLogMenuScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayLogMenuScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordLogMenueScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordLogMenueScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteSimulationMenuScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/RouteSimulationMenuScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/HiddenLogScreensTest.cpp)
endif()

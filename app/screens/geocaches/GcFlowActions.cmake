# The geocache flow's list actions (filters, map, Go, routing options, import and export) and
# its details actions (status, logs, field notes, deletion, options menus).
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GcFlowActions.h
  ${CMAKE_CURRENT_LIST_DIR}/GcFlowListActions.cpp ${CMAKE_CURRENT_LIST_DIR}/GcFlowDetailsActions.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GcFlowActionsTest.cpp)
endif()

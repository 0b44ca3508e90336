# The filter, sort and show screens: the filter kinds and their summaries, the filters screen,
# the sort screen with the show text, and the filter type screen with its rows.
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterSummary.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterSortBy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterSortBy.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheFiltersScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheFiltersScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterTypeItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterTypeItem.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterType.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheFilterType.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GeocacheFiltersTest.cpp)
endif()

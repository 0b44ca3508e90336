# The near search, its notifier over a callback and the alphabetical browse; the layer item
# reader over the map engine's own readers.
target_sources(cvnDestinationSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPlaceSearchEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLayerItemReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLayerItemCellReader.cpp
)
if(CVN_BUILD_TESTS)
  target_sources(cvnDestinationSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/NearSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/NearSearchMapTest.cpp
  )
endif()

# The freeway exit list and the cross-street search, and the fetch kinds that use them.
target_sources(cvnDestinationSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../engine/CFreewayExitList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../engine/CCrossStreetSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../engine/CMapCrossStreets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDBFetcherFurther.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSessionRoadViews.cpp
)
if(CVN_BUILD_TESTS)
  target_sources(cvnDestinationSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../engine/tests/FreewayExitListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../engine/tests/CrossStreetSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../engine/tests/MapCrossStreetsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/FurtherFetchTest.cpp
  )
endif()

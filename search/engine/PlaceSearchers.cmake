# The along-route search, the searcher objects over one map or a map list, and place addresses.
target_sources(cvnDestinationSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPlaceRouteSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPlaceSearcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAddressLocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLayerItemCorridorReader.cpp
)
if(CVN_BUILD_TESTS)
  target_sources(cvnDestinationSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceRouteSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceSearcherTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressLocatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/LayerItemCorridorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressLocatorPlaceTest.cpp
  )
  # The route path tests' whole-feature segment.
  target_include_directories(cvnDestinationSearchTests PRIVATE ${CMAKE_SOURCE_DIR}/routing/path/tests)
endif()

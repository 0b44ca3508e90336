# The destination selection and its requests, and the place database fetcher they forward to.
target_sources(cvnDestinationSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnBCRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCDestinationSelection.cpp
  # Address entry: the address selection and the city, street and house-number iterators.
  ${CMAKE_CURRENT_LIST_DIR}/CAddressSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSmartCitySearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CStreetSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CStreetNumberSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fetchers/cvnCPlaceDBFetcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fetchers/CSessionPlaceDBMaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fetchers/CSessionPlaceMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fetchers/CSessionLayerMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fetchers/CPlaceTableNameSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fetchers/CSessionRoadMap.cpp
)
target_include_directories(cvnDestinationSearch PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../fetchers)
if(CVN_BUILD_TESTS)
  target_sources(cvnDestinationSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/DestinationSelectionTest.cpp)
  target_sources(cvnDestinationSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/AddressEntryTest.cpp)
  # The place search's fixtures over the place map.
  target_include_directories(cvnDestinationSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../engine/tests)
endif()

# The POI, POI detail, group and media fetches of the place database fetcher, and the notifier
# of its near searches.
target_sources(cvnDestinationSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDBFetcherPoi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDBFetcherDetails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDGNearSearchNotifyer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCPOIAttrDataCreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDBFetcherAddresses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDBFetcherCities.cpp
)
if(CVN_BUILD_TESTS)
  target_sources(cvnDestinationSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PoiFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DetailsFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MediaFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/GroupFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/RoadFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CityFetchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SearcherFetchTest.cpp
  )
endif()

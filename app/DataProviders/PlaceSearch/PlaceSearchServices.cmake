# The category browser of the POI visibility list and the search-nearby provider's place
# search, installed at start-up.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlaceSearchServices.h
  ${CMAKE_CURRENT_LIST_DIR}/PlaceSearchServices.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceSearchServicesTest.cpp)
endif()

# The description text of a place, the place details fillers and the point-of-interest and
# group-member results with their place attachments.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddressDetails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDetails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceResults.cpp)
# Reaches the map engine's headers, whose members named "slots" Qt's macro would take over.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PlaceDetails.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressDetailsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceDetailsTest.cpp)
  # The place map fixture with its media of the fetchers' own tests.
  target_include_directories(cvnPlaceSearchTests PRIVATE ${PROJECT_SOURCE_DIR}/search/fetchers/tests)
  # Reaches the map engine's headers, whose members named "slots" Qt's macro would take over.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/PlaceDetailsTest.cpp
    TARGET_DIRECTORY cvnPlaceSearchTests PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()

# The category name interning table, the address record of a chosen point of interest and the
# place map object that owns its place.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CategoryNameTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPOIAddressData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceMapObject.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/CategoryNameTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIAddressDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceMapObjectTest.cpp)
endif()

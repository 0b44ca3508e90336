# The search-nearby flow over the nearby-search provider; it opens the map area's detail flows
# (points of interest, tracks), so the map screens come with it.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SearchNearbyFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/SearchNearbyFlowMngr.cpp)
target_link_libraries(cvnPlaceSearch PUBLIC cvnMapScreens)

if(CVN_BUILD_TESTS AND TARGET cvnPoiScreensTests)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  target_sources(cvnPoiScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/SearchNearbyFlowTest.cpp)
  # The flow's translation template as lupdate reads it.
  set(search_nearby_template ${CMAKE_CURRENT_BINARY_DIR}/SearchNearbyFlow_template.ts)
  add_custom_command(OUTPUT ${search_nearby_template}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${search_nearby_template}
    COMMAND Qt6::lupdate -silent -no-obsolete -locations none
      ${CMAKE_CURRENT_LIST_DIR}/SearchNearbyFlowMngr.cpp -ts ${search_nearby_template}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/SearchNearbyFlowMngr.cpp
    VERBATIM)
  add_custom_target(cvnSearchNearbyTemplate DEPENDS ${search_nearby_template})
  add_dependencies(cvnPoiScreensTests cvnSearchNearbyTemplate)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/SearchNearbyFlowTest.cpp
    TARGET_DIRECTORY cvnPoiScreensTests
    PROPERTIES COMPILE_DEFINITIONS SEARCH_NEARBY_TEMPLATE="${search_nearby_template}")
endif()

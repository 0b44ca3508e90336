# The place list flows: browsing, selection for another flow and saving a search. A chosen place
# opens the details flow through the map screens' object links, hence the link below (the map
# screens do not link the place search, so no circle).
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POIListFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIListFlowMngr.h)
target_link_libraries(cvnPlaceSearch PUBLIC cvnMapScreens)

if(CVN_BUILD_TESTS AND TARGET cvnPoiScreensTests)
  # Over the fake place engine and the scripted text entry.
  target_sources(cvnPoiScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/POIListFlowTest.cpp)
  target_link_libraries(cvnPoiScreensTests PRIVATE cvnPlaceSearchTesting)
  # The list and detail flows' translation template as lupdate reads it.
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  set(poi_flows_template ${CMAKE_CURRENT_BINARY_DIR}/PoiFlows_template.ts)
  add_custom_command(OUTPUT ${poi_flows_template}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${poi_flows_template}
    COMMAND Qt6::lupdate -silent -no-obsolete -locations none
      ${CMAKE_CURRENT_LIST_DIR}/POIListFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/POIDetailFlowMngr.cpp
      -ts ${poi_flows_template}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/POIListFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/POIDetailFlowMngr.cpp
    VERBATIM)
  add_custom_target(cvnPoiFlowsTemplate DEPENDS ${poi_flows_template})
  add_dependencies(cvnPoiScreensTests cvnPoiFlowsTemplate)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/POIListFlowTest.cpp
    TARGET_DIRECTORY cvnPoiScreensTests
    PROPERTIES COMPILE_DEFINITIONS POI_FLOWS_TEMPLATE="${poi_flows_template}")
endif()

# The keyboard address search's state manager over the fields and the engine.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IAddressSearch.h
  ${CMAKE_CURRENT_LIST_DIR}/AddressSearchStateManager.h
  ${CMAKE_CURRENT_LIST_DIR}/AddressSearchStateManager.cpp)
# Reaches the map engine's headers, whose members named "slots" Qt's macro would take over.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AddressSearchStateManager.cpp
  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/AddressSearchStateTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnAddressSearchTesting)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/AddressSearchStateTest.cpp
    TARGET_DIRECTORY cvnPlaceSearchTests PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # The translation template of the state manager as lupdate reads it.
  set(address_search_template ${CMAKE_CURRENT_BINARY_DIR}/AddressSearch_template.ts)
  add_custom_command(OUTPUT ${address_search_template}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${address_search_template}
    COMMAND Qt6::lupdate -silent -no-obsolete -locations none
      ${CMAKE_CURRENT_LIST_DIR}/AddressSearchStateManager.cpp -ts ${address_search_template}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/AddressSearchStateManager.cpp
    VERBATIM)
  add_custom_target(cvnAddressSearchTemplate DEPENDS ${address_search_template})
  add_dependencies(cvnPlaceSearchTests cvnAddressSearchTemplate)
  target_compile_definitions(cvnPlaceSearchTests PRIVATE ADDRESS_SEARCH_TEMPLATE="${address_search_template}")
  # Each display text is also checked by xmllint (Debian libxml2-utils) when it is installed.
  find_program(CVN_XMLLINT xmllint)
  if(CVN_XMLLINT)
    target_compile_definitions(cvnPlaceSearchTests PRIVATE XMLLINT="${CVN_XMLLINT}")
  endif()
endif()

# The shell controller: start-up, the IPC message table, the splash's feeding and the receiver
# firmware step. It creates the splash and reaches the application object, hence Widgets.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShell.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellPayloads.h)
target_link_libraries(cvnShellCore PUBLIC Qt6::Widgets cvnControlsWinCE)

if(CVN_BUILD_TESTS)
  # The navigation application's real shell link in a process of its own, for the end-to-end test.
  add_executable(cvnShellAppPeer ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellAppPeer.cpp)
  target_link_libraries(cvnShellAppPeer PRIVATE cvnHeap cvnDataProviders cvn_warnings)
  target_sources(cvnShellTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellControllerTest.cpp)
  target_compile_definitions(cvnShellTests PRIVATE CVN_SHELL_APP_PEER="$<TARGET_FILE:cvnShellAppPeer>")
  add_dependencies(cvnShellTests cvnShellAppPeer)
endif()

# The controller's power events, inactivity timers and suspend, the shell's pop-up base and the
# low-battery pop-up.
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellPower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellPopupHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellPopupHandler.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellLowBatteryPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellLowBatteryPopup.h)

if(CVN_BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_sources(cvnShellTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellPowerTest.cpp)
  target_link_libraries(cvnShellTests PRIVATE cvnControlsTesting Qt6::Test)
endif()

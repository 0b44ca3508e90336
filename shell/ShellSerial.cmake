# Serial output and the USB function modes, with the serial bridge they write through.
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellSerial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCSerialBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCSerialBridge.h)

if(CVN_BUILD_TESTS)
  target_sources(cvnShellTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellSerialTest.cpp)
endif()

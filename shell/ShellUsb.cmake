# The USB link, the PC connection with the mass-storage hand-over, and the SD card's identity.
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellUsb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellSdCard.cpp)

if(CVN_BUILD_TESTS)
  # The light shell and the track saver of the USB flow: stub programs the shell starts by
  # their device paths, logging what they found to the device root.
  add_executable(cvnShellLiteStub ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellLiteStub.cpp)
  target_include_directories(cvnShellLiteStub PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(cvnShellLiteStub PRIVATE cvnHost cvnKestraHW cvnMifCodec cvnPlatform cvn_warnings)
  add_executable(cvnTrackSaverStub ${CMAKE_CURRENT_LIST_DIR}/tests/cvnTrackSaverStub.cpp)
  target_link_libraries(cvnTrackSaverStub PRIVATE cvnHost cvn_warnings)

  target_sources(cvnShellTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellSdCardTest.cpp)
endif()

if(CVN_BUILD_TESTS)
  # The USB flow shows the shell's screens and writes MIF pictures: the screens' test program,
  # with its application object and the image plug-in.
  target_sources(cvnShellScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellUsbTest.cpp)
  target_compile_definitions(cvnShellScreensTests PRIVATE
    CVN_SHELL_LITE_STUB="$<TARGET_FILE:cvnShellLiteStub>"
    CVN_TRACK_SAVER_STUB="$<TARGET_FILE:cvnTrackSaverStub>"
    CVN_SHELL_APP_PEER="$<TARGET_FILE:cvnShellAppPeer>"
    CVN_HOST_PEER="$<TARGET_FILE:cvnHostPeer>")
  add_dependencies(cvnShellScreensTests cvnShellLiteStub cvnTrackSaverStub cvnShellAppPeer cvnHostPeer)
endif()

# The process entry and application object, the asynchronous steps, the splash and wait
# screens with their pictures, and the program cvnShell.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellApplication.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellAsyncTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellAsyncTask.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellStartupScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellStartupScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellWaitScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellWaitScreen.h)
target_link_libraries(cvnShellCore PUBLIC Qt6::Widgets cvnControlsWinCE)

# The splash's pictures: drawn at build time (the start-up picture of artwork/ and sixteen
# numbered stopwatch frames), MIF-encoded and compiled into the shell uncompressed (the image
# plug-in reads them in place).
add_executable(cvnShellSplashPictures ${CMAKE_CURRENT_LIST_DIR}/tools/cvnShellSplashPictures.cpp)
target_link_libraries(cvnShellSplashPictures PRIVATE cvnMifCodec cvnArtwork cvnHeap Qt6::Gui cvn_warnings)
set(cvn_shell_pictures_dir ${CMAKE_CURRENT_BINARY_DIR}/shell_pictures)
set(cvn_shell_pictures_qrc ${cvn_shell_pictures_dir}/cvnShellPictures.qrc)
set(cvn_shell_pictures ${cvn_shell_pictures_dir}/bkgd_Splash.mif)
foreach(frame 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16)
  list(APPEND cvn_shell_pictures ${cvn_shell_pictures_dir}/i_SplashStopwatch${frame}.mif)
endforeach()
add_custom_command(
  OUTPUT ${cvn_shell_pictures_qrc} ${cvn_shell_pictures}
  COMMAND cvnShellSplashPictures ${cvn_shell_pictures_dir} ${cvn_shell_pictures_qrc}
  DEPENDS cvnShellSplashPictures
  COMMENT "Drawing the shell's splash pictures"
  VERBATIM)
set(cvn_shell_pictures_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_cvnShellPictures.cpp)
add_custom_command(
  OUTPUT ${cvn_shell_pictures_cpp}
  COMMAND Qt6::rcc --no-compress --name cvnShellPictures -o ${cvn_shell_pictures_cpp} ${cvn_shell_pictures_qrc}
  DEPENDS ${cvn_shell_pictures_qrc} ${cvn_shell_pictures}
  COMMENT "Compiling in the shell's splash pictures"
  VERBATIM)
target_sources(cvnShellCore PRIVATE ${cvn_shell_pictures_cpp})
# The start-up picture's file, for the demo device's tests, configured before this folder.
set_target_properties(cvnShellCore PROPERTIES CVN_SPLASH_PICTURE ${cvn_shell_pictures_dir}/bkgd_Splash.mif)
set_source_files_properties(${cvn_shell_pictures_cpp} PROPERTIES SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)

add_executable(cvnShell ${CMAKE_CURRENT_LIST_DIR}/cvnShellMain.cpp)
target_link_libraries(cvnShell PRIVATE cvnHeap cvnShellCore cvnControlsWinCE cvnPlatform cvnComponents cvn_warnings)
# Its product version beside it, as the shell lists the programs.
cvn_write_program_version(cvnShell)

if(CVN_BUILD_TESTS)
  # The application object is the program's QApplication and the screens need one: these tests
  # run in a program of their own, on the offscreen platform.
  cvn_add_test(cvnShellScreensTests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellScreensTestMain.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellEntryTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellScreensTest.cpp
    LIBS cvnShellCore cvnArtwork cvnControlsTesting Qt6::Test Qt6::Widgets)
  set_target_properties(cvnShellScreensTests PROPERTIES AUTOMOC ON)
  target_include_directories(cvnShellScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/platform/host)
  target_compile_definitions(cvnShellScreensTests PRIVATE
    CVN_PLUGIN_DIR="${CMAKE_BINARY_DIR}/plugins"
    CVN_SHELL_PROGRAM="$<TARGET_FILE:cvnShell>"
    CVN_DEVICE_TOOL="$<TARGET_FILE:cvnDevice>")
  add_dependencies(cvnShellScreensTests cvnShell cvnQtImages cvnDevice)
endif()

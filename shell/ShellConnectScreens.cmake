# The connected-to-PC screen and the connection-detected pop-up, with their pictures drawn at
# build time, MIF-encoded and compiled into the shell uncompressed (the image plug-in reads them
# in place); their screen tests and the screen-picture benchmark.
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellConnectedScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellConnectedScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellConnectionPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnShellConnectionPopup.h)

add_executable(cvnShellConnectPictures ${CMAKE_CURRENT_LIST_DIR}/tools/cvnShellConnectPictures.cpp)
target_link_libraries(cvnShellConnectPictures PRIVATE cvnMifCodec cvnArtwork cvnHeap Qt6::Gui cvn_warnings)
set(cvn_connect_pictures_dir ${CMAKE_CURRENT_BINARY_DIR}/shell_connect_pictures)
set(cvn_connect_pictures_qrc ${cvn_connect_pictures_dir}/cvnShellConnectPictures.qrc)
set(cvn_connect_pictures_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_cvnShellConnectPictures.cpp)
add_custom_command(
  OUTPUT ${cvn_connect_pictures_qrc}
  COMMAND cvnShellConnectPictures ${cvn_connect_pictures_dir} ${cvn_connect_pictures_qrc}
  DEPENDS cvnShellConnectPictures
  COMMENT "Drawing the shell's connection pictures"
  VERBATIM)
add_custom_command(
  OUTPUT ${cvn_connect_pictures_cpp}
  COMMAND Qt6::rcc --no-compress --name cvnShellConnectPictures -o ${cvn_connect_pictures_cpp} ${cvn_connect_pictures_qrc}
  DEPENDS ${cvn_connect_pictures_qrc}
  COMMENT "Compiling in the shell's connection pictures"
  VERBATIM)
target_sources(cvnShellCore PRIVATE ${cvn_connect_pictures_cpp})
# The list of those pictures, for tests that check what the shell's screens name is among them.
set_target_properties(cvnShellCore PROPERTIES CVN_CONNECT_PICTURES ${cvn_connect_pictures_qrc})
set_source_files_properties(${cvn_connect_pictures_cpp} PROPERTIES SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)

if(CVN_BUILD_TESTS)
  target_sources(cvnShellScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellConnectScreensTest.cpp)
  target_link_libraries(cvnShellScreensTests PRIVATE cvnMifCodec)
endif()

if(CVN_BUILD_BENCH)
  # The screen's picture for the light shell: capture, MIF encoding and the codec's decode
  # against Qt's PNG writer and reader on the same picture. Not run by the tests.
  find_package(benchmark REQUIRED)
  add_executable(cvnShellConnectBench ${CMAKE_SOURCE_DIR}/bench/ShellConnectBench.cpp)
  target_include_directories(cvnShellConnectBench PRIVATE ${CMAKE_SOURCE_DIR}/bench/common)
  target_link_libraries(cvnShellConnectBench PRIVATE cvnHeap cvnShellCore cvnMifCodec benchmark::benchmark cvn_warnings)
  target_compile_definitions(cvnShellConnectBench PRIVATE CVN_PLUGIN_DIR="${CMAKE_BINARY_DIR}/plugins")
  add_dependencies(cvnShellConnectBench cvnQtImages)
endif()

# The controller's power-off proper and application restarts, the restart task with its
# clean-up, and the shell's language and fonts.
target_sources(cvnShellCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellRestart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCShellLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCRestartApplicationTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cvnCRestartApplicationTask.h)

if(CVN_BUILD_TESTS)
  target_sources(cvnShellTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellRestartTest.cpp)
  # A client asking for a restart from a process of its own, as its owner or as an impostor.
  add_executable(cvnShellRequestPeer ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellRequestPeer.cpp)
  target_include_directories(cvnShellRequestPeer PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/platform/host)
  target_link_libraries(cvnShellRequestPeer PRIVATE cvnHeap cvnPlatform cvn_warnings)
  target_compile_definitions(cvnShellTests PRIVATE CVN_SHELL_REQUEST_PEER="$<TARGET_FILE:cvnShellRequestPeer>")
  add_dependencies(cvnShellTests cvnShellRequestPeer)
endif()

if(CVN_BUILD_TESTS)
  # Translation fixtures of the language tests, made from the sources by lrelease.
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  set(cvn_shell_lang_dir ${CMAKE_CURRENT_BINARY_DIR}/tests/lang)
  set(cvn_shell_lang_qm)
  foreach(lang kr jp)
    set(ts ${CMAKE_CURRENT_LIST_DIR}/tests/data/lang/cvnshell_${lang}.ts)
    set(qm ${cvn_shell_lang_dir}/cvnshell_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${cvn_shell_lang_dir}
      COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND cvn_shell_lang_qm ${qm})
  endforeach()
  add_custom_target(cvnShellLanguageFixtures DEPENDS ${cvn_shell_lang_qm})
  target_sources(cvnShellTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/cvnShellLanguageTest.cpp)
  target_compile_definitions(cvnShellTests PRIVATE CVN_SHELL_LANG_QM="${cvn_shell_lang_dir}")
  add_dependencies(cvnShellTests cvnShellLanguageFixtures)
endif()

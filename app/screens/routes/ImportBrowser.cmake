# The import and export browser screens and their installation into those flows.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImportFromScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportFromScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportBrowserScreens.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportBrowserScreens.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/ImportBrowserTest.cpp)
  # The browser's folder and file icons are no layout's, so the stand-in set lacks them: two
  # different stand-in pictures under their names, for the rows' icons to tell apart.
  if(TARGET cvn_standin_pictures)
    set(browser_icons ${CMAKE_CURRENT_BINARY_DIR}/browser_icons)
    set(standin_icons ${PROJECT_BINARY_DIR}/layouts/testing/standin_pictures/Icons)
    add_custom_command(
      OUTPUT ${browser_icons}/i_Folder.mif ${browser_icons}/i_File.mif
      COMMAND ${CMAKE_COMMAND} -E make_directory ${browser_icons}
      COMMAND ${CMAKE_COMMAND} -E copy ${standin_icons}/i_SD_Card.mif ${browser_icons}/i_Folder.mif
      COMMAND ${CMAKE_COMMAND} -E copy ${standin_icons}/i_Device.mif ${browser_icons}/i_File.mif
      DEPENDS cvn_standin_pictures
      VERBATIM)
    cvn_pack_mif_files(cvn_import_browser_icons OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ImportBrowserIcons.rcc
      PREFIX /Icons FILES ${browser_icons}/i_Folder.mif ${browser_icons}/i_File.mif)
    add_dependencies(cvnWaypointScreensTests cvn_import_browser_icons)
    target_compile_definitions(cvnWaypointScreensTests PRIVATE
      IMPORT_BROWSER_ICONS="${CMAKE_CURRENT_BINARY_DIR}/ImportBrowserIcons.rcc")
  endif()
endif()

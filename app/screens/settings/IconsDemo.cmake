# The icon selector pop-ups and the product demonstration screen (both in the common screens).
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../common/IconSelectorScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/../common/IconSelectorScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/../common/ProductDemoScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/../common/ProductDemoScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../common/tests/IconSelectorScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/tests/ProductDemoScreenTest.cpp)
endif()

# The day picker of the tide and current station screens.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TideCalendarLayouts.cpp)

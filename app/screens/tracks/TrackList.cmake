# The track list and its row, the track sort and filter screen.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TrackListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackSortScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackSortScreen.cpp)

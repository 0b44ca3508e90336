# The name-list files: the reader and next-letter speller, the name-list search, the name
# dictionary and the name-list fetcher.
target_sources(cvnDestinationSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CLetterList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CNameListFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CNameListSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NameListText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAddressNameListDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../destination/cvnCNameDictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../destination/cvnCNameListFetcher.cpp
)
target_include_directories(cvnDestinationSearch PUBLIC ${CMAKE_CURRENT_LIST_DIR})
if(CVN_BUILD_TESTS)
  target_sources(cvnDestinationSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/NameListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/NameListSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressNameListDatabaseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../destination/tests/NameDictionaryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../destination/tests/NameListFetcherTest.cpp
  )
  target_include_directories(cvnDestinationSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
endif()
if(CVN_FUZZ)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/namelists-fuzz)
endif()

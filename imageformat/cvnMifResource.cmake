# cvn_pack_mif_files(<target> OUTPUT <file.rcc> PREFIX <resource prefix> FILES <file>...
#                    [DEPENDS <target or file>...])
# Packs MIF files into a binary Qt resource file with rcc, uncompressed (the plug-in reads raw
# pictures in place and refuses compressed entries). Each file appears under the prefix by its
# base name, ":<prefix>/<name>" once the file is registered with QResource::registerResource.
# The target builds the resource file; FILES may be outputs of custom commands.
function(cvn_pack_mif_files target)
  cmake_parse_arguments(P "" "OUTPUT;PREFIX" "FILES;DEPENDS" ${ARGN})
  if(NOT P_OUTPUT OR NOT P_PREFIX OR NOT P_FILES)
    message(FATAL_ERROR "cvn_pack_mif_files: OUTPUT, PREFIX and FILES are needed")
  endif()
  if(NOT TARGET Qt6::rcc)
    find_package(Qt6 REQUIRED COMPONENTS Core)
  endif()
  set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${target}.qrc")
  set(content "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${P_PREFIX}\">\n")
  foreach(file IN LISTS P_FILES)
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${file}" NAME)
    string(APPEND content "  <file alias=\"${name}\">${path}</file>\n")
    list(APPEND paths "${path}")
  endforeach()
  string(APPEND content "</qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT "${qrc}" CONTENT "${content}" @ONLY)
  add_custom_command(
    OUTPUT "${P_OUTPUT}"
    COMMAND Qt6::rcc --binary --no-compress -o "${P_OUTPUT}" "${qrc}"
    DEPENDS "${qrc}" ${paths} ${P_DEPENDS}
    COMMENT "Packing MIF resource ${P_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${P_OUTPUT}")
endfunction()

# cvn_pack_mif_qrc(<target> OUTPUT <file.rcc> QRC <file.qrc> [DEPENDS <target or file>...])
# Packs the pictures a resource list names into a binary Qt resource file, uncompressed as
# above, for lists written at build time (QRC the output of a custom command, whose pictures
# come with it). The target builds the resource file.
function(cvn_pack_mif_qrc target)
  cmake_parse_arguments(P "" "OUTPUT;QRC" "DEPENDS" ${ARGN})
  if(NOT P_OUTPUT OR NOT P_QRC)
    message(FATAL_ERROR "cvn_pack_mif_qrc: OUTPUT and QRC are needed")
  endif()
  if(NOT TARGET Qt6::rcc)
    find_package(Qt6 REQUIRED COMPONENTS Core)
  endif()
  add_custom_command(
    OUTPUT "${P_OUTPUT}"
    COMMAND Qt6::rcc --binary --no-compress -o "${P_OUTPUT}" "${P_QRC}"
    DEPENDS "${P_QRC}" ${P_DEPENDS}
    COMMENT "Packing MIF resource ${P_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${P_OUTPUT}")
endfunction()

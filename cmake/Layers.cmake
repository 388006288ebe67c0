# The layering of the source folders, lowest first. A file may include
# headers of its own folder group and of groups on lower layers; never of a
# higher layer or of another group on the same layer. A folder named
# `internal` is private to the group that holds it. tests/, fuzz/, bench/,
# demo/ and tools/ stand outside the layers and may include any of them.
#
# Used at configure time (jixia_check_layers) and as a test:
#   cmake -DJIXIA_SOURCE_DIR=<checkout> -P cmake/Layers.cmake

#                      group             layer
set(_JIXIA_LAYERS
                       text              0
                       net               1
                       ports             2
                       design            3
                       listing           4
                       account           4
                       startup           4
                       gui/toolkit       5
                       resources         5
                       gui/main_window   6
                       gui/entry_window  6
                       gui/program       7
                       apps              8
)

# Sets `out_group` and `out_layer` for a path relative to the checkout
# (empty when the path belongs to no group).
function(_jixia_group_of path out_group out_layer)
  set(group "")
  set(layer "")
  set(rows ${_JIXIA_LAYERS})
  while(rows)
    list(POP_FRONT rows name level)
    if(path MATCHES "^${name}/")
      set(group ${name})
      set(layer ${level})
      break()
    endif()
  endwhile()
  set(${out_group} "${group}" PARENT_SCOPE)
  set(${out_layer} "${layer}" PARENT_SCOPE)
endfunction()

# Fails with one line per wrong include.
function(jixia_check_layers)
  if(NOT JIXIA_SOURCE_DIR)
    set(JIXIA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  endif()
  set(globs)
  set(rows ${_JIXIA_LAYERS})
  while(rows)
    list(POP_FRONT rows name level)
    list(APPEND globs ${name}/*.h ${name}/*.cpp)
  endwhile()
  file(GLOB_RECURSE files RELATIVE ${JIXIA_SOURCE_DIR} ${globs})
  set(errors)
  foreach(file IN LISTS files)
    _jixia_group_of(${file} group layer)
    file(STRINGS ${JIXIA_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      _jixia_group_of(${header} hgroup hlayer)
      if(hgroup STREQUAL "")
        continue()
      endif()
      set(owner "")
      if(header MATCHES "^(.*)/internal/")
        set(owner ${CMAKE_MATCH_1})
      endif()
      if(owner AND NOT file MATCHES "^${owner}/")
        list(APPEND errors "${file} includes ${header}, which is private to ${owner}/")
      elseif(hgroup STREQUAL group)
        continue()
      elseif(hlayer GREATER_EQUAL layer)
        list(APPEND errors "${file} (${group}, layer ${layer}) includes ${header} (${hgroup}, layer ${hlayer})")
      endif()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "includes against the layering:\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  jixia_check_layers()
endif()

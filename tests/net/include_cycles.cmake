# Includes inside net run one way: no component (a header with its .cpp
# file, e.g. net/web_request or net/internal/request_plan) includes, directly
# or through others, a component that includes it back. In particular the
# private part (net/internal/) never reaches up into a public header whose
# code includes it.
#   cmake -DJIXIA_SOURCE_DIR=<checkout> -P tests/net/include_cycles.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE ${JIXIA_SOURCE_DIR}
     ${JIXIA_SOURCE_DIR}/net/*.h ${JIXIA_SOURCE_DIR}/net/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no source file found under ${JIXIA_SOURCE_DIR}/net")
endif()

# The include edges between components.
set(nodes)
foreach(file IN LISTS files)
  string(REGEX REPLACE "\\.(h|cpp)$" "" from ${file})
  list(APPEND nodes ${from})
  file(STRINGS ${JIXIA_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"net/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\\.h\".*" "\\1" to "${line}")
    if(NOT to STREQUAL from)
      list(APPEND reach_${from} ${to})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES nodes)

# Everything each component reaches, grown until nothing changes.
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(node IN LISTS nodes)
    set(grown ${reach_${node}})
    foreach(next IN LISTS reach_${node})
      list(APPEND grown ${reach_${next}})
    endforeach()
    list(REMOVE_DUPLICATES grown)
    list(LENGTH grown after)
    list(LENGTH reach_${node} before)
    if(after GREATER before)
      set(reach_${node} ${grown})
      set(changed TRUE)
    endif()
  endforeach()
endwhile()

set(errors)
foreach(node IN LISTS nodes)
  if(node IN_LIST reach_${node})
    list(APPEND errors "${node} includes its way back to itself")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "include cycles inside net:\n  ${text}")
endif()

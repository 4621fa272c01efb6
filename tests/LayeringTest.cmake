# cmake -DROOT=<source dir> -P LayeringTest.cmake
#
# Fails when a source folder includes a header of a folder above it. The
# layers, lowest first; folders of one layer may not include each other:
#
#   lexvel | tervex -> engine -> engine/mapcontrol -> foundation
#   -> project -> project/properties | project/archives
#   -> mapview -> mapview/dbase -> mapview/selection
#   -> mapview/queries | mapview/info | mapview/tables | mapview/tips | mapview/print
#      (symbology stands beside mapview: neither includes the other)
#   -> core -> core/copies | core/options -> app
#
# A feature folder (such as mapview/selection) is a target of its own with
# its headers under its own include/ directory; it sits above the folder it
# belongs to, and its neighbours of the same rank do not include each other.
# A header belongs to the folder whose include/ directory holds it, so
# engine/ and engine/mapcontrol/ (both under the prefix "engine/") are told
# apart by where the file lies, not by its prefix.

set(layer_folders lexvel tervex engine engine/mapcontrol foundation project project/properties
                  project/archives mapview mapview/dbase mapview/selection mapview/queries
                  mapview/info mapview/tables mapview/tips mapview/print symbology core
                  core/copies core/options app tools)
set(rank_lexvel 0)
set(rank_tervex 0)
set(rank_engine 10)
set(rank_engine/mapcontrol 20)
set(rank_foundation 30)
set(rank_project 40)
set(rank_project/properties 45)
set(rank_project/archives 45)
set(rank_mapview 50)
set(rank_mapview/dbase 51)
set(rank_mapview/selection 52)
set(rank_mapview/queries 53)
set(rank_mapview/info 53)
set(rank_mapview/tables 53)
set(rank_mapview/tips 53)
set(rank_mapview/print 53)
set(rank_symbology 50)
set(rank_core 60)
set(rank_core/copies 65)
set(rank_core/options 65)
set(rank_app 70)
# The command-line tools stand beside the viewer and may use the libraries only.
set(rank_tools 10)

# The folder that owns a file: the longest listed folder that contains it.
function(owner_of path out)
  set(best "")
  foreach(folder ${layer_folders})
    string(LENGTH "${folder}" len)
    string(LENGTH "${best}" best_len)
    if(path MATCHES "^${folder}/" AND len GREATER best_len)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Header index: "prefix/Name.h" -> owning folder.
file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/*/include/*.h)
foreach(header ${headers})
  owner_of("${header}" folder)
  if(folder STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "^.*/include/" "" key "${header}")
  set("header_${key}" ${folder})
endforeach()

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
foreach(source ${sources})
  if(source MATCHES "^(build|tests|bench)/")
    continue()
  endif()
  owner_of("${source}" folder)
  if(folder STREQUAL "")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT DEFINED "header_${included}")
      continue()
    endif()
    set(target_folder ${header_${included}})
    if(target_folder STREQUAL folder)
      continue()
    endif()
    if(NOT rank_${target_folder} LESS rank_${folder})
      string(APPEND faults "  ${source} (${folder}) includes ${included} (${target_folder})\n")
    endif()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Includes against the layering:\n${faults}")
endif()
list(LENGTH sources count)
message(STATUS "Layering holds over ${count} files")

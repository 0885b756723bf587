# cmake -DLAYERS_DIR=<build>/layers -DSOURCE_DIR=<repository> -P CheckLayerIncludes.cmake
#
# Keeps every library's includes inside its dependencies: each `#include "..."` of a repository file
# in a library's sources must name a file of that library or of one it depends on, directly or
# through its dependencies' own (the lists the configure step writes into LAYERS_DIR). A file of the
# tree that belongs to no library (tests/, tools/) is never included by one. Fails naming every
# include that breaks this.
cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS_DIR OR NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DLAYERS_DIR=... -DSOURCE_DIR=... -P CheckLayerIncludes.cmake")
endif()

file(GLOB layerFiles ${LAYERS_DIR}/*.cmake)
if(NOT layerFiles)
    message(FATAL_ERROR "no library lists in ${LAYERS_DIR}: run the configure step first")
endif()
set(targets "")
foreach(layerFile IN LISTS layerFiles)
    include(${layerFile})
    list(APPEND targets ${LAYER_TARGET})
    set("ownerOf_${LAYER_DIR}" ${LAYER_TARGET})
    set("dirOf_${LAYER_TARGET}" ${LAYER_DIR})
    set("closureOf_${LAYER_TARGET}" ${LAYER_CLOSURE})
endforeach()

# The library whose folder holds a repository path: the nearest enclosing library folder.
function(owner_of path out)
    get_filename_component(dir "${path}" DIRECTORY)
    while(dir)
        if(DEFINED "ownerOf_${dir}")
            set(${out} "${ownerOf_${dir}}" PARENT_SCOPE)
            return()
        endif()
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(target IN LISTS targets)
    set(dir "${dirOf_${target}}")
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.c)
    foreach(source IN LISTS sources)
        # A folder nested in this one may be a library of its own, checked on its own turn.
        owner_of(${source} sourceOwner)
        if(NOT sourceOwner STREQUAL target)
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
            # Only paths from the repository root are repository files; a bare name is a neighbour.
            if(NOT included MATCHES "/" OR NOT EXISTS ${SOURCE_DIR}/${included})
                continue()
            endif()
            owner_of(${included} includedOwner)
            if(includedOwner STREQUAL "")
                string(APPEND violations "\n  ${source}: includes ${included}, which belongs to no library")
            elseif(NOT includedOwner IN_LIST "closureOf_${target}")
                string(APPEND violations
                    "\n  ${source}: includes ${included} of ${includedOwner}, not a dependency of ${target}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes outside their library's dependencies:${violations}")
endif()
list(LENGTH targets count)
message(STATUS "includes of ${count} libraries stay inside their dependencies")

# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch> [-DGENERATOR=<name>] -P LayerConfigureTest.cmake
#
# Configures small throwaway projects on cmake/Zentrova.cmake: a map of three tiers (base, mid and a
# tier of two neighbours) whose libraries list the dependencies of each case. A dependency against
# the map must stop the configure step naming both targets; an allowed one must configure and give
# the include check the lists it reads, which then refuses an include outside them.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P LayerConfigureTest.cmake")
endif()
set(generatorArgs "")
if(GENERATOR)
    set(generatorArgs -G ${GENERATOR})
endif()

set(failures "")

# Writes a project whose libraries list the given dependency lines and configures it.
# Each argument is "<folder>|<zentrova_library arguments>".
function(configure_case name resultVar outputVar)
    set(src ${WORK_DIR}/${name}/src)
    file(REMOVE_RECURSE ${WORK_DIR}/${name})
    file(WRITE ${src}/CMakeLists.txt
        "cmake_minimum_required(VERSION 3.25)\n"
        "project(LayerCheck LANGUAGES NONE)\n"
        "include(${SOURCE_DIR}/cmake/Zentrova.cmake)\n"
        "zentrova_tier(base lib/base)\n"
        "zentrova_tier(mid lib/mid)\n"
        "zentrova_tier(top lib/one lib/two)\n"
        "foreach(dir IN LISTS ZENTROVA_LIBRARY_DIRS)\n"
        "    add_subdirectory(\${dir})\n"
        "endforeach()\n")
    foreach(library IN ITEMS base mid one two)
        set(arguments "")
        foreach(entry IN LISTS ARGN)
            if(entry MATCHES "^${library}\\|(.*)$")
                set(arguments "${CMAKE_MATCH_1}")
            endif()
        endforeach()
        file(WRITE ${src}/lib/${library}/CMakeLists.txt "zentrova_library(layer_${library} ${arguments})\n")
        file(WRITE ${src}/lib/${library}/${library}.h "#pragma once\n")
    endforeach()
    execute_process(
        COMMAND ${CMAKE_COMMAND} ${generatorArgs} -S ${src} -B ${WORK_DIR}/${name}/build
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${resultVar} ${result} PARENT_SCOPE)
    set(${outputVar} "${output}" PARENT_SCOPE)
endfunction()

# Cases the configure step refuses, with the two targets its message must name.
set(refused
    "upward|base|DEPS layer_mid|layer_base|layer_mid"
    "upward-private|mid|PRIVATE_DEPS layer_one|layer_mid|layer_one")
foreach(case IN LISTS refused)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 library)
    list(GET fields 2 arguments)
    list(GET fields 3 from)
    list(GET fields 4 to)
    configure_case(${name} result output "${library}|${arguments}")
    if(result EQUAL 0)
        string(APPEND failures "\n  ${name}: configured, expected a refusal")
    elseif(NOT output MATCHES "${from}[^\n]*${to}")
        string(APPEND failures "\n  ${name}: the refusal does not name ${from} and ${to}:\n${output}")
    endif()
endforeach()

# Every dependency the map allows configures: down a tier, down two, and within an ordinary tier.
configure_case(allowed result output "mid|DEPS layer_base" "one|PRIVATE_DEPS layer_mid" "two|DEPS layer_one")
if(NOT result EQUAL 0)
    string(APPEND failures "\n  allowed: refused:\n${output}")
else()
    set(build ${WORK_DIR}/allowed/build)
    include(${build}/layers/layer_one.cmake)
    if(NOT LAYER_CLOSURE STREQUAL "layer_one;layer_mid;layer_base")
        string(APPEND failures "\n  allowed: layer_one may include from '${LAYER_CLOSURE}'")
    endif()
    # Through its private dependency layer_one reaches layer_base; layer_two it does not reach.
    set(includeCheck -DLAYERS_DIR=${build}/layers -DSOURCE_DIR=${WORK_DIR}/allowed/src
        -P ${SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
    file(WRITE ${WORK_DIR}/allowed/src/lib/one/one.h "#pragma once\n#include \"lib/base/base.h\"\n")
    execute_process(COMMAND ${CMAKE_COMMAND} ${includeCheck} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(APPEND failures "\n  allowed: an include of a dependency was refused:\n${output}")
    endif()
    file(WRITE ${WORK_DIR}/allowed/src/lib/one/one.h "#pragma once\n#include \"lib/two/two.h\"\n")
    execute_process(COMMAND ${CMAKE_COMMAND} ${includeCheck} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(result EQUAL 0 OR NOT output MATCHES "lib/one/one.h: includes lib/two/two.h of layer_two")
        string(APPEND failures "\n  allowed: an include outside the dependencies passed:\n${output}")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "The layer check did not hold:${failures}")
endif()
message(STATUS "the configure step refuses dependencies against the layer map")

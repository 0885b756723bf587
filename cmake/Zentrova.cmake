# ---- the layer map
#
# zentrova_tier(<name> <folders...>)
# Declares the next tier of the layer map and appends its folders to ZENTROVA_LIBRARY_DIRS. A library
# may use the libraries of earlier tiers and its neighbours in its own tier. A library listing a
# dependency against the map stops the configure step, naming both targets.
macro(zentrova_tier name)
    get_property(_zt_index GLOBAL PROPERTY ZENTROVA_TIER_COUNT)
    if(NOT _zt_index)
        set(_zt_index 0)
    endif()
    foreach(_zt_dir ${ARGN})
        set_property(GLOBAL PROPERTY "ZENTROVA_TIER_OF_DIR_${_zt_dir}" ${_zt_index})
        list(APPEND ZENTROVA_LIBRARY_DIRS ${_zt_dir})
    endforeach()
    set_property(GLOBAL PROPERTY ZENTROVA_TIER_NAME_${_zt_index} ${name})
    math(EXPR _zt_index "${_zt_index} + 1")
    set_property(GLOBAL PROPERTY ZENTROVA_TIER_COUNT ${_zt_index})
endmacro()

# zentrova_layer(<target> DEPS <targets...> PRIVATE_DEPS <targets...>)
# Puts a library of the calling folder on the layer map: zentrova_library calls it, and a folder that
# builds its library by hand calls it with the same dependencies it links.
function(zentrova_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    # The folder itself or the nearest enclosing one names the tier (tools/services is in tools).
    set(probe ${dir})
    set(tier "")
    while(probe AND tier STREQUAL "")
        get_property(tier GLOBAL PROPERTY "ZENTROVA_TIER_OF_DIR_${probe}")
        get_filename_component(probe "${probe}" DIRECTORY)
    endwhile()
    if(tier STREQUAL "")
        message(FATAL_ERROR "${name}: its folder ${dir} is in no tier of the layer map (zentrova_tier)")
    endif()
    set_target_properties(${name} PROPERTIES
        ZENTROVA_TIER ${tier}
        ZENTROVA_DIR ${dir}
        ZENTROVA_DEPS "${ARG_DEPS}"
        ZENTROVA_PRIVATE_DEPS "${ARG_PRIVATE_DEPS}")
    set_property(GLOBAL APPEND PROPERTY ZENTROVA_LAYERED_LIBRARIES ${name})
    # Dependencies may name targets of folders not added yet: the check waits for the whole tree.
    get_property(deferred GLOBAL PROPERTY ZENTROVA_LAYER_CHECK_DEFERRED)
    if(NOT deferred)
        set_property(GLOBAL PROPERTY ZENTROVA_LAYER_CHECK_DEFERRED TRUE)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zentrova_check_layers)
    endif()
endfunction()

# The tier of a target on the map, or "" for any other target (imported packages, stand-ins).
function(_zentrova_tier_of target out)
    set(tier "")
    if(TARGET ${target})
        get_target_property(aliased ${target} ALIASED_TARGET)
        if(aliased)
            set(target ${aliased})
        endif()
        get_target_property(tier ${target} ZENTROVA_TIER)
        if(NOT tier AND NOT tier STREQUAL "0")
            set(tier "")
        endif()
    endif()
    set(${out} "${tier}" PARENT_SCOPE)
endfunction()

# Checks every dependency of the libraries on the map and writes, per library, the libraries its
# sources may include from (itself, its dependencies and theirs, transitively) for the include check
# of the tests (cmake/CheckLayerIncludes.cmake).
function(_zentrova_check_layers)
    get_property(libraries GLOBAL PROPERTY ZENTROVA_LAYERED_LIBRARIES)
    set(errors "")
    foreach(lib IN LISTS libraries)
        get_target_property(tier ${lib} ZENTROVA_TIER)
        get_property(tierName GLOBAL PROPERTY ZENTROVA_TIER_NAME_${tier})
        get_target_property(deps ${lib} ZENTROVA_DEPS)
        get_target_property(privateDeps ${lib} ZENTROVA_PRIVATE_DEPS)
        foreach(dep IN LISTS deps privateDeps)
            _zentrova_tier_of(${dep} depTier)
            if(depTier STREQUAL "")
                continue()
            endif()
            get_property(depTierName GLOBAL PROPERTY ZENTROVA_TIER_NAME_${depTier})
            if(depTier GREATER tier)
                string(APPEND errors "\n  ${lib} (tier ${tierName}) depends on ${dep} (tier ${depTierName}), a later tier")
            endif()
        endforeach()
    endforeach()
    if(errors)
        message(FATAL_ERROR "Dependencies against the layer map (zentrova_tier in CMakeLists.txt):${errors}")
    endif()

    set(layersDir ${CMAKE_BINARY_DIR}/layers)
    file(REMOVE_RECURSE ${layersDir})
    foreach(lib IN LISTS libraries)
        get_target_property(dir ${lib} ZENTROVA_DIR)
        get_target_property(deps ${lib} ZENTROVA_DEPS)
        get_target_property(privateDeps ${lib} ZENTROVA_PRIVATE_DEPS)
        # A private dependency's own dependencies come through its interface, so they count too.
        set(closure ${lib})
        set(work ${deps} ${privateDeps})
        while(work)
            list(POP_FRONT work dep)
            _zentrova_tier_of(${dep} depTier)
            if(depTier STREQUAL "" OR dep IN_LIST closure)
                continue()
            endif()
            list(APPEND closure ${dep})
            get_target_property(depDeps ${dep} ZENTROVA_DEPS)
            list(APPEND work ${depDeps})
        endwhile()
        file(WRITE ${layersDir}/${lib}.cmake
            "set(LAYER_TARGET ${lib})\nset(LAYER_DIR ${dir})\nset(LAYER_CLOSURE ${closure})\n")
    endforeach()
endfunction()

# zentrova_library(<target> DEPS <targets...> PRIVATE_DEPS <targets...>)
# A static library of every .cpp/.c file below the calling folder. Headers are included from the
# repository root: #include "platform/foundation/RunLoop.h".
function(zentrova_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(NOT sources)
        # A library still being started: a header-only placeholder keeps its dependents linking.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        zentrova_layer(${name} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    set_property(GLOBAL APPEND PROPERTY ZENTROVA_LIBRARIES ${name})
    zentrova_layer(${name} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
endfunction()

# zentrova_test(<target> DEPS <targets...>)
# One GoogleTest executable of every *.cpp file below the calling folder, registered with CTest as
# one test. Tests run with a fresh temporary home folder set up by the test support library.
function(zentrova_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} zentrova_test_main zentrova_test_support GTest::gmock GTest::gtest)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    # Tests open the built bundle (cmake/Resources.cmake), which holds the rasterised images.
    set(bundle ${PROJECT_SOURCE_DIR}/resources)
    if(TARGET zentrova_bundle)
        add_dependencies(${name} zentrova_bundle)
        set(bundle ${ZENTROVA_BUNDLE_DIR})
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "ZENTROVA_RESOURCES=${bundle};ZENTROVA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;ZENTROVA_TEST_PHOTOS=${PROJECT_SOURCE_DIR}/build/testphotos;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 600)
endfunction()

# zentrova_fuzzer(<name> DEPS <targets...>)
# One fuzz target: fuzz/<name>.cpp defines LLVMFuzzerTestOneInput, and fuzz/corpus/<name>/ holds its
# seed inputs and every input that once failed. In a ZENTROVA_FUZZ build (clang) it links
# libFuzzer's driver and joins zentrova_fuzzers, which `make fuzz` builds and runs. In the normal
# build it links the replay driver instead and CTest feeds it the committed corpus, so each test run
# checks those inputs with the normal compiler and sanitizers, without fuzzing.
function(zentrova_fuzzer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} zentrova_fuzz_support)
    if(ZENTROVA_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_dependencies(zentrova_fuzzers ${name})
        return()
    endif()
    target_link_libraries(${name} PRIVATE zentrova_fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    set_tests_properties(${name} PROPERTIES
        LABELS fuzz
        ENVIRONMENT "LSAN_OPTIONS=suppressions=${ZENTROVA_FUZZ_LSAN_SUPPRESSIONS}:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 300)
endfunction()

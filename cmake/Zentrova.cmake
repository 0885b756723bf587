# zentrova_library(<target> DEPS <targets...>)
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
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    set_property(GLOBAL APPEND PROPERTY ZENTROVA_LIBRARIES ${name})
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
        ENVIRONMENT "ZENTROVA_RESOURCES=${bundle};ZENTROVA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 600)
endfunction()

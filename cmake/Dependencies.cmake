# Libraries every part of the tree may use. Heavier ones (Arm NN, OpenCV, pocketsphinx, litehtml,
# libav*) are found by the folder that needs them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
if(ZENTROVA_TESTS)
    find_package(GTest REQUIRED)
endif()
if(ZENTROVA_BENCH)
    find_package(benchmark REQUIRED)
endif()

# cpp-httplib ships a header only; the local stand-in services and test servers use it.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
add_library(zentrova_httplib INTERFACE)
target_include_directories(zentrova_httplib INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_compile_definitions(zentrova_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
target_link_libraries(zentrova_httplib INTERFACE OpenSSL::SSL OpenSSL::Crypto Threads::Threads)

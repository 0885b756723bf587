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

# cpp-httplib: Debian builds it as a library, with OpenSSL, zlib and Brotli support compiled in; the
# same definitions must reach every user of the header, so they come from its pkg-config file.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(zentrova_httplib INTERFACE)
target_link_libraries(zentrova_httplib INTERFACE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)

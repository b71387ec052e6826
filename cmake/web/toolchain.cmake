# The browser build: Debian's emscripten, with libraries looked up only in the web prefix that
# cmake/web/build-libs.sh made (never the host's x86-64 ones).
if(NOT CARWASH_WEB_PREFIX)
  set(CARWASH_WEB_PREFIX "$ENV{CARWASH_WEB_PREFIX}" CACHE PATH "Libraries built by cmake/web/build-libs.sh")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH "${CARWASH_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${CARWASH_WEB_PREFIX}")

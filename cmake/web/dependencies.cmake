# The libraries of the browser build, under the names the engine's modules link: all static, from the web
# prefix. GL ES 2 comes with the compiler (as WebGL 1).
if(NOT IS_DIRECTORY "${CARWASH_WEB_PREFIX}/lib")
  message(FATAL_ERROR "CARWASH_WEB_PREFIX (${CARWASH_WEB_PREFIX}) holds no libraries: run cmake/web/build-libs.sh")
endif()
set(web_lib "${CARWASH_WEB_PREFIX}/lib")
# pkg-config sees the web prefix only: optional host libraries (X11) are simply not found.
set(ENV{PKG_CONFIG_LIBDIR} "${web_lib}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${CARWASH_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${web_lib}/libSDL2_ttf.a" "${web_lib}/libharfbuzz.a" "${web_lib}/libfreetype.a"
  "${web_lib}/libSDL2_image.a" "${web_lib}/libSDL2_mixer.a" "${web_lib}/libSDL2.a" "${web_lib}/libz.a")

add_library(PkgConfig::GLES INTERFACE IMPORTED)
# The page carries its own faces; there is no font configuration to ask.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)

add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE "${CARWASH_WEB_PREFIX}/include")
target_link_libraries(ZLIB::ZLIB INTERFACE "${web_lib}/libz.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${CARWASH_WEB_PREFIX}/include")

find_package(box2d REQUIRED)

# The game's code throws and catches (JSON parsing); the browser's own exceptions are the cheap kind.
add_compile_options(-fwasm-exceptions)
# EM_ASM blocks name their arguments $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fwasm-exceptions)

# The browser build (emcmake; scripts/web runs it): the game alone, no tests, benchmarks or
# tools, over the libraries scripts/web built with emcc from Debian's source packages into
# LK_WEB_DEPS. Two programs from the same objects: the page's (build-web/site: .js, .wasm and the
# content root packed as .data) and node's (build-web/node: headless, on the machine's own files,
# for runs whose dumps are compared with the desktop's).
set(LK_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser")
set(LK_WEB_CONTENT "" CACHE PATH "The page's content root (scripts/web_content makes it)")
set(LK_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Where site/ and node/ go")
foreach(dir LK_WEB_DEPS LK_WEB_CONTENT)
  if(NOT IS_DIRECTORY "${${dir}}")
    message(FATAL_ERROR "${dir} (${${dir}}) is not a directory: run scripts/web")
  endif()
endforeach()

# The default aborts on every throw; the game catches content errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Debian's emscripten has <coroutine> only as <experimental/coroutine>: our header fills in, and
# clang 14's notice that the experimental names go in clang 15 is no fault of ours.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The libraries under the names the desktop's packages give them.
function(lk_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${LK_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${LK_WEB_DEPS}/include;${LK_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
lk_web_library(ZLIB::ZLIB libz.a)
lk_web_library(PNG::PNG libpng16.a ZLIB::ZLIB)
lk_web_library(lk_web_freetype libfreetype.a ZLIB::ZLIB)
lk_web_library(box2d::box2d libbox2d.a)
lk_web_library(SQLite::SQLite3 libsqlite3.a)
lk_web_library(SDL2::SDL2 libSDL2.a)
lk_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 lk_web_freetype)
if(EXISTS ${LK_WEB_DEPS}/lib/libSDL2_image.a)
  lk_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2 PNG::PNG)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${LK_WEB_DEPS}/include)
add_library(Threads::Threads INTERFACE IMPORTED)  # the page has no threads

file(GLOB_RECURSE LK_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER LK_PLATFORM_SOURCES EXCLUDE REGEX ".*/backend/web/.*")
add_library(lk_platform STATIC ${LK_PLATFORM_SOURCES})
target_include_directories(lk_platform PUBLIC src)
# Precompiled: the headers nearly every file parses (JSON and the engine's core); each target
# makes its own. (Not on the desktop: there g++ 12 misreads libstdc++'s code under them.)
set(LK_PCH_HEADERS <nlohmann/json.hpp>)
foreach(h engine registry behaviour object ui)
  list(APPEND LK_PCH_HEADERS ${CMAKE_SOURCE_DIR}/src/platform/${h}.h)
endforeach()
target_precompile_headers(lk_platform PRIVATE ${LK_PCH_HEADERS})
set(LK_WEB_MEDIA SDL2::SDL2 SDL2_ttf::SDL2_ttf PNG::PNG)
if(TARGET SDL2_image::SDL2_image)
  list(APPEND LK_WEB_MEDIA SDL2_image::SDL2_image)
endif()
target_link_libraries(lk_platform PUBLIC nlohmann_json::nlohmann_json Threads::Threads
  PRIVATE box2d::box2d SQLite::SQLite3 ${LK_WEB_MEDIA})

file(GLOB_RECURSE LK_GAME_SOURCES CONFIGURE_DEPENDS
  src/battle/*.cpp src/combat/*.cpp src/projectiles/*.cpp src/progression/*.cpp src/menus/*.cpp)
add_library(lk_game STATIC ${LK_GAME_SOURCES})
target_link_libraries(lk_game PUBLIC lk_platform)
target_precompile_headers(lk_game PRIVATE ${LK_PCH_HEADERS})

# The app layer: once for both programs, but for the files that name the one thing that differs,
# where the content root is (LK_DEFAULT_ASSETS, LK_PAGE). The page finds it packed at /assets;
# node reads the desktop build's straight from the disk. Editing an app file configures anew, so
# a file that starts naming them moves to the twice-built ones.
file(GLOB_RECURSE LK_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER LK_APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LK_APP_SOURCES})
set(LK_APP_COMMON "")
set(LK_APP_FLAVOURED "")
foreach(f ${LK_APP_SOURCES})
  file(STRINGS ${f} names REGEX "LK_DEFAULT_ASSETS|LK_PAGE")
  if(names)
    list(APPEND LK_APP_FLAVOURED ${f})
  else()
    list(APPEND LK_APP_COMMON ${f})
  endif()
endforeach()
add_library(lk_app_common OBJECT ${LK_APP_COMMON})
target_link_libraries(lk_app_common PUBLIC lk_game)
target_precompile_headers(lk_app_common PRIVATE ${LK_PCH_HEADERS})
foreach(flavour site node)
  add_library(lk_app_${flavour} STATIC ${LK_APP_FLAVOURED} $<TARGET_OBJECTS:lk_app_common>)
  target_link_libraries(lk_app_${flavour} PUBLIC lk_game)
  add_executable(lanekeep_${flavour} src/app/main.cpp)
  target_link_libraries(lanekeep_${flavour} PRIVATE lk_app_${flavour})
  set_target_properties(lanekeep_${flavour} PROPERTIES OUTPUT_NAME lanekeep
    RUNTIME_OUTPUT_DIRECTORY ${LK_WEB_OUT}/${flavour})
  target_link_options(lanekeep_${flavour} PRIVATE -sALLOW_MEMORY_GROWTH=1)
endforeach()
target_compile_definitions(lk_app_site PRIVATE LK_DEFAULT_ASSETS="/assets" LK_PAGE)
target_compile_definitions(lk_app_node PRIVATE LK_DEFAULT_ASSETS="${LK_WEB_CONTENT}")

# The page's side of the game (platform/page.h): the site's runner hands its runs to it.
file(GLOB LK_PAGE_SOURCES CONFIGURE_DEPENDS src/platform/backend/web/*.cpp)
add_library(lk_page STATIC ${LK_PAGE_SOURCES})
target_link_libraries(lk_page PUBLIC lk_platform PRIVATE SDL2::SDL2)
target_link_libraries(lanekeep_site PRIVATE lk_page)
# Its script: the store's folder in IndexedDB (IDBFS) and what the page may ask of the game.
set(LK_PAGE_PRE_JS ${CMAKE_SOURCE_DIR}/src/platform/backend/web/page_pre.js)
target_link_options(lanekeep_site PRIVATE "SHELL:--pre-js ${LK_PAGE_PRE_JS}" -lidbfs.js)
set_property(TARGET lanekeep_site APPEND PROPERTY LINK_DEPENDS ${LK_PAGE_PRE_JS})
# SDL's sound code calls two of emscripten's JavaScript helpers that 3.1.6 leaves out unless
# asked for (named in a file: their names begin with $); without them the page stops at its
# first sound.
target_link_options(lanekeep_site PRIVATE -sENVIRONMENT=web
  "SHELL:--preload-file ${LK_WEB_CONTENT}@/assets"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_js_helpers.txt)
# Function names kept in the page's .wasm for chromium's profiler (scripts/web_fps --profile);
# off for the page people load, which they would only make bigger.
option(LK_WEB_PROFILING "Keep function names in the page's .wasm" OFF)
if(LK_WEB_PROFILING)
  target_link_options(lanekeep_site PRIVATE --profiling-funcs)
endif()
# A new content root packs anew.
set_property(TARGET lanekeep_site APPEND PROPERTY LINK_DEPENDS ${LK_WEB_CONTENT}.stamp)
# The process's exit code and output, and the machine's files for --dump and --prefs.
target_link_options(lanekeep_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The page's own files: everything in web/ and the app icons the generator drew, beside the
# packed game; then sw.js is stamped with the version of all of site/, so that a changed file
# makes a changed service worker.
set(LK_WEB_ICONS "" CACHE PATH "The app icons (scripts/web_content recompresses them)")
set(LK_WEB_SITE ${LK_WEB_OUT}/site)
file(GLOB_RECURSE LK_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
file(GLOB LK_WEB_ICON_FILES CONFIGURE_DEPENDS ${LK_WEB_ICONS}/*.png)
set(LK_WEB_COPY_ICONS "")
if(LK_WEB_ICON_FILES)
  set(LK_WEB_COPY_ICONS COMMAND ${CMAKE_COMMAND} -E copy ${LK_WEB_ICON_FILES} ${LK_WEB_SITE}/icons/)
endif()
add_custom_command(
  OUTPUT ${LK_WEB_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web ${LK_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LK_WEB_SITE}/icons
  ${LK_WEB_COPY_ICONS}
  COMMAND ${CMAKE_COMMAND} -DSITE=${LK_WEB_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake
  DEPENDS lanekeep_site ${LK_WEB_PAGE_FILES} ${LK_WEB_ICON_FILES}
          ${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake
  COMMENT "The page's files and its service worker's version")
add_custom_target(lk_web_page ALL DEPENDS ${LK_WEB_SITE}/sw.js)

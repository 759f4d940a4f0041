# The web build: the same engine core and game on the browser back end, and the page.
#
#     emcmake cmake -S . -B build-web && cmake --build build-web
#
# writes the page into build-web/site/: index.html, the code, and the game's files in packages
# (see make_site.py). The art and sound are written by the
# native asset generator, which cannot run under Emscripten: give the assets folder of a native
# build with -DQUILLORY_NATIVE_ASSETS=<native build>/assets, or leave it empty and this build
# makes the generator in a native build of its own (build-web/native; a few minutes the first
# time).

set(QUILLORY_NATIVE_ASSETS "" CACHE PATH
  "The assets folder of a native build (empty: build the asset generator natively here)")
# The page ships without debug information (it would be most of the download) unless the
# build type is Debug.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")

# Emscripten's JavaScript optimiser needs acorn; Debian keeps it under /usr/share/nodejs, which
# a node that is not Debian's does not search.
set(QUILLORY_WEB_LAUNCH "")
if(EXISTS /usr/share/nodejs/acorn)
  set(QUILLORY_WEB_LAUNCH "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

find_path(QUILLORY_STB_INCLUDE stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUILLORY_STB_INCLUDE)
  message(FATAL_ERROR "The web build needs stb_image.h and stb_truetype.h: install the Debian "
    "package libstb-dev (tools/setup.sh does).")
endif()

set(QUILLORY_WEB_DIR ${CMAKE_SOURCE_DIR}/engine/backends/web)
file(GLOB QUILLORY_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${QUILLORY_WEB_DIR}/*.cpp)
file(GLOB QUILLORY_WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
# The PNG writer serves the asset generator and tests only, the full PNG reader the asset check
# and the headless back end: the page never writes pictures, and stb reads them.
list(FILTER Q2D_CORE_SOURCES EXCLUDE REGEX ".*/image/Png(Encoder|Info)\\.cpp$")
# The command line's option table, where the native build keeps it in a library of its own.
if(EXISTS ${CMAKE_SOURCE_DIR}/app/OptionTable.cpp)
  list(APPEND QUILLORY_WEB_APP_SOURCES ${CMAKE_SOURCE_DIR}/app/OptionTable.cpp)
endif()

# The engine with the browser back end, on the engine's include root alone (as natively), then
# the game and the page's entry point on top.
add_library(q2d_web STATIC ${Q2D_CORE_SOURCES} ${QUILLORY_WEB_BACKEND_SOURCES})
target_include_directories(q2d_web PUBLIC ${Q2D_INCLUDE_ROOT})
# zlib/zlib.h stands in for zlib (see there); stb comes from libstb-dev.
target_include_directories(q2d_web SYSTEM PUBLIC ${QUILLORY_WEB_DIR}/zlib ${QUILLORY_STB_INCLUDE})
set(QUILLORY_WEB_SOURCES ${QUILLORY_GAME_SOURCES} ${QUILLORY_APP_SOURCES}
  ${QUILLORY_WEB_APP_SOURCES})
list(REMOVE_DUPLICATES QUILLORY_WEB_SOURCES)
add_executable(quillory ${QUILLORY_WEB_SOURCES})
set_target_properties(quillory PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(quillory PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(quillory PRIVATE q2d_web)
foreach(t q2d_web quillory)
  target_compile_options(${t} PRIVATE ${QUILLORY_WARNINGS})
endforeach()
target_compile_definitions(quillory PRIVATE QUILLORY_VERSION="${PROJECT_VERSION}")
set(QUILLORY_WEB_JS ${QUILLORY_WEB_DIR}/web_audio.js ${QUILLORY_WEB_DIR}/web_page.js
  ${QUILLORY_WEB_DIR}/web_pictures.js ${QUILLORY_WEB_DIR}/web_storage.js
  ${QUILLORY_WEB_DIR}/web_storage_pre.js)
target_link_options(quillory PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sFORCE_FILESYSTEM=1
  # The page's loader (web/page.js) fills the file system through these and holds the start
  # until the main menu's package is in; tests read the state through UTF8ToString.
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString
  # The autoplay waits for the browser's frames in the middle of its play: only the functions
  # on its way there are made able to pause and resume.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_ONLY=@${CMAKE_BINARY_DIR}/asyncify-functions.txt
  "SHELL:--js-library ${QUILLORY_WEB_DIR}/web_audio.js"
  "SHELL:--js-library ${QUILLORY_WEB_DIR}/web_page.js"
  "SHELL:--js-library ${QUILLORY_WEB_DIR}/web_pictures.js"
  "SHELL:--js-library ${QUILLORY_WEB_DIR}/web_storage.js"
  "SHELL:--pre-js ${QUILLORY_WEB_DIR}/web_storage_pre.js")
set_property(TARGET quillory APPEND PROPERTY LINK_DEPENDS ${QUILLORY_WEB_JS}
  ${CMAKE_BINARY_DIR}/asyncify-functions.txt)
# The functions on the autoplay's way from main() to its wait. The optimiser of the default
# build (-O2) folds the player's report, main()'s body and the calls through std::function into
# their callers; other optimisation levels keep some of them, which are then listed too (a name
# listed that a build has not is only warned about; a function on the way that is not listed
# breaks the autoplay).
set(QUILLORY_ASYNCIFY_FUNCTIONS "main" "*Autoplayer::*" "*AutoplayFrames*")
if(NOT CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  list(APPEND QUILLORY_ASYNCIFY_FUNCTIONS "__original_main" "*playAndReport*"
    "*function<void ()>::operator()*" "*__value_func<void ()>::operator()*")
endif()
list(JOIN QUILLORY_ASYNCIFY_FUNCTIONS "\n" QUILLORY_ASYNCIFY_TEXT)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/asyncify-functions.txt CONTENT "${QUILLORY_ASYNCIFY_TEXT}\n")
if(QUILLORY_WEB_LAUNCH)
  set_property(TARGET quillory PROPERTY RULE_LAUNCH_LINK "${QUILLORY_WEB_LAUNCH}")
endif()

# The page: web/make_site.py puts the game's files into packages (the main menu's fetched with
# the page, the rest in the background), recompresses the pictures losslessly, and writes the
# page, its service worker and manifest, each file with a .gz and a .br copy, into site/.
if(QUILLORY_NATIVE_ASSETS)
  get_filename_component(QUILLORY_WEB_ASSETS ${QUILLORY_NATIVE_ASSETS} ABSOLUTE)
  if(NOT IS_DIRECTORY ${QUILLORY_WEB_ASSETS}/Final_Images)
    message(FATAL_ERROR "QUILLORY_NATIVE_ASSETS (${QUILLORY_WEB_ASSETS}) holds no generated "
      "assets: build the native version first, or leave it empty.")
  endif()
  # The level pictures at twice the density, which the native build paints when configured
  # with -DQUILLORY_DENSE_PICTURES=ON (tests/web/run.sh turns it on).
  get_filename_component(QUILLORY_WEB_DENSE ${QUILLORY_WEB_ASSETS}/../assets-2x ABSOLUTE)
  if(NOT IS_DIRECTORY ${QUILLORY_WEB_DENSE}/Final_Images)
    message(FATAL_ERROR "No pictures at twice the density in ${QUILLORY_WEB_DENSE}: configure the "
      "native build with -DQUILLORY_DENSE_PICTURES=ON and build it again.")
  endif()
  file(GLOB_RECURSE QUILLORY_WEB_ASSET_FILES CONFIGURE_DEPENDS ${QUILLORY_WEB_ASSETS}/*
    ${QUILLORY_WEB_DENSE}/*)
  set(QUILLORY_WEB_ASSET_DEPENDS ${QUILLORY_WEB_ASSET_FILES})
else()
  include(ExternalProject)
  set(QUILLORY_WEB_NATIVE ${CMAKE_BINARY_DIR}/native)
  set(QUILLORY_WEB_ASSETS ${QUILLORY_WEB_NATIVE}/assets)
  set(QUILLORY_WEB_DENSE ${QUILLORY_WEB_NATIVE}/assets-2x)
  # Under make, the native build shares this one's parallel jobs.
  if(CMAKE_GENERATOR MATCHES "Make")
    set(QUILLORY_WEB_NATIVE_BUILD $(MAKE) quillory_generated_assets)
  else()
    set(QUILLORY_WEB_NATIVE_BUILD ${CMAKE_COMMAND} --build <BINARY_DIR> --target quillory_generated_assets)
  endif()
  # A plain native configure: none of this build's Emscripten settings reach it.
  ExternalProject_Add(quillory_native_assets
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${QUILLORY_WEB_NATIVE}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF
               -DQUILLORY_DENSE_PICTURES=ON
    BUILD_COMMAND ${QUILLORY_WEB_NATIVE_BUILD}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${QUILLORY_WEB_NATIVE}/assetgen.stamp)
  set(QUILLORY_WEB_ASSET_DEPENDS ${QUILLORY_WEB_NATIVE}/assetgen.stamp quillory_native_assets)
endif()
# The generator writes the icons beside the assets.
get_filename_component(QUILLORY_WEB_ICONS ${QUILLORY_WEB_ASSETS}/../icons ABSOLUTE)
# Debian's Python has PIL (python3-pil) for the picture check; a Python of the user's own may not.
find_program(QUILLORY_SITE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT QUILLORY_SITE_PYTHON)
  find_program(QUILLORY_SITE_PYTHON python3 REQUIRED)
endif()
set(QUILLORY_SITE ${CMAKE_BINARY_DIR}/site)
set(QUILLORY_SITE_TEMPLATES ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
  ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/app.webmanifest
  ${CMAKE_SOURCE_DIR}/web/make_site.py)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${QUILLORY_SITE_PYTHON} ${CMAKE_SOURCE_DIR}/web/make_site.py
          --assets ${QUILLORY_WEB_ASSETS} --dense ${QUILLORY_WEB_DENSE} --icons ${QUILLORY_WEB_ICONS}
          --js $<TARGET_FILE:quillory> --wasm ${CMAKE_BINARY_DIR}/quillory.wasm
          --templates ${CMAKE_SOURCE_DIR}/web --out ${QUILLORY_SITE}
          --cache ${CMAKE_BINARY_DIR}/site-cache
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS quillory ${QUILLORY_WEB_ASSET_DEPENDS} ${QUILLORY_SITE_TEMPLATES}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Putting the page together in site/")
add_custom_target(quillory_web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

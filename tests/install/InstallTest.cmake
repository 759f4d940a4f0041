# Installs the build into a fresh prefix and plays the game from there, as a player who
# installed it would: no --assets, the resource root found beside the executable's folder.
#
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to use> -DAPP_ID=<id> -DVERSION=<x.y.z>
#         -P InstallTest.cmake

foreach(v BUILD_DIR PREFIX APP_ID VERSION)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "InstallTest.cmake needs -D${v}=...")
  endif()
endforeach()

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "install test: ${text}")
endfunction()

# Runs the installed game with the given arguments; its status and output land in
# <prefix>_status and <prefix>_out.
function(run_game prefix)
  execute_process(COMMAND ${PREFIX}/bin/quillory ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY ${PREFIX})
  set(${prefix}_status "${status}" PARENT_SCOPE)
  set(${prefix}_out "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}): ${err}")
endif()

# The layout a desktop expects.
set(expected
  bin/quillory
  share/quillory/fonts/arial.ttf
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/quillory.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    fail("${f} was not installed")
  endif()
endforeach()
# Each icon is a PNG of its folder's size (the IHDR width and height, big-endian, at byte 16).
foreach(size 16 24 32 48 64 128 256 512)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/quillory.png)
  file(READ ${icon} header OFFSET 0 LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    fail("${icon} is not a ${size} x ${size} PNG (${width} x ${height})")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
if(NOT desktop MATCHES "\nExec=quillory\n" OR NOT desktop MATCHES "\nIcon=quillory\n")
  fail("the menu entry does not start quillory with its icon:\n${desktop}")
endif()
file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  fail("the metainfo names no release ${VERSION}: add it to packaging/${APP_ID}.metainfo.xml")
endif()

# Every file the game reads, found under the installed resource root.
run_game(check --check-assets)
if(NOT check_status EQUAL 0 OR NOT check_out MATCHES "are good")
  fail("--check-assets from the prefix failed (${check_status}):\n${check_out}")
endif()
string(FIND "${check_out}" " ${PREFIX}/share/quillory " at)
if(at EQUAL -1)
  fail("the installed game did not read its own resource root:\n${check_out}")
endif()

# One level played from the main menu by taps, saving into the prefix.
run_game(play --headless --autoplay 1 --data-dir ${PREFIX}/data)
if(NOT play_status EQUAL 0 OR NOT play_out MATCHES "level 1: score 100 time 00:0[0-9] stars 3")
  fail("a headless autoplay of level 1 from the prefix failed (${play_status}):\n${play_out}")
endif()
if(NOT EXISTS ${PREFIX}/data/settings.txt)
  fail("the autoplay saved no progress into --data-dir")
endif()

file(REMOVE_RECURSE ${PREFIX})
message(STATUS "install test: installed, checked and played from ${PREFIX}")

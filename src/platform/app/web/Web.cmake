# The browser build (emscripten): flags for every target, and the page around the game.
# Included by the top-level CMakeLists.txt only when building with emscripten's toolchain.

# The game catches exceptions (JSON parsing, files); emscripten turns catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emscripten 3.1.6's libc++ has coroutines in <experimental/coroutine> only: compat/
# gives them the C++20 names.
include_directories(SYSTEM BEFORE ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The libraries are built static only (scripts/web-libs); the engine links the names
# the desktop build's packages give them.
find_package(SDL2 REQUIRED)
# SDL2_image reads PNG with its built-in stb_image; its CMake file still asks for libpng
# unless a PNG target exists.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

set(SNACKFALL_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SNACKFALL_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are (fonts-dejavu-core), bundled into the page")

# Turns `target` into the page: snackfall.html (from shell.html), snackfall.js, snackfall.wasm
# and snackfall.data (the assets at /assets and the two fonts at /fonts, preloaded).
function(snackfall_web_page target)
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${SNACKFALL_FONT_DIR}/${face})
      message(FATAL_ERROR "${SNACKFALL_FONT_DIR}/${face} is missing (install fonts-dejavu-core)")
    endif()
  endforeach()
  # Only the two faces go into the package, not the whole folder.
  set(fonts ${CMAKE_BINARY_DIR}/web-fonts)
  file(MAKE_DIRECTORY ${fonts})
  file(COPY ${SNACKFALL_FONT_DIR}/DejaVuSans.ttf ${SNACKFALL_FONT_DIR}/DejaVuSans-Bold.ttf DESTINATION ${fonts})
  file(WRITE ${CMAKE_BINARY_DIR}/web-js-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${SNACKFALL_WEB_DIR}/shell.html;${SNACKFALL_WEB_DIR}/pre.js;${asset_files}")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${SNACKFALL_WEB_DIR}/shell.html"
    "SHELL:--pre-js ${SNACKFALL_WEB_DIR}/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}@/fonts"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_FUNCTIONS=_main,_snackfall_probe
    -sEXPORTED_RUNTIME_METHODS=ccall
    -sMAX_WEBGL_VERSION=2
    -sMINIFY_HTML=0
    # SDL's audio asks for two of emscripten's JavaScript helpers (named in a file: the
    # shell would take their $ for its own).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-js-helpers.json")
endfunction()

# The game as a web page: jellyarms.js, jellyarms.wasm and jellyarms.data (the content, with the
# fonts at the paths the game reads them from) for web/index.html, made by scripts/build-web.sh.
set_target_properties(jellyarms PROPERTIES SUFFIX ".js")
set(jelly_page_js "${PROJECT_SOURCE_DIR}/web/jellyarms-pre.js")
set(jelly_page_library "${PROJECT_SOURCE_DIR}/web/jellyarms-library.js")
# The fonts at the paths the game reads them from: cut down to the characters it shows when
# scripts/build-web.sh has made them (JELLY_WEB_FONTS), else Debian's whole files.
set(jelly_font_paths
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
# SHELL: keeps each flag with its file (CMake would merge the repeated --preload-file flags). The
# rooms' recorded lines are packed too: "Show me" plays them.
set(jelly_preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
file(GLOB_RECURSE jelly_packed_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
if(JELLY_WEB_SOUNDS)
  list(APPEND jelly_preload "SHELL:--preload-file ${JELLY_WEB_SOUNDS}@/assets/Sounds")
  file(GLOB jelly_sound_files CONFIGURE_DEPENDS "${JELLY_WEB_SOUNDS}/*.wav" "${JELLY_WEB_SOUNDS}/*.ogg")
  list(APPEND jelly_packed_files ${jelly_sound_files})
endif()
foreach(font ${jelly_font_paths})
  set(packed "${font}")
  if(JELLY_WEB_FONTS)
    get_filename_component(name "${font}" NAME)
    set(packed "${JELLY_WEB_FONTS}/${name}")
  endif()
  list(APPEND jelly_preload "SHELL:--preload-file ${packed}@${font}")
  list(APPEND jelly_packed_files "${packed}")
endforeach()
target_link_options(jellyarms PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_jellyarms_report,_jellyarms_page_hidden,_jellyarms_hold_frames,_jellyarms_step_frames,_jellyarms_saved_text,_jellyarms_ui_json,_jellyarms_pointer,_jellyarms_text_field_at,_jellyarms_set_quality,_jellyarms_music_json,_jellyarms_type,_jellyarms_flag_code,_jellyarms_read_pixel"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8"
  # SDL2's audio and timers call library functions emscripten does not see them use.
  "SHELL:--js-library ${jelly_page_library}" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=jellyarms_sdl_needs
  "SHELL:--pre-js ${jelly_page_js}"
  ${jelly_preload})
set_property(TARGET jellyarms APPEND PROPERTY LINK_DEPENDS "${jelly_page_js}" "${jelly_page_library}" ${jelly_packed_files})

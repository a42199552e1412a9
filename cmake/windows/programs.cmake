# The Windows side of the programs, included by the top-level list after the packages: the
# console twin velkaro-cli.exe, the icon and version information of both, and with the window,
# the module linked against the program whose packages it shares.

# The console twin: the same program as a console program, so that cmd.exe waits for it and
# shows its output like any console program's; velkaro.exe stays the windowed one.
add_executable(velkaro-cli ${CMAKE_SOURCE_DIR}/src/cli/main.cpp)
target_link_libraries(velkaro-cli PRIVATE velkaro_cli)
set_target_properties(velkaro-cli PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The icon: the desktop mark drawn by the native build's velkaro-mark in the sizes Windows
# shows (the list, the taskbar, the Start menu, large tiles), in one .ico.
if(NOT VELKARO_MARK)
  message(FATAL_ERROR "-DVELKARO_MARK= names the native build's velkaro-mark, which draws the icon")
endif()
set(out ${CMAKE_BINARY_DIR}/windows)
set(icon_pngs)
foreach(size 16 24 32 48 64 256)
  list(APPEND icon_pngs ${out}/mark-${size}.png)
  add_custom_command(OUTPUT ${out}/mark-${size}.png
    COMMAND ${VELKARO_MARK} ${out}/mark-${size}.svg ${out}/mark-${size}.png ${size}
    DEPENDS ${VELKARO_MARK} VERBATIM)
endforeach()
add_custom_command(OUTPUT ${out}/velkaro.ico
  COMMAND convert ${icon_pngs} ${out}/velkaro.ico
  DEPENDS ${icon_pngs} VERBATIM)
add_custom_target(velkaro_windows_icon DEPENDS ${out}/velkaro.ico)

set(VELKARO_ICON ${out}/velkaro.ico)
foreach(program velkaro velkaro-cli velkaro-devsim)
  if(program STREQUAL velkaro-devsim)
    set(VELKARO_RC_DESCRIPTION "Velkaro phone simulator")
  else()
    set(VELKARO_RC_DESCRIPTION "Velkaro iPhone inspector")
  endif()
  set(VELKARO_RC_FILE ${program}.exe)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${out}/${program}.rc @ONLY)
  set_source_files_properties(${out}/${program}.rc PROPERTIES OBJECT_DEPENDS ${out}/velkaro.ico)
  target_sources(${program} PRIVATE ${out}/${program}.rc)
  add_dependencies(${program} velkaro_windows_icon)
endforeach()

if(VELKARO_WINDOW)
  # The module resolves the program's packages against velkaro.exe, as it resolves them against
  # the executable on Linux; on Windows that takes an export table and an import library.
  # Third-party static libraries stay private to each side, which keeps the export table under
  # Windows' limit of 65 535 names.
  # ICU and {fmt} too: the module links its own copies, which two exported copies would clash with.
  target_link_options(velkaro PRIVATE -Wl,--export-all-symbols
    -Wl,--exclude-libs,libcrypto.a:libssl.a:libre2.a:libexpat.a:libicuuc.a:libicui18n.a:libicudt.a:libfmt.a
    -Wl,--exclude-libs,libsqlite3.a:libz.a:libpq.a:libpgcommon.a:libpgport.a)
  target_link_libraries(velkaro_gui PRIVATE velkaro)
  # velkaro_gui.dll, the name the program loads (MinGW would prefix "lib").
  set_target_properties(velkaro_gui PROPERTIES PREFIX "")
  # The present functions and the window's libraries name the program's packages too, and come
  # later on the module's link line than the program's import library.
  target_link_libraries(velkaro_gui_present INTERFACE velkaro)
  get_property(gui_libraries GLOBAL PROPERTY VELKARO_GUI_LIBRARIES)
  foreach(library IN LISTS gui_libraries)
    target_link_libraries(${library} INTERFACE velkaro)
  endforeach()
  # Qt's DLLs, the program and its module share one C++ runtime: the shared one, beside them.
  # The build folder gets a copy so that the programs run from it.
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
      message(FATAL_ERROR "the MinGW runtime ${dll} is not where ${CMAKE_CXX_COMPILER} looks")
    endif()
    file(COPY ${path} DESTINATION ${CMAKE_BINARY_DIR})
  endforeach()
endif()

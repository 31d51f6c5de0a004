# Checks the shell's layers: outside a `platform/` folder no source includes a GTK, GDK, GLib,
# GIO, JavaScriptCore, libsoup or WebKit header, and only the executable's `main.cpp` (the
# composition root) includes a header of the platform layer.
#
#   cmake -DROOT=<folder> -P check_layers.cmake
#
# Scans every .h and .cpp under ROOT; a file whose path below ROOT passes through a folder
# named `platform` is the platform layer's own and is skipped. Prints each offending line and
# fails when there is one.

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "check_layers: ROOT must name a folder (got \"${ROOT}\")")
endif()

set(native_header "^[ \t]*#[ \t]*include[ \t]*[<\"](gtk/|gdk/|gdk-pixbuf/|glib|gio/|gobject/|jsc/|JavaScriptCore/|libsoup/|webkit2/|webkit/)")
set(platform_header "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/")

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(findings "")
foreach(source IN LISTS sources)
  if(source MATCHES "(^|/)platform/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${native_header}")
      string(APPEND findings "${source}: includes a native header outside platform/: ${line}\n")
    elseif(line MATCHES "${platform_header}" AND NOT source STREQUAL "main.cpp")
      string(APPEND findings "${source}: only main.cpp may include the platform layer: ${line}\n")
    endif()
  endforeach()
endforeach()

if(findings)
  message("${findings}") # unwrapped, one finding a line
  message(FATAL_ERROR "Layer check failed under ${ROOT}")
endif()
list(LENGTH sources count)
message(STATUS "Layer check passed under ${ROOT} (${count} files)")

# Renders one drawing to a PNG of WIDTH x HEIGHT pixels:
#   cmake -DRSVG=... -DOPTIPNG=... -DSVG=... -DPNG=... -DWIDTH=... -DHEIGHT=... -P RenderPicture.cmake
# rsvg-convert stretches a drawing to the asked size whatever its preserveAspectRatio says.
# A drawing that asks to be cut to fit ("slice": the skies) is therefore given the target
# size as its own width and height first, so it is cropped evenly instead of squashed.
foreach(var RSVG OPTIPNG SVG PNG WIDTH HEIGHT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RenderPicture.cmake needs -D${var}=...")
  endif()
endforeach()

set(source ${SVG})
file(READ ${SVG} drawing)
if(drawing MATCHES "preserveAspectRatio=\"[^\"]*slice\"")
  string(REGEX REPLACE "(<svg[^>]*) width=\"[^\"]*\" height=\"[^\"]*\""
         "\\1 width=\"${WIDTH}\" height=\"${HEIGHT}\"" sized "${drawing}")
  set(source ${PNG}.sized.svg)
  file(WRITE ${source} "${sized}")
endif()

execute_process(
  COMMAND ${RSVG} --width ${WIDTH} --height ${HEIGHT} --output ${PNG} ${source}
  RESULT_VARIABLE result)
if(NOT source STREQUAL SVG)
  file(REMOVE ${source})
endif()
if(NOT result EQUAL 0)
  file(REMOVE ${PNG})
  message(FATAL_ERROR "rsvg-convert failed on ${SVG} (${result})")
endif()

# Stored again, losslessly, with every row unfiltered (-f0) and at zlib's best compression:
# undoing the renderer's Paeth and Up filters was half a decode. -force keeps the result
# even where it came out a little larger than the render.
execute_process(
  COMMAND ${OPTIPNG} -quiet -force -f0 -zc9 -zm9 -zs0 ${PNG}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${PNG})
  message(FATAL_ERROR "optipng failed on ${PNG} (${result})")
endif()

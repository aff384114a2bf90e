# The program's icon is the game's egg, centred on a square transparent page and drawn at
# every size the desktop's icon theme looks for. One of them also goes among the assets,
# for the window itself.
#
#   build/packaging/icons/hicolor/<N>x<N>/apps/brimble.png   N = 16 24 32 48 64 128 256 512
#   build/packaging/icons/hicolor/scalable/apps/brimble.svg  the same page, as a drawing
#   build/assets/icons/brimble.png                           the window's icon (128 px)
#
# The egg is taller than wide: its height fills the square less a margin of 1/32 of the
# side (none at 16 px, where every pixel counts), its width follows the drawing's aspect.
# The scalable icon is laid out as the 512 px one, so every size shows the same picture.
if(NOT BRIMBLE_RSVG_CONVERT)
  find_program(BRIMBLE_RSVG_CONVERT rsvg-convert REQUIRED)
endif()

set(BRIMBLE_ICON_SIZES 16 24 32 48 64 128 256 512 CACHE INTERNAL "Icon sizes in pixels")
set(BRIMBLE_WINDOW_ICON_SIZE 128)
set(egg_svg ${PROJECT_SOURCE_DIR}/assets/art/egg.svg)
set(icon_root ${CMAKE_BINARY_DIR}/packaging/icons/hicolor)
set(BRIMBLE_ICON_ROOT ${CMAKE_BINARY_DIR}/packaging/icons PARENT_SCOPE)

# The aspect comes from the drawing's own size, so a redrawn egg keeps its shape.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${egg_svg})
file(READ ${egg_svg} egg_text LIMIT 2048)
if(NOT egg_text MATCHES "<svg[^>]* width=\"([0-9]+)\"[^>]* height=\"([0-9]+)\"")
  message(FATAL_ERROR "assets/art/egg.svg: the icon needs whole-number width and height "
                      "attributes on its <svg> element")
endif()
set(egg_w ${CMAKE_MATCH_1})
set(egg_h ${CMAKE_MATCH_2})
if(egg_w GREATER egg_h)
  message(FATAL_ERROR "assets/art/egg.svg is wider than tall; the icon layout expects an "
                      "upright egg")
endif()

# brimble_draw_icon(SIDE FORMAT FOLDER): the egg on a SIDE x SIDE page, as png or svg, into
# FOLDER/apps/brimble.<format>; appends the file to icon_outputs.
function(brimble_draw_icon side format folder)
  math(EXPR margin "${side} / 32")
  math(EXPR h "${side} - 2 * ${margin}")
  math(EXPR w "(2 * ${h} * ${egg_w} + ${egg_h}) / (2 * ${egg_h})")
  math(EXPR left "(${side} - ${w}) / 2")
  set(icon ${icon_root}/${folder}/apps/brimble.${format})
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_root}/${folder}/apps
    COMMAND ${BRIMBLE_RSVG_CONVERT} --format ${format} --width ${w} --height ${h}
            --page-width ${side} --page-height ${side} --left ${left} --top ${margin}
            --output ${icon} ${egg_svg}
    DEPENDS ${egg_svg}
    COMMENT "Drawing the ${folder} icon"
    VERBATIM)
  set(icon_outputs ${icon_outputs} ${icon} PARENT_SCOPE)
endfunction()

set(icon_outputs "")
foreach(side IN LISTS BRIMBLE_ICON_SIZES)
  brimble_draw_icon(${side} png ${side}x${side})
endforeach()
brimble_draw_icon(512 svg scalable)

set(window_icon ${CMAKE_BINARY_DIR}/assets/icons/brimble.png)
set(window_source ${icon_root}/${BRIMBLE_WINDOW_ICON_SIZE}x${BRIMBLE_WINDOW_ICON_SIZE}/apps/brimble.png)
add_custom_command(OUTPUT ${window_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${window_source} ${window_icon}
  DEPENDS ${window_source}
  VERBATIM)

add_custom_target(brimble_icons ALL DEPENDS ${icon_outputs} ${window_icon})
if(TARGET brimble_desktop)
  add_dependencies(brimble_desktop brimble_icons)
endif()

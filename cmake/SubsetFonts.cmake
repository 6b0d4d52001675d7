# The browser build's fonts: DejaVu Sans and DejaVu Sans Bold cut down to the characters the game
# shows (scripts/subset-fonts.sh), made at build time and never kept in the repository.
#
#   include(cmake/SubsetFonts.cmake)
#   tk_subset_fonts(${CMAKE_BINARY_DIR}/fonts)          # adds the target tk_subset_fonts
#   add_dependencies(<the page or the wasm target> tk_subset_fonts)
#
# Sets TK_SUBSET_FONT_FILES in the caller's scope to the two font files, for packaging. The fonts
# are remade when the script or Debian's fonts change.
get_filename_component(TK_SUBSET_FONTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../scripts/subset-fonts.sh ABSOLUTE)

function(tk_subset_fonts outdir)
  find_program(TK_PYFTSUBSET pyftsubset REQUIRED)
  find_program(TK_BASH bash REQUIRED)
  set(script ${TK_SUBSET_FONTS_SCRIPT})
  set(dejavu /usr/share/fonts/truetype/dejavu)
  set(outputs ${outdir}/DejaVuSans.ttf ${outdir}/DejaVuSans-Bold.ttf)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${TK_BASH} ${script} ${outdir}
    DEPENDS ${script} ${dejavu}/DejaVuSans.ttf ${dejavu}/DejaVuSans-Bold.ttf
    COMMENT "Cutting DejaVu Sans down to the game's characters"
    VERBATIM)
  add_custom_target(tk_subset_fonts ALL DEPENDS ${outputs})
  set(TK_SUBSET_FONT_FILES ${outputs} PARENT_SCOPE)
endfunction()

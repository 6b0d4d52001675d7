# Placeholder until the subset arrives: the whole fonts.
function(tk_subset_fonts outdir target)
  add_custom_command(OUTPUT ${outdir}/DejaVuSans.ttf ${outdir}/DejaVuSans-Bold.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ${outdir})
  add_custom_target(${target} DEPENDS ${outdir}/DejaVuSans.ttf ${outdir}/DejaVuSans-Bold.ttf)
endfunction()

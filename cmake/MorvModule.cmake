# Modules of the program: shared objects that it loads with dlopen when it first needs them
# (console/module_loader.h), so that the large libraries they pull in cost nothing to a run that
# never uses them. A module is named after its target, without the "lib" prefix
# (morv_window.so), built into ${MORV_MODULE_DIRECTORY} and installed into lib/morv, beside the
# installed bin/, where the program looks for it.
#
# A module takes what it needs of the program's own code (the console) from the executable,
# which exports its symbols (ENABLE_EXPORTS), so it never carries a second copy of it: link a
# module with its outside libraries only.
set(MORV_MODULE_INSTALL_DIRECTORY lib/morv)

function(morv_add_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${MORV_MODULE_DIRECTORY})
  install(TARGETS ${target} LIBRARY DESTINATION ${MORV_MODULE_INSTALL_DIRECTORY})
endfunction()

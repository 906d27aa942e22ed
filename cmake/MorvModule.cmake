# Modules of the program: shared objects that it loads with dlopen when it first needs them
# (modules/module_loader.h), so that the large libraries they pull in cost nothing to a run that
# never uses them. A module is named after its target, without the "lib" prefix
# (morv_window.so), built into ${MORV_MODULE_DIRECTORY} and installed into lib/morv, beside the
# installed bin/, where the program looks for it.
#
# A module takes what it needs of the program's own code (the console) from the executable,
# which exports it (morv_export_to_modules), so that it never carries a second copy of it: link
# a module with its outside libraries only.
set(MORV_MODULE_INSTALL_DIRECTORY lib/morv)

function(morv_add_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${MORV_MODULE_DIRECTORY})
  install(TARGETS ${target} LIBRARY DESTINATION ${MORV_MODULE_INSTALL_DIRECTORY})
  set_target_properties(${target} PROPERTIES MORV_MODULE_INSTALLED ON)
endfunction()

# Links the whole of the static `library` into `program`, also what the program itself never
# calls, and exports it, so that a module finds there whatever it takes of that library. The
# archive comes once more, later, from the ordinary links, where the linker finds nothing left
# to take from it.
function(morv_export_to_modules program library)
  target_link_libraries(${program} PRIVATE ${library})
  target_link_options(${program} PRIVATE "LINKER:--whole-archive" $<TARGET_FILE:${library}>
                      "LINKER:--no-whole-archive")
  set_target_properties(${program} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# Installs as well every module built into ${MORV_MODULE_DIRECTORY} without morv_add_module,
# so that whatever the program can load in the build tree it can load in the installed one.
# Called once, after every folder has been added.
function(morv_install_other_modules directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(output ${target} LIBRARY_OUTPUT_DIRECTORY)
    get_target_property(installed ${target} MORV_MODULE_INSTALLED)
    if(type STREQUAL "MODULE_LIBRARY" AND output STREQUAL MORV_MODULE_DIRECTORY
       AND NOT installed)
      install(TARGETS ${target} LIBRARY DESTINATION ${MORV_MODULE_INSTALL_DIRECTORY})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    morv_install_other_modules(${subdirectory})
  endforeach()
endfunction()

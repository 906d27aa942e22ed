# Modules of the program: shared objects that it loads with dlopen when it first needs them
# (modules/module_loader.h), so that the large libraries they pull in cost nothing to a run that
# never uses them. A module is named after its target, without the "lib" prefix
# (morv_window.so), built into ${MORV_MODULE_DIRECTORY} and installed into lib/morv, beside the
# installed bin/, where the program looks for it.
#
# The boundary between the program and its modules:
# - a module takes what it needs of the program's own code (the console, the archive reader)
#   from the executable and never carries a second copy of it: link a module with its outside
#   libraries and its own code only;
# - the executable exports exactly the symbols that its modules leave undefined, by a linker
#   dynamic list made from the built modules (morv_export_to_modules);
# - a module is built with hidden visibility and shows only its entries (MORV_MODULE_ENTRY in
#   system/module_entry.h), one of them the identity of its build, which the loader checks:
#   C++ types cross the boundary, and they agree only within one build.
set(MORV_MODULE_INSTALL_DIRECTORY lib/morv)

# The identity of this build: the version, the compiler, the build type, the sanitizers and
# the build tree, so that a module of another build, even of the same sources, is refused.
string(SHA256 morv_identity_hash
       "${PROJECT_VERSION};${CMAKE_CXX_COMPILER_ID};${CMAKE_CXX_COMPILER_VERSION};${CMAKE_BUILD_TYPE};${MORV_SANITIZE};${CMAKE_BINARY_DIR}")
string(SUBSTRING "${morv_identity_hash}" 0 16 morv_identity_hash)
set(MORV_BUILD_IDENTITY "${PROJECT_VERSION} ${CMAKE_BUILD_TYPE} ${morv_identity_hash}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/module_identity.cpp.in
               ${CMAKE_BINARY_DIR}/module_identity.cpp @ONLY)
set(MORV_EXPORT_LIST ${CMAKE_BINARY_DIR}/morv-exports.list)

# Code built into a module, in the module itself or in a static library that it links.
function(morv_hide_in_module target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
endfunction()

function(morv_add_module target)
  add_library(${target} MODULE ${ARGN} ${CMAKE_BINARY_DIR}/module_identity.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${MORV_MODULE_DIRECTORY})
  morv_hide_in_module(${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${MORV_MODULE_INSTALL_DIRECTORY})
  set_target_properties(${target} PROPERTIES MORV_MODULE_INSTALLED ON)
  set_property(GLOBAL APPEND PROPERTY MORV_MODULES ${target})
endfunction()

# Links the whole of each static library into `program`, also what the program itself never
# calls, so that a module finds there whatever it takes of these libraries. The archives come
# once more, later, from the ordinary links, where the linker finds nothing left to take. The
# program exports only what the modules use: call morv_write_export_list once every module is
# added.
function(morv_export_to_modules program)
  foreach(library IN LISTS ARGN)
    target_link_libraries(${program} PRIVATE ${library})
    target_link_options(${program} PRIVATE "LINKER:--whole-archive" $<TARGET_FILE:${library}>
                        "LINKER:--no-whole-archive")
  endforeach()
  target_link_options(${program} PRIVATE "LINKER:--dynamic-list=${MORV_EXPORT_LIST}")
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${MORV_EXPORT_LIST})
  set_property(GLOBAL APPEND PROPERTY MORV_EXPORTING_PROGRAMS ${program})
endfunction()

# The dynamic list of the symbols that the modules leave undefined, read from the built modules
# before the program is linked.
function(morv_write_export_list)
  get_property(modules GLOBAL PROPERTY MORV_MODULES)
  get_property(programs GLOBAL PROPERTY MORV_EXPORTING_PROGRAMS)
  set(files)
  foreach(module IN LISTS modules)
    list(APPEND files $<TARGET_FILE:${module}>)
  endforeach()
  add_custom_command(
    OUTPUT ${MORV_EXPORT_LIST}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUTPUT=${MORV_EXPORT_LIST} "-DMODULES=${files}"
            -P ${CMAKE_SOURCE_DIR}/cmake/MorvExportList.cmake
    DEPENDS ${modules} ${CMAKE_SOURCE_DIR}/cmake/MorvExportList.cmake
    COMMENT "The symbols the modules take from the program"
    VERBATIM)
  add_custom_target(morv_export_list DEPENDS ${MORV_EXPORT_LIST})
  foreach(program IN LISTS programs)
    add_dependencies(${program} morv_export_list)
  endforeach()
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

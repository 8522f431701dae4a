# The script hook's exported names, written once: the last column of each row of
# plugin/host/script_hook_functions.def, the one quoted text there that starts with '?', as MSVC's
# names do. Both .def files that list them (the plug-in's import library and our fake
# ScriptHookV.dll) are made from these, as AIRDRIFT_SCRIPT_HOOK_EXPORTS: one quoted name a line, as
# a .def file's EXPORTS take them.
set(script_hook_functions ${PROJECT_SOURCE_DIR}/plugin/host/script_hook_functions.def)
# An edited name makes the build configure again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script_hook_functions})
file(READ ${script_hook_functions} script_hook_text)
string(REGEX MATCHALL "\"\\?[^\"]+\"" script_hook_names "${script_hook_text}")
if(NOT script_hook_names)
  message(FATAL_ERROR "${script_hook_functions}: no exported name (\"?...\") found, so there are "
                      "no script hook exports to list")
endif()
list(TRANSFORM script_hook_names PREPEND "  ")
list(JOIN script_hook_names "\n" AIRDRIFT_SCRIPT_HOOK_EXPORTS)

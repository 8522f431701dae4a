# The script hook's exported names, written once: each is the assembler label of its declaration in
# plugin/host/script_hook_imports.h. Both .def files that list them (the plug-in's import library
# and our fake ScriptHookV.dll) are made from these labels, as AIRDRIFT_SCRIPT_HOOK_EXPORTS: one
# quoted name a line, as a .def file's EXPORTS take them.
set(script_hook_imports ${PROJECT_SOURCE_DIR}/plugin/host/script_hook_imports.h)
# An edited name makes the build configure again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script_hook_imports})
file(READ ${script_hook_imports} script_hook_text)
string(REGEX MATCHALL "AIRDRIFT_HOST_EXPORT\\([ \t\r\n]*\"[^\"]+\"" script_hook_labels
       "${script_hook_text}")
if(NOT script_hook_labels)
  message(FATAL_ERROR "${script_hook_imports}: no AIRDRIFT_HOST_EXPORT(\"name\") label found, so "
                      "there are no script hook exports to list")
endif()
set(script_hook_exports "")
foreach(label IN LISTS script_hook_labels)
  string(REGEX REPLACE "^AIRDRIFT_HOST_EXPORT\\([ \t\r\n]*" "  " name "${label}")
  list(APPEND script_hook_exports "${name}")
endforeach()
list(JOIN script_hook_exports "\n" AIRDRIFT_SCRIPT_HOOK_EXPORTS)

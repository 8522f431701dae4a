// Takes the address of each host function, so that the object file names them all as undefined
// symbols.
#include "host/script_hook_imports.h"

#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) \
  reinterpret_cast<void (*)()>(&name),
void (*everyHostFunction[])() = {
#include "host/script_hook_functions.def"
};

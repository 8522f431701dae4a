// Calls each host function once, so that the object file names all eight as undefined symbols.
#include "host/script_hook_imports.h"

void CallEveryHostFunction() {
  scriptRegister(nullptr, nullptr);
  scriptUnregister(nullptr);
  keyboardHandlerRegister(nullptr);
  keyboardHandlerUnregister(nullptr);
  scriptWait(0);
  nativeInit(0);
  nativePush64(0);
  nativeCall();
}

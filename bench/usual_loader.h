// The usual way to read such a file, for comparison: a file stream, getline and a string stream.
#pragma once

#include "input/key_bindings.h"

void UsualLoadKeyBindings(airdrift::plugin::KeyBindings& bindings);

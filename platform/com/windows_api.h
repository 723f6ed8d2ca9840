#pragma once

// The platform headers the COM code uses, in the order they need:
// windows.h before every other one.

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>
// clang-format on

#pragma once

// The X keyboard extension's header, which names a field `explicit`, a word C++ keeps for itself: renamed while
// the header is read. Included through here alone.
#include <xcb/xcb.h>
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Display lists (lists.cpp): what the entry points that OpenGL 1.1 compiles into a list do
// while one is being made.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "layer.h"

namespace gl11 {

// A call as a list holds it: the same entry point again, with its arguments as they were and
// what its pointers pointed to copied, so that running it later makes the call once more.
using Command = std::function<void()>;

// Whether a call goes into the list being made (glNewList) rather than, or as well as, running
// now. Every entry point that OpenGL 1.1 compiles starts with
//     if (compiling()) return compile([=] { <the same call> });
// before it looks at its arguments: a compiled call reports its errors when the list runs.
inline bool compiling()
{
    return gs.compiling;
}

// Puts `command` into the list being made; under GL_COMPILE_AND_EXECUTE it also runs, once, as
// a call made now (whatever it calls then runs rather than goes into the list).
void compile(Command command);

// `count` values from `values`, for a command to keep: none where the pointer is null.
template <typename T> std::vector<T> copied(const T *values, std::size_t count)
{
    return values ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The pointer a kept copy stands for: null where there was none.
template <typename T> const T *pointerTo(const std::vector<T> &values)
{
    return values.empty() ? nullptr : values.data();
}

} // namespace gl11

#pragma once
// C++20 coroutines. The browser build's standard library (libc++ 14) still keeps them in
// <experimental/coroutine>, where its compiler also finds them; the names are brought into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

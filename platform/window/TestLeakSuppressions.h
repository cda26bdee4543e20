#pragma once

// Include in exactly one file of a test program that opens windows: the window system's
// libraries keep a few allocations to the end of the process (the message-bus connection,
// the GL driver's caches), which the leak checker would otherwise report as ours. The
// driver is unloaded when the context goes, which leaves its frames nameless, so
// KeepGlDriverLoaded pins it first.
//
// The sanitizer runtime of g++ 12 takes a dynamic TLS block of the GL driver that happens to
// start at a certain page offset for an old glibc layout and reads past it, so that the leak
// check at exit now and then dies in its tracer; the driver's TLS needs no interception.

#include <dlfcn.h>

namespace engine::testing {

inline void KeepGlDriverLoaded() {
  for (const char* driver :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0"}) {
    (void)dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
}

}  // namespace engine::testing

extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM-15.so\n"
         "leak:libgallium\n";
}

// How LeakSanitizer treats the system libraries under the backends.
//
// Mesa's GL driver keeps a few small allocations per context, pointed to
// from its own globals. When EGL shuts down the driver library is unloaded,
// those globals vanish, and LeakSanitizer reports the allocations at exit as
// leaks of an unknown module: the driver's, not ours, and not suppressible
// by name. Keeping shared libraries mapped until exit (dlclose does nothing
// in this test program) keeps them reachable, while leaks of our own code
// are still reported.
extern "C" int dlclose(void*) { return 0; }

// SDL's video start-up talks to D-Bus, whose library keeps a buffer for the
// life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

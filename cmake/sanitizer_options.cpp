// The leak checker's defaults for the sanitised program, read by its runtime at start-up; the
// environment's LSAN_OPTIONS still comes after them.
//
// The drawing module brings cairo and pixman in by dlopen, and pixman keeps thread-local
// state. The leak checker of this compiler walks the dynamic thread-local blocks of such
// libraries with stale bounds and dies in the middle of its scan ("Tracer caught signal 11"),
// which ends a run that leaked nothing with exit code 1, depending on the locale and the
// dates the run happens to take. So thread-local storage is not scanned.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

// Without that scan, the blocks the dynamic loader allocates for those libraries' thread-local
// storage are held only by the threads' own tables and would be reported as leaks; they are
// the loader's, never MORV's. A heap block that MORV itself holds only in a thread-local
// variable would still be reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:ld-linux\n"; }

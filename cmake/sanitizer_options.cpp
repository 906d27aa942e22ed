// The leak checker's defaults for the sanitised program, read by its runtime at start-up; the
// environment's LSAN_OPTIONS still comes after them.
//
// The drawing module brings cairo and pixman in by dlopen, and pixman keeps thread-local
// state. The leak checker of this compiler walks the dynamic thread-local blocks of such
// libraries with stale bounds and dies in the middle of its scan ("Tracer caught signal 11"),
// which ends a run that leaked nothing with exit code 1, depending on the locale and the
// dates the run happens to take. Without that scan a heap block held only by a thread-local
// variable would be reported as a leak; none of MORV's is, when the check runs at exit.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

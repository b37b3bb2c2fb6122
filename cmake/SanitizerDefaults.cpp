// Settings every program of the sanitized build starts with (the environment's ASAN_OPTIONS
// still add to them).
//
// intercept_tls_get_addr=0: LeakSanitizer's exit scan can misread the dynamic thread-local
// blocks of the GL driver's threads and crash ("Tracer caught signal 11"), which turned a
// passing run into exit status 1 now and then. Leaks are still found everywhere else.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

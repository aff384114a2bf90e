// The JVM uses SIGSEGV for its own null checks and keeps memory the leak checker cannot
// trace, so a test program that hosts one lets the JVM handle that signal and does not
// count the JVM's own allocations as leaks. Our code is still checked as everywhere else.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n";
}

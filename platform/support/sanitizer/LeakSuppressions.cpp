// Linked into every executable of a sanitizer build, so that a process has exactly one
// list of the leaks the checker is to overlook. Both are global state of libraries that
// is released only at exit: fontconfig's, which only FcFini frees and FcFini cannot run
// while a window may still draw text; and the D-Bus connection SDL opens at start-up,
// whose buffer D-Bus never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

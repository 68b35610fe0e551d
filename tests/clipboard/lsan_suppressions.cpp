// Under LeakSanitizer: what the system libraries that Qt loads keep to the
// end of the process (fontconfig its configuration, libdbus a buffer of the
// accessibility bus lookup, xcb and Xlib their connection data). Leaks of
// ours are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libxcb.so\n"
           "leak:libX11.so\n";
}

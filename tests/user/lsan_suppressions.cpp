// Leaks of system libraries that Qt loads (fontconfig keeps its
// configuration for the life of the process); ours are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libxcb.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n";
}

// Leaks of the system libraries that Qt loads and keeps for the life of
// the process (fontconfig's configuration); our own are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

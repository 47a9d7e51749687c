// libdbus, which SDL brings up for video and audio under a desktop session, keeps buffers for the
// life of the process by design. Every test program is built with this file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// Sound libraries that lack entry points, for the loader's failure tests.
// SNDLITE_WITHOUT_PLAY: everything but DSplay. SNDLITE_ONLINE_CALLS_ONLY: just
// the four names the online program calls.
#include "sndlite/sndlite.h"

extern "C" {

int DSinit(void*) {
    return 0;
}
int DSend(void) {
    return 1;
}
int DSload(const char*, int) {
    return 0;
}

#ifndef SNDLITE_WITHOUT_PLAY
int DSplay(int, int, int) {
    return 0;
}
#endif

#ifndef SNDLITE_ONLINE_CALLS_ONLY
int DSrelease(int) {
    return 1;
}
int DSver(void) {
    return 1;
}
int DSloadL(const char*, int) {
    return 0;
}
int DSloopOPE(int, int) {
    return 0;
}
#endif
}

// One libFuzzer program per target; JELLY_FUZZ_TARGET names the function of FuzzTargets.h it feeds.

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SetContentRoot(JELLY_ASSETS_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::JELLY_FUZZ_TARGET(data, size);
    return 0;
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The one entry of every fuzz target: libFuzzer calls it with each input,
// and so does CorpusDriver.cpp with each file of the committed corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A broken property ends the run the way a sanitizer report does, so both
// the fuzzer and the corpus test stop on it and keep the input.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

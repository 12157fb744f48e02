// tv-boardgen: writes a generated board of N components to standard output
// or to a file.
#include "bench/BoardGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: tv-boardgen COMPONENTS [FILE [SEED]]\n");
        return 2;
    }
    char* end = nullptr;
    long n = std::strtol(argv[1], &end, 10);
    // Trailing characters leave *end non-zero, so 12x is refused. An empty argument gives 0 and
    // fails the lower bound; an overflowing one is clamped by strtol and fails the upper.
    if (*end || n < 1 || n > 100000) {
        std::fprintf(stderr, "tv-boardgen: COMPONENTS is a number from 1 to 100000, not %s\n", argv[1]);
        return 2;
    }
    uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    std::string text = bench::GenerateBoard(static_cast<int>(n), seed);
    std::FILE* f = argc >= 3 ? std::fopen(argv[2], "wb") : stdout;
    if (!f) {
        std::perror(argv[2]);
        return 2;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The flush or close stands before "&& ok" so that it runs even after a short write; buffered
    // text may fail only here.
    ok = (f == stdout ? std::fflush(f) : std::fclose(f)) == 0 && ok;
    if (!ok) std::perror("tv-boardgen");
    return ok ? 0 : 2;
}

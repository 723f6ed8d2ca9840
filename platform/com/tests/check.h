#pragma once

// A minimal check list for the programs that run under Wine, where no test
// framework of the build machine is available. Each failed check prints one
// line; the summary line counts them.

#include <cstdio>
#include <string>

namespace dd::com::test {

class Checks {
public:
    bool Expect(bool ok, const std::string& what) {
        if (ok) {
            ++passed_;
        } else {
            ++failed_;
            std::printf("FAILED: %s\n", what.c_str());
        }
        return ok;
    }
    int Finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        std::fflush(stdout);
        return failed_ == 0 ? 0 : 1;
    }

private:
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace dd::com::test

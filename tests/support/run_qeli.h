// Runs the built qeli binary: headless on a game folder with its dump read back, or as written.
#pragma once

#include <string>
#include <vector>

#include "support/json_value.h"

namespace qeli::testing {

struct QeliRun {
    int exitCode = -1;
    std::string dump;    // the --dump JSON, empty when none was written
    std::string output;  // what qeli printed on stderr
    std::string standardOutput;
};

// `arguments` as they are; `environment` ("NAME=value ..." or "-u NAME ...", as env(1) takes them)
// changes qeli's environment.
QeliRun runQeli(const std::vector<std::string>& arguments, const std::string& environment = "");
QeliRun runQeliHeadless(const std::string& gameFolder, const std::vector<std::string>& extraArguments = {});
// The run's dump, parsed; a dump that is missing or not JSON fails the test and reads as empty.
JsonValue dumpOf(const QeliRun& run);

}  // namespace qeli::testing

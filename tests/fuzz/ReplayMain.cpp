// Replays saved fuzz inputs through their target, as the test run does for every corpus and
// every crasher that fuzzing found:
//   fuzz_replay TARGET CORPUS [MORE...]
// Each is a folder of inputs or one input file. The first must hold inputs; the others
// (crashers) may be missing or empty. Each input's name is printed before it runs, so a
// failing one is the last name printed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsIn(const fs::path& folder) {
    std::vector<fs::path> inputs;
    std::error_code ec;
    if (fs::is_regular_file(folder, ec)) return {folder};
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !name.starts_with('.') && name != "README.md") inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fuzz_replay TARGET CORPUS [MORE...]\n";
        return 2;
    }
    const rr::fuzz::Target target = rr::fuzz::Find(argv[1]);
    if (!target) {
        std::cerr << "fuzz_replay: no target named " << argv[1] << "\n";
        return 2;
    }
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::vector<fs::path> inputs = InputsIn(argv[i]);
        if (i == 2 && inputs.empty()) {
            std::cerr << "fuzz_replay: the corpus " << argv[i] << " holds no inputs\n";
            return 2;
        }
        for (const fs::path& input : inputs) {
            std::cout << input.string() << std::endl;
            target(Read(input));
            ++replayed;
        }
    }
    std::cout << argv[1] << ": " << replayed << " inputs replayed\n";
    return 0;
}

#pragma once

#include <stdexcept>
#include <string>

namespace rr {

// A data file that cannot be used. The message is one line:
// "<file relative to the assets root>: <field path>: <problem>", with the field part left
// out when the whole file is at fault ("levels/L1.json: not found in /opt/assets").
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, const std::string& where, const std::string& problem);

    const std::string& File() const { return file_; }
    const std::string& Where() const { return where_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string file_;
    std::string where_;
    std::string problem_;
};

}  // namespace rr

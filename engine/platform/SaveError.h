#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A write of saved state that failed, with a short reason fit for the player ("disk full").
class SaveError : public std::runtime_error {
public:
    SaveError(const std::string& message, std::string reason)
        : std::runtime_error(message), _reason(std::move(reason)) {}

    const std::string& reason() const { return _reason; }

    // The short reason for an errno value from a failed write.
    static std::string ReasonOf(int error);

private:
    std::string _reason;
};

}  // namespace Engine

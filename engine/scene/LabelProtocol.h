#pragma once

#include <string>

namespace engine {

/// A node that shows a text. Actions that write text (counters) look for this.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    /// Replaces the text (UTF-8).
    virtual void setString(const std::string& text) = 0;
    /// The text (UTF-8).
    virtual const std::string& getString() const = 0;
};

}  // namespace engine

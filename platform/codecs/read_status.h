// Why a reader refused a file. Every reader answers with a ReadStatus: true
// when it read the file, otherwise the one reason it stopped, so a test or a
// fuzz regression can tell a file refused for its header from one cut short.
#pragma once

#include <cstdint>

namespace vxp::codecs {

enum class Refusal : uint8_t {
    None,           // read
    NotThisFormat,  // the file does not start as the format does
    Truncated,      // the file ends inside its headers, tables or pixels
    BadHeader,      // a header field the format does not allow
    BadData,        // the compressed data does not decode
    TooLarge,       // sizes past the limits of image.h
    OutOfMemory,    // the pixels could not be had
};

class ReadStatus {
public:
    ReadStatus() = default;
    ReadStatus(Refusal why) : why_(why) {}  // NOLINT: a reason is a status
    explicit operator bool() const { return why_ == Refusal::None; }
    Refusal why() const { return why_; }
    bool operator==(const ReadStatus &o) const { return why_ == o.why_; }

private:
    Refusal why_ = Refusal::None;
};

const char *refusal_name(Refusal why);

}  // namespace vxp::codecs

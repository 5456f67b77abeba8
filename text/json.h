// Writing a text as a JSON string, for the command line's --json output and the web page's binding.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `text` in double quotes with '"', '\' and the control characters below U+0020 escaped (the
// latter as \u00xx); every other byte as it is, so UTF-8 stays UTF-8.
std::string jsonString(std::string_view text);

// Appends jsonString(text) to `out`, in place: a document written piece by piece makes no string
// for each of its texts.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace text

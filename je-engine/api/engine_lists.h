// Lists handed to the caller: a null-terminated array of string pointers in
// an engine buffer, valid until the same export fills it again.
#pragma once

#include <string>
#include <vector>

namespace je {

class EngineList {
  public:
    // Takes the items (in engine code), converts them to the caller's code and
    // returns the array; null for no items when emptyIsNull.
    char** assign(std::vector<std::string> items, bool emptyIsNull = false);

  private:
    std::vector<std::string> items_;
    std::vector<char*> pointers_;
};

// The items of a text cut at a separator byte.
std::vector<std::string> split_items(const std::string& text, char separator);

}  // namespace je

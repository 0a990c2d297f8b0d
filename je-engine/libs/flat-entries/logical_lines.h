// The logical lines of a batch file: empty lines and "/*" comment lines are
// skipped, a line that begins with a blank or tab continues the one before
// it (its leading blanks and tabs removed, nothing put between), trailing
// blanks, tabs and carriage returns are removed.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace je::flat {

class LogicalLineReader {
  public:
    explicit LogicalLineReader(std::istream& in) : in_(in) {}

    // The next logical line, or false at the end of the input. A line that
    // would reach `limit` bytes is cut to limit - 1 and `tooLong` is set.
    bool Next(std::string& line, bool& tooLong, std::size_t limit = 1500);
    // Forgets the line read ahead (a new input).
    void Reset() { haveAhead_ = false; }

  private:
    bool ReadPhysical(std::string& line);

    std::istream& in_;
    std::string ahead_;
    bool haveAhead_ = false;
};

}  // namespace je::flat

// The text-layout conversion: reads a Japanese text line by line, moves a
// window of three display lines over it, lets the line rules mark the line
// breaks and blanks that only served the layout, and writes one paragraph
// per line, each followed by an empty line. Texts inside are EUC-JP; in
// Shift-JIS mode the input is read as Shift-JIS and the output written back
// in it with CR LF.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "je-engine/layout/display_line.h"
#include "je-engine/layout/join_check.h"
#include "je-engine/layout/line_rules.h"

namespace je {

// Codes of the conversion (the exports turn them into engine errors).
enum LayoutStatus : int {
    kLayoutOk = 0,
    kLayoutBusy = 4,         // a conversion is already running
    kLayoutOutputOpen = 5,   // the output cannot be created (or is the source)
    kLayoutReadFailed = 6,   // reading the source failed
    kLayoutSourceOpen = 7,   // the source cannot be opened
    kLayoutWriteFailed = 8,  // writing the output failed
    kLayoutTempName = 9,     // no temporary file could be made
    kLayoutTempCreate = 10,  // the temporary source cannot be created
    kLayoutTempWrite = 11,   // writing the temporary source failed
    kLayoutTempOutput = 12,  // the temporary output cannot be opened
    kLayoutShortRead = 13,   // the temporary output could not be read whole
    kLayoutNoMemory = 26,
};

constexpr int kRawLineBytes = 4998;
constexpr std::size_t kParagraphBytes = 10000;
constexpr int kDefaultLineLength = 84;

// One raw line of at most kRawLineBytes (a two-byte character is never
// split), trimmed of a control byte before its line feed (CR LF becomes LF)
// or at the end of a last line, and converted to EUC-JP in Shift-JIS mode.
// False at the end of the input with nothing read.
bool read_layout_raw_line(std::FILE* in, bool shiftJis, std::string& line);

// The line length of a source: the setting when it is a number above 10,
// else estimated from the first 80 lines that are not blank. Rewinds.
int layout_line_length(std::FILE* in, bool shiftJis, const char* setting);
// Whether at least a quarter of the lines the line-length estimate samples
// end within three bytes before or two after the line length (true when it
// samples fewer than three). Rewinds.
bool layout_lines_fill(std::FILE* in, bool shiftJis, int lineLength);
// Whether the source writes its sentence ends as periods ("．" or ".")
// rather than "。". Rewinds.
bool layout_period_style(std::FILE* in, bool shiftJis);

class LayoutConversion {
  public:
    explicit LayoutConversion(LayoutAnalysis& analysis) : analysis_(analysis) {}

    // Takes the line length and period style from the source and resets the
    // window. Neither stream is owned.
    void Start(std::FILE* in, std::FILE* out, bool shiftJis, const char* lineLengthSetting);
    // One step of the window; kLayoutOk with `finished` set at the end, or
    // kLayoutWriteFailed / kLayoutReadFailed.
    int Step(bool& finished);
    // Writes what is still pending; kLayoutOk or kLayoutWriteFailed.
    int Finish();

    // 100 when finished, else the read position in per cent of the input,
    // -1 when the input is empty. Safe from another thread.
    int Progress() const;

    int LineLength() const { return lineLength_; }
    bool PeriodStyle() const { return periodStyle_; }

  private:
    bool NextDisplayLine(std::string& line);
    bool ReadRawLine();
    void FinishPrevious();
    int WriteLine(const DisplayLine& line);
    int WriteParagraph(std::string paragraph);
    void RemoveReadings(std::string& paragraph);
    DisplayLine& Line(int which) { return lines_[(first_ + which) % 3]; }

    LayoutAnalysis& analysis_;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    bool shiftJis_ = false;
    int lineLength_ = kDefaultLineLength;
    bool periodStyle_ = false;
    std::string raw_;
    std::size_t rawPos_ = 0;
    bool inputEnded_ = false;
    bool cutAtLength_ = false;  // the last display line read
    bool finished_ = false;
    DisplayLine lines_[3];
    int first_ = 0;  // the buffer of the previous line
    std::string pending_;
    std::unique_ptr<DictionaryJoinCheck> check_;
    std::unique_ptr<LayoutLineRules> rules_;

    mutable std::mutex positionLock_;
    long inputSize_ = 0;
    long position_ = 0;
};

}  // namespace je

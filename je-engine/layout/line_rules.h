// The line analysis and join rules of the layout conversion: for the window
// of three display lines, which head blanks, line end and inner blanks of the
// current line only served the layout. Deciding sets deletion marks.
#pragma once

#include "je-engine/layout/display_line.h"
#include "je-engine/layout/join_check.h"

namespace je {

// Where the window stands when the current line is decided.
struct WindowStand {
    bool complete = false;    // three lines have been read
    bool inputEnded = false;  // the input has been read to its end
};

class LayoutLineRules {
  public:
    // `linesFill`: the text has lines that reach the line length often
    // enough for such a line to be one a display wrapped.
    LayoutLineRules(DictionaryJoinCheck& check, int lineLength, bool linesFill = true)
        : check_(check), lineLength_(lineLength), linesFill_(linesFill) {}

    // The record of a line as it is read: widths and the properties of its
    // own text. An absent line gets the record of an empty one.
    static void ComputeRecord(DisplayLine& line);

    // Decides the current line (the next line's record computed first).
    void Decide(DisplayLine& previous, DisplayLine& current, DisplayLine& next, WindowStand stand);

    // Whether the end of `end` joins the head of `head`; kept in `head`.
    bool LinesJoin(const DisplayLine& end, DisplayLine& head, WindowStand stand);

  private:
    void CurrentProperties(const DisplayLine& previous, DisplayLine& current, DisplayLine& next,
                           WindowStand stand);
    void HeadBlanks(DisplayLine& previous, DisplayLine& current, const DisplayLine& next,
                    WindowStand stand);
    void LineEnd(const DisplayLine& previous, DisplayLine& current, DisplayLine& next,
                 WindowStand stand);
    // Whether a line that ends short of the line length, followed by a line
    // indented with a full-width space, ends its paragraph.
    bool IndentStartsParagraph(const DisplayLine& previous, const DisplayLine& current,
                               const DisplayLine& next) const;
    void Recover(DisplayLine& previous, DisplayLine& current, const DisplayLine& next);
    void InnerBlanks(DisplayLine& current);
    // Whether the line, from its indent, looks like a fixed entry (TEL,
    // FAX, a short label and a colon).
    static bool LooksFixedEntry(const DisplayLine& line);

    DictionaryJoinCheck& check_;
    int lineLength_;
    bool linesFill_;
    bool keepHeadBlank_ = false;
};

}  // namespace je

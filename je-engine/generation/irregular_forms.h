// The irregular English forms (`irregular_forms`): rows of a key (the base
// word and a marker saying which forms the row holds) and one or two forms,
// read from "irregular-forms.txt" and searched by key in byte order.
//
// File format, one row a line: key TAB first form [TAB second form]. Blank
// lines and lines starting with '#' are skipped. Every line is checked: a
// wrong field count, an empty key or first form, a field of 100 bytes or
// more, a control character or a repeated key is an error naming the line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct IrregularRow {
    std::string key;
    std::string first;
    std::string second;  // empty for rows with one form
};

class IrregularFormsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IrregularForms {
  public:
    // Forms fill slots of 100 bytes with their terminator.
    static constexpr std::size_t kFieldLimit = 99;

    IrregularForms() = default;
    // `source` names the text in error messages ("name:line: what").
    static IrregularForms Parse(std::string_view text, std::string_view source);
    static IrregularForms Load(const std::string& path);

    const IrregularRow* Find(std::string_view key) const;
    // The first or second form of a row, empty when there is no such row.
    std::string First(std::string_view key) const;
    std::string Second(std::string_view key) const;
    std::size_t size() const { return rows_.size(); }

  private:
    std::vector<IrregularRow> rows_;  // sorted by key in byte order
};

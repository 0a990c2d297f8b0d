// For the address rules of the English scanners: whether any of them can match from a position.
// A generated scanner tries every rule from every token's start and looks along the whole run of
// address characters ahead, so a long run that holds an address mark but never finishes an
// address cost time quadratic in its length. The same rules, written once more as a small
// automaton over the scanner's class bytes, are run backwards over a run once; the scanner then
// leaves the address rules out at every position where none of them can match.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine-server/pipeline/char_class_table.h"

// A nondeterministic automaton over class bytes, built from pieces as a regular expression is.
class ClassPattern {
  public:
    static constexpr std::size_t kMaxStates = 128;
    using Bytes = std::bitset<256>;
    using States = std::bitset<kMaxStates>;
    struct Piece {
        std::size_t start, end;
    };

    ClassPattern();

    // One character of the set.
    Piece Chars(const Bytes& bytes);
    Piece Chars(std::string_view bytes) { return Chars(Of(bytes)); }
    Piece Then(std::initializer_list<Piece> pieces);
    Piece Either(Piece a, Piece b);
    Piece Any(Piece a);    // a*
    Piece Some(Piece a);   // a+
    Piece Maybe(Piece a);  // a?
    // Adds one more rule: the pattern matches where any of its rules matches.
    void AddRule(Piece rule);

    static Bytes Of(std::string_view bytes);
    static Bytes Without(Bytes bytes, std::string_view removed);

  private:
    friend class AddressAutomaton;
    std::size_t NewState();
    void Link(std::size_t from, std::size_t to) { empty_[from].push_back(to); }

    std::vector<std::vector<std::size_t>> empty_;  // moves that read nothing
    std::vector<Bytes> bytes_;                     // each state's one reading move, if any
    std::vector<std::size_t> target_;
    std::size_t start_, accept_;
};

// The rules compiled for the backward run: made once for each scanner's rules and shared by
// every scanner that runs them.
class AddressAutomaton {
  public:
    AddressAutomaton(const CharClassTable& classes, const ClassPattern& rules);

    // Whether the code unit can be part of no match: every match ends before it.
    bool IsBreak(char16_t unit) const { return breaks_[classes_[unit]]; }

  private:
    friend class AddressStartLookout;
    using States = ClassPattern::States;

    const CharClassTable& classes_;
    std::bitset<256> breaks_;
    std::vector<States> byteStates_;  // by class byte: the states whose move reads it
    std::vector<States> reachers_;    // by state: the states that reach it without reading
    std::vector<std::size_t> target_;
    std::size_t start_;
    States acceptReachers_;
};

// One scanner's knowledge of where an address may start, learned run by run.
class AddressStartLookout {
  public:
    explicit AddressStartLookout(const AddressAutomaton& automaton) : automaton_(automaton) {}

    bool IsBreak(char16_t unit) const { return automaton_.IsBreak(unit); }
    // Whether Learn has covered the position.
    bool Knows(std::size_t at) const {
        return at >= segmentStart_ && at - segmentStart_ < starts_.size();
    }
    // Learns the positions from `at` on: text holds the code units from there up to the first
    // break (not included) or the end of input.
    void Learn(std::size_t at, std::u16string_view text);
    // Whether a rule matches from the position, which Learn has covered (a break is never
    // covered: no rule matches from there).
    bool MayStart(std::size_t at) const { return Knows(at) && starts_[at - segmentStart_]; }

  private:
    const AddressAutomaton& automaton_;
    std::size_t segmentStart_ = 0;
    std::vector<bool> starts_;
};

// The address rules of the English tokenizer and of the simple-token scanner, as their rule files
// write them.
const ClassPattern& ZTEJAddressRules();
const ClassPattern& SentenceEndFromStringAddressRules();

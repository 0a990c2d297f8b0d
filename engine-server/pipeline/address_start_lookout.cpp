/*
 * Builds address rules as a nondeterministic automaton, prepares it for running in reverse, and
 * marks the positions of a text from which some rule matches. ClassPattern makes states and links
 * piece by piece; AddressAutomaton turns the links round into sets of states; Learn then needs one
 * backward pass over the text. The two rule sets at the end are written with the same piece
 * builders.
 */
#include "engine-server/pipeline/address_start_lookout.h"

#include <stdexcept>

// The rules share these two states. Neither reads a character; they are only joined to rules by
// empty moves.
ClassPattern::ClassPattern() {
    start_ = NewState();
    accept_ = NewState();
}

std::size_t ClassPattern::NewState() {
    // State numbers index the fixed-size States bitsets, so a longer rule set needs a larger
    // kMaxStates.
    if (empty_.size() == kMaxStates) throw std::logic_error("address pattern has too many states");
    empty_.emplace_back();
    bytes_.emplace_back();
    // The target 0 means nothing until Chars sets it: with an empty byte set the state has no
    // reading move to follow.
    target_.push_back(0);
    return empty_.size() - 1;
}

ClassPattern::Piece ClassPattern::Chars(const Bytes& bytes) {
    const std::size_t from = NewState(), to = NewState();
    bytes_[from] = bytes;
    target_[from] = to;
    return {from, to};
}

// Joins the pieces in place without copying their states. The list must not be empty, and a piece
// may be used only once: listing it twice would link its end to its own start and make a loop.
ClassPattern::Piece ClassPattern::Then(std::initializer_list<Piece> pieces) {
    const Piece* previous = nullptr;
    for (const Piece& p : pieces) {
        if (previous) Link(previous->end, p.start);
        previous = &p;
    }
    return {pieces.begin()->start, previous->end};
}

ClassPattern::Piece ClassPattern::Either(Piece a, Piece b) {
    const std::size_t from = NewState(), to = NewState();
    Link(from, a.start);
    Link(from, b.start);
    Link(a.end, to);
    Link(b.end, to);
    return {from, to};
}

ClassPattern::Piece ClassPattern::Any(Piece a) {
    const std::size_t from = NewState(), to = NewState();
    Link(from, a.start);
    Link(from, to);
    Link(a.end, a.start);
    Link(a.end, to);
    return {from, to};
}

// There is no link round the piece, so it is read at least once; its own start serves as the start
// of the result.
ClassPattern::Piece ClassPattern::Some(Piece a) {
    const std::size_t to = NewState();
    Link(a.end, a.start);
    Link(a.end, to);
    return {a.start, to};
}

ClassPattern::Piece ClassPattern::Maybe(Piece a) {
    const std::size_t from = NewState(), to = NewState();
    Link(from, a.start);
    Link(from, to);
    Link(a.end, to);
    return {from, to};
}

void ClassPattern::AddRule(Piece rule) {
    Link(start_, rule.start);
    Link(rule.end, accept_);
}

ClassPattern::Bytes ClassPattern::Of(std::string_view bytes) {
    Bytes set;
    // Without the cast, a class byte from 0x80 up could be a negative char and become a huge
    // index.
    for (const char c : bytes) set.set(static_cast<unsigned char>(c));
    return set;
}

ClassPattern::Bytes ClassPattern::Without(Bytes bytes, std::string_view removed) {
    for (const char c : removed) bytes.reset(static_cast<unsigned char>(c));
    return bytes;
}

// Keeps a reference to the class table, which must outlive the automaton; the parts of the rules
// it needs are copied.
AddressAutomaton::AddressAutomaton(const CharClassTable& classes, const ClassPattern& rules)
    : classes_(classes),
      byteStates_(256),
      reachers_(rules.empty_.size()),
      target_(rules.target_),
      start_(rules.start_) {
    const std::size_t n = rules.empty_.size();
    // Each state reaches itself and whatever its moves without reading reach.
    for (std::size_t s = 0; s < n; ++s) {
        // The search goes forward from s but records backward: each state t it meets notes s among
        // its reachers. `seen` ends the loops that Any and Some put into the empty moves.
        std::vector<std::size_t> stack{s};
        States seen;
        seen.set(s);
        while (!stack.empty()) {
            const std::size_t t = stack.back();
            stack.pop_back();
            reachers_[t].set(s);
            for (const std::size_t u : rules.empty_[t])
                if (!seen.test(u)) {
                    seen.set(u);
                    stack.push_back(u);
                }
        }
    }
    // From these states a match is complete without reading anything more.
    acceptReachers_ = reachers_[rules.accept_];
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t s = 0; s < n; ++s)
            if (rules.bytes_[s].test(c)) byteStates_[c].set(s);
        // A class that no state reads cannot occur within a match, so a run can end there.
        breaks_[c] = byteStates_[c].none();
    }
}

// Replaces what was learned before. Take "a@", each character its own class, under the rule of a
// first character, then "@". At "@" the state reading it leads to acceptance, so the states before
// it become live, but the start is not among them: false. At "a" the first-character state leads
// to a live state and the start reaches it: true.
void AddressStartLookout::Learn(std::size_t at, std::u16string_view text) {
    const AddressAutomaton& a = automaton_;
    segmentStart_ = at;
    starts_.assign(text.size(), false);
    // live: the states from which the rest of the text, from the position on, holds a match.
    AddressAutomaton::States live = a.acceptReachers_;
    for (std::size_t i = text.size(); i-- > 0;) {
        const AddressAutomaton::States& reading = a.byteStates_[a.classes_[text[i]]];
        // Starting again from the accepting states at each position lets a match end anywhere, not
        // just at the end of the text.
        AddressAutomaton::States next = a.acceptReachers_;
        // The _Find_ calls are libstdc++ extensions that visit only the set bits and return size()
        // when none is left.
        for (std::size_t s = reading._Find_first(); s < reading.size(); s = reading._Find_next(s))
            if (live.test(a.target_[s])) next |= a.reachers_[s];
        live = next;
        starts_[i] = live.test(a.start_);
    }
}

namespace {

using Bytes = ClassPattern::Bytes;

// Both scanners: everything but controls, blanks and the classes \x81-\x86.
Bytes NetChars() {
    Bytes set;
    set.set();
    set.reset(0);
    for (const char c : {'\x01', '\t', '\n', '\v', '\f', '\r', ' '})
        set.reset(static_cast<unsigned char>(c));
    for (unsigned c = 0x81; c <= 0x86; ++c) set.reset(c);
    return set;
}

// NetChars leaves out 0x86, so the rules read that class only as the leading letter. For the same
// reason it is no break.
Bytes Latin() {
    Bytes set;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) set.set(c).set(c + ('a' - 'A'));
    return set.set(0x86).set(0x87);
}

// {netchar}*{netend}
ClassPattern::Piece Tail(ClassPattern& p, const Bytes& chars, const Bytes& end) {
    // The last character must come from `end`, so in "b.c." the tail can reach the "c" but not the
    // final full stop.
    return p.Then({p.Any(p.Chars(chars)), p.Chars(end)});
}

ClassPattern MakeZTEJAddressRules() {
    ClassPattern p;
    const Bytes net = NetChars();
    const Bytes end = ClassPattern::Without(net, "!\"',.;?`");
    const Bytes mid = ClassPattern::Without(net, "@:");
    const Bytes mid2 = ClassPattern::Without(net, "@:/");
    const Bytes noDot = ClassPattern::Without(net, ".");
    const Bytes noSlash = ClassPattern::Without(net, "/\\");
    // {netend}({netmid}|":"{netmid2})*("@"|":"+[/@])({tail})?
    p.AddRule(
        p.Then({p.Chars(end), p.Any(p.Either(p.Chars(mid), p.Then({p.Chars(":"), p.Chars(mid2)}))),
                p.Either(p.Chars("@"), p.Then({p.Some(p.Chars(":")), p.Chars("/@")})),
                p.Maybe(Tail(p, net, end))}));
    // [/\\]*{latin}{netnodot}*"."{netchar}{netnoslash}*[/\\]{tail}
    p.AddRule(p.Then({p.Any(p.Chars("/\\")), p.Chars(Latin()), p.Any(p.Chars(noDot)), p.Chars("."),
                      p.Chars(net), p.Any(p.Chars(noSlash)), p.Chars("/\\"), Tail(p, net, end)}));
    // [/\\]*{latin}{netnoslash}*[/\\]{netchar}{netnodot}*"."{tail}
    p.AddRule(
        p.Then({p.Any(p.Chars("/\\")), p.Chars(Latin()), p.Any(p.Chars(noSlash)), p.Chars("/\\"),
                p.Chars(net), p.Any(p.Chars(noDot)), p.Chars("."), Tail(p, net, end)}));
    return p;
}

// Differs from the other set in that quotes cannot stand in the first two rules' bodies, the bar
// counts as a separator, and a lone ":/" is a mark. The tail is optional in those two rules, so
// "x:/" already matches.
ClassPattern MakeSentenceEndFromStringAddressRules() {
    ClassPattern p;
    const Bytes net = NetChars();
    const Bytes end = ClassPattern::Without(net, "!\"',.;?`");
    const Bytes noQuote = ClassPattern::Without(net, "\"'`");
    const Bytes noQuoteNoAt = ClassPattern::Without(noQuote, "@");
    const Bytes noDot = ClassPattern::Without(net, ".");
    const Bytes noSeparator = ClassPattern::Without(net, "/\\|");
    // {netnq}{netnqnoat}*"@"({tailnq})? and the same with ":/"
    p.AddRule(p.Then({p.Chars(noQuote), p.Any(p.Chars(noQuoteNoAt)), p.Chars("@"),
                      p.Maybe(Tail(p, noQuote, end))}));
    p.AddRule(p.Then({p.Chars(noQuote), p.Any(p.Chars(noQuoteNoAt)), p.Chars(":"), p.Chars("/"),
                      p.Maybe(Tail(p, noQuote, end))}));
    // [\"/\\|]*{latin}{netnodot}*"."{netchar}{netnosep}*[/\\|]{tail}
    p.AddRule(
        p.Then({p.Any(p.Chars("\"/\\|")), p.Chars(Latin()), p.Any(p.Chars(noDot)), p.Chars("."),
                p.Chars(net), p.Any(p.Chars(noSeparator)), p.Chars("/\\|"), Tail(p, net, end)}));
    // [\"/\\|]*{latin}{netnosep}*[/\\|]{netchar}{netnodot}*"."{tail}
    p.AddRule(p.Then({p.Any(p.Chars("\"/\\|")), p.Chars(Latin()), p.Any(p.Chars(noSeparator)),
                      p.Chars("/\\|"), p.Chars(net), p.Any(p.Chars(noDot)), p.Chars("."),
                      Tail(p, net, end)}));
    return p;
}

}  // namespace

const ClassPattern& ZTEJAddressRules() {
    // Built on the first call, which the language guards against concurrent callers, and kept
    // until the program ends, so the reference stays valid.
    static const ClassPattern rules = MakeZTEJAddressRules();
    return rules;
}

const ClassPattern& SentenceEndFromStringAddressRules() {
    static const ClassPattern rules = MakeSentenceEndFromStringAddressRules();
    return rules;
}

/*
 * Checks the digit, grouped, spelled, suffixed and plural forms of English numbers against fixed
 * expectations and against the output of the Python library num2words. The conversion tests share
 * a number table built by hand and a small full-width converter, so they need no conjugation file;
 * the section reader is tested on its own with short byte strings. Source text is written as UTF-8
 * literals and turned into EUC-JP before it reaches the code under test. The comparison test
 * starts a Python process and fails unless num2words can be imported.
 */
#include "je-engine/rules/english_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "je-engine/rules/euc_text.h"

namespace {

// The keys must have the exact byte form that the lookups use, including the NUL after a single
// digit: "5" is stored as '5' and NUL, fifteen as '1' and '5', and fifty as '5' and '0'. A key of
// one byte would be a different map key.
NumberTables EnglishTables() {
    NumberTables tables;
    const char* ones[] = {"zero", "one", "two",   "three", "four",
                          "five", "six", "seven", "eight", "nine"};
    const char* teens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                           "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    const char* tens[] = {"twenty", "thirty",  "forty",  "fifty",
                          "sixty",  "seventy", "eighty", "ninety"};
    for (int d = 0; d < 10; ++d)
        tables.words[std::string{static_cast<char>('0' + d), '\0'}] = ones[d];
    for (int d = 0; d < 10; ++d)
        tables.words[std::string{'1', static_cast<char>('0' + d)}] = teens[d];
    // Starts at 2 because 10 to 19 have words of their own, so tens[0] is "twenty".
    for (int d = 2; d < 10; ++d)
        tables.words[std::string{static_cast<char>('0' + d), '0'}] = tens[d - 2];
    const char* scales[] = {"thousand", "million", "billion", "trillion", "quadrillion"};
    // The second key byte is the number of digits below the group: 3 for thousand, 6 for million,
    // up to 15 for quadrillion. The table ends there, which sets the longest number that can be
    // spelled.
    for (int i = 0; i < 5; ++i)
        tables.words[std::string{'\xff', static_cast<char>(3 * (i + 1))}] = scales[i];
    tables.hundred = "hundred";
    const char* digits[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (int d = 0; d < 10; ++d)
        tables.kanji.push_back({EucText(digits[d]), 0, std::string(1, '0' + d)});
    // The units of class 1 multiply within a group, and the higher classes close one. In 一億二千万, 二千
    // gives 2000, 万 makes it 20,000,000, and 億 has already set aside 100,000,000, for 120,000,000
    // in all.
    tables.kanji.push_back({EucText("十"), 1, "10"});
    tables.kanji.push_back({EucText("百"), 1, "100"});
    tables.kanji.push_back({EucText("千"), 1, "1000"});
    tables.kanji.push_back({EucText("万"), 2, "10000"});
    tables.kanji.push_back({EucText("億"), 3, "100000000"});
    return tables;
}

// Full-width digits, letters and the full stop; nothing else.
char FullWidth(const char* c) {
    // The bytes are compared as unsigned values because EUC-JP bytes are above 0x7F and would be
    // negative in a signed char.
    const auto row = static_cast<unsigned char>(c[0]), cell = static_cast<unsigned char>(c[1]);
    if (row == 0xA3 && cell >= 0xB0 && cell <= 0xB9) return static_cast<char>('0' + cell - 0xB0);
    if (row == 0xA1 && cell == 0xA5) return '.';
    return 0;
}

// Only the full-width conversion is supplied; the other two services stay null, and the converted
// form is not compared in these tests.
NumberServices Services() {
    NumberServices services;
    services.fullWidthToAscii = FullWidth;
    return services;
}

// Full-width digits of an ASCII number.
std::string Wide(const std::string& ascii) {
    // Takes digits and full stops only. A full-width digit is three bytes in UTF-8, so '4' selects
    // the three bytes from offset 12.
    std::string out;
    for (char c : ascii)
        out += c == '.' ? EucText("．")
                        : EucText(std::string("０１２３４５６７８９").substr(3 * (c - '0'), 3));
    return out;
}

}  // namespace

TEST(EnglishNumbers, WordsAgreeWithNum2words) {
    // One table from num2words for a spread of 1 to 1,000,000: every number
    // to 2,000, then every 7919th, and the edges of the groups.
    std::ostringstream numbers;
    for (int n = 1; n <= 2000; ++n) numbers << n << ' ';
    for (int n = 2001; n <= 1000000; n += 7919) numbers << n << ' ';
    for (int n : {100001, 101000, 110000, 999999, 1000000, 1000050, 100099, 12345})
        numbers << n << ' ';
    // The numbers become command-line arguments, and the script prints a line such as "12 twelve |
    // 12th" for each. The newlines inside the quoted script are real ones, which Python needs
    // between its statements.
    const std::string script =
        "/usr/bin/python3 -c \"import sys\nfrom num2words import num2words\n"
        "for n in sys.argv[1:]: print(n, num2words(int(n)), '|', num2words(int(n), "
        "to='ordinal_num'))\" " +
        numbers.str();
    std::FILE* pipe = popen(script.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    const NumberTables tables = EnglishTables();
    char line[512];
    int compared = 0;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        // Drops the newline that fgets keeps, which would otherwise end up in the expected
        // ordinal.
        text.pop_back();
        // The first space ends the digits and " | " ends the words. The words contain spaces
        // themselves, so they have to be cut out by these two positions.
        const std::size_t space = text.find(' ');
        const std::size_t bar = text.find(" | ");
        const std::string digits = text.substr(0, space);
        std::string words;
        ASSERT_EQ(number_words(tables, digits, words), 0) << digits;
        EXPECT_EQ(words, text.substr(space + 1, bar - space - 1)) << digits;
        EXPECT_EQ(digits + ordinal_suffix(digits), text.substr(bar + 3)) << digits;
        ++compared;
    }
    // A failed import shows up here as a nonzero exit status, since the reading loop then simply
    // gets no lines.
    ASSERT_EQ(pclose(pipe), 0) << "num2words is installed by scripts/deps.sh";
    // The list holds 2135 numbers, so this also catches output that stopped early.
    EXPECT_GT(compared, 2000);
    std::string words;
    EXPECT_EQ(number_words(tables, "0", words), 0);
    EXPECT_EQ(words, "zero");
    EXPECT_EQ(number_words(tables, std::string(19, '1'), words),
              -1);  // no scale word for 18 digits
    EXPECT_EQ(number_words(tables, "1x", words), -1);
}

// Grouping appears in these cases from five digits on, so 1234 has no grouped form, and a decimal
// point leaves the words empty. In 五百円 the last character is not a numeral of the table, so the
// result is 1 with empty forms. The middle dot of 二・五 yields a decimal point although FullWidth
// returns 0 for it.
TEST(EnglishNumbers, FormsAndCandidateLines) {
    const NumberTables tables = EnglishTables();
    const NumberServices services = Services();
    struct Case {
        std::string text;
        int result;
        std::string digits, grouped, words;
    } cases[] = {
        {Wide("12345"), 0, "12345", "12,345", "twelve thousand, three hundred and forty-five"},
        {Wide("1234"), 0, "1234", "", "one thousand, two hundred and thirty-four"},
        {Wide("123456.5"), 0, "123456.5", "123,456.5", ""},
        {EucText("二千五"), 1, "2005", "", "two thousand and five"},
        {EucText("二・五"), 0, "2.5", "", ""},
        {EucText("二千五百"), 1, "2500", "", "two thousand, five hundred"},
        {EucText("十"), 1, "10", "", "ten"},
        {EucText("三万五千"), 1, "35000", "35,000", "thirty-five thousand"},
        {EucText("一億二千万"), 1, "120000000", "120,000,000", "one hundred and twenty million"},
        {EucText("五百円"), 1, "", "", ""},
    };
    for (const auto& c : cases) {
        NumberForms forms;
        EXPECT_EQ(number_forms(tables, services, c.text, forms), c.result) << c.digits;
        EXPECT_EQ(forms.digits, c.digits);
        EXPECT_EQ(forms.grouped, c.grouped) << c.digits;
        EXPECT_EQ(forms.words, c.words) << c.digits;
    }
    std::string out;
    english_number_words(tables, services, Wide("50000000"), out);
    // The literal is split after \x02 because the following "c" is a hexadecimal digit and would
    // become part of the escape.
    EXPECT_EQ(out,
              "50 million\tdig,S\x02"
              "c\n50000000\tdig\n50,000,000\tdig\nfifty million\tdig\n");
    // None of these is a whole number of millions or billions, so no scale line is offered;
    // 50000000 is exactly 50 million.
    for (const char* none : {"5200000", "1234567891", "1000000001"}) {
        english_number_words(tables, services, Wide(none), out);
        EXPECT_EQ(out.find("dig,S"), std::string::npos) << none;
    }
    // The same string is passed again, and the exact comparison shows that its earlier text is
    // replaced. For this kanji numeral the grouped form comes first, and 35,000 gets no scale
    // line.
    english_number_words(tables, services, EucText("三万五千"), out);
    EXPECT_EQ(out, "35,000\tdig\n35000\tdig\nthirty-five thousand\tdig\n");
}

TEST(EnglishNumbers, NumeralForms) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    // The pairs mark the limits of a rule: 112 takes "th" because it ends in 12, the hyphen of
    // "4-th" does not appear in "3rd", and (plform y) adds "s" only with class letter S. Spelling
    // out with (dspl y2) covers 0 but not 13, and leaves a "digc" word as digits.
    struct Case {
        const char* properties;
        const char* pos;
        const char* classes;
        const char* word;
        const char* form;
    } cases[] = {
        {"(style ord)", "dig", "", "11", "11th"},
        {"(style ord)", "dig", "", "21", "21st"},
        {"(style ord)", "dig", "", "112", "112th"},
        {"(style ord)(swfrm alp)", "dig", "", "4", "4-th"},
        {"(style ord)(swfrm alp)", "dig", "", "3", "3rd"},
        {"(date years)", "dig", "", "1960", "1960s"},
        {"(date years)(case pos)", "dig", "", "1960", "1960s'"},
        {"(case posn)", "dig", "", "5", "5's"},
        {"(plform y)", "dig", "S", "7", "7s"},
        {"(plform y)", "dig", "", "7", "7"},
        {"(up top)(dspl y)", "dig", "", "12", "twelve"},
        {"(dspl y2)", "dig", "", "0", "zero"},
        {"(dspl y2)", "dig", "", "13", "13"},
        {"(dspl y2)", "digc", "", "3", "3"},
        {"(up top)", "dig", "", "3", "3"},
    };
    for (const auto& c : cases) {
        std::int16_t cell = -1;
        ASSERT_EQ(prop_update(*area, &cell, "", c.properties, kPropReplace), 0);
        std::string word = c.word;
        numeral_form(*area, cell, c.pos, c.classes, word);
        EXPECT_EQ(word, c.form) << c.properties << " " << c.word;
    }
}

TEST(EnglishNumbers, ReadsTheConjugationFileSections) {
    // One eight-byte entry is followed by an all-zero one that ends the table. Cutting the text to
    // its first eight bytes, as done below, removes the end and must be refused.
    const std::string kandic =
        EucText("十") + std::string("\x40\x02\0\0\0\0", 6) + std::string(8, '\0');
    // The value "10" starts at offset 2. The literal is split because "\010" would be read as a
    // single octal escape.
    const std::string kanbuf(
        "x\0"
        "10\0",
        5);
    const std::string numdic =
        std::string("5\0\0\0", 4) + std::string("\xff\x03\0\x05", 4) + std::string(4, '\0');
    // "thousand" starts at offset 5, after the five bytes of "five" and its NUL, which matches the
    // last byte of the second numdic entry.
    const std::string numbuf("five\0thousand\0", 14);
    NumberTables tables = ReadNumberTables(kandic, kanbuf, numdic, numbuf, 0);
    ASSERT_EQ(tables.kanji.size(), 1u);
    EXPECT_EQ(tables.kanji[0].numeralClass, 1);
    EXPECT_EQ(tables.kanji[0].value, "10");
    EXPECT_EQ(tables.words.at(std::string("\xff\x03", 2)), "thousand");
    EXPECT_EQ(tables.hundred, "five");
    EXPECT_THROW(ReadNumberTables(kandic.substr(0, 8), kanbuf, numdic, numbuf, 0),
                 NumberTablesError);
    // Three bytes leave the value at offset 2 without its closing NUL.
    EXPECT_THROW(ReadNumberTables(kandic, kanbuf.substr(0, 3), numdic, numbuf, 0),
                 NumberTablesError);
    // The last argument picks an entry of numdic: entry 0 gave "five" as the word for hundred, and
    // 2 lies past the two entries.
    EXPECT_THROW(ReadNumberTables(kandic, kanbuf, numdic, numbuf, 2), NumberTablesError);
    EXPECT_THROW(ReadNumberTables(kandic, kanbuf, numdic, numbuf.substr(0, 9), 0),
                 NumberTablesError);
}

TEST(EnglishNumbers, CounterPlurals) {
    // Only "foot&" has an irregular row, so "yard" with the same digit marker shows the fallback
    // to a plain "s".
    const auto irregular = [](const std::string& key) {
        return key == "foot&" ? std::string("feet") : std::string();
    };
    struct Case {
        const char* number;
        const char* classes;
        const char* first;
        const char* word;
        const char* plural;
    } cases[] = {
        {"s", "S", "", "cup", "cup"},         {"p", "S", "", "cup", "cups"},
        {"p", "E", "", "box", "boxes"},       {"p", "I", "", "city", "cities"},
        {"p", "F", "", "leaf", "leaves"},     {"p", "N", "", "sheep", "sheep"},
        {"p", "S", "heads", "head", "heads"}, {"p", "1", "", "foot", "feet"},
        {"p", "1", "", "yard", "yards"},      {"p", "", "", "sheet", "sheets"},
    };
    for (const auto& c : cases) {
        std::string word = c.word;
        counter_plural(c.number, c.classes, c.first, irregular, word);
        EXPECT_EQ(word, c.plural) << c.word;
    }
}

// The English scanner: cuts UTF-16 text into words, numbers, addresses and punctuation.
#pragma once

#ifndef ZTEJ_FLEX_BASE_DECLARED
#define ZTEJ_FLEX_BASE_DECLARED
#undef yyFlexLexer
#define yyFlexLexer ztejFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

#include "engine-server/pipeline/utf16_flex_scanner.h"

const CharClassTable& ZTEJCharClasses();
// Its address rules compiled over those classes, made once.
const AddressAutomaton& ZTEJAddressAutomaton();

class ZTEJFlexLexer : public Utf16FlexScanner<ztejFlexLexer> {
  public:
    int yylex() override;

  protected:
    ZTEJFlexLexer() : Utf16FlexScanner(ZTEJCharClasses()) {}
    void BeforeToken() override;
    bool CutsOverlongMatches() const override { return true; }

  private:
    AddressStartLookout addressLookout_{ZTEJAddressAutomaton()};
};

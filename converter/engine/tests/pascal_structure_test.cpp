// The Pascal reader's tokens, paired conditional directives, the tokens of one choice of conditions and matched blocks.
#include "vexa/engine/pascal_text.h"

#include <gtest/gtest.h>

#include <map>

namespace vexa::engine::pascal {
namespace {

// Sentinel for no token, no conditional or no close; it equals string_view npos, and the readers'
// results are compared against it.
constexpr std::size_t kNone = std::string_view::npos;

// Each token as kind letter and text: W word, N number, S symbol, T string,
// C comment, D directive; a token left open ends with "~".
std::string Render(std::string_view text) {
  // Every token is written as letter, colon and text, so one string shows both where the text was
  // cut and each piece's kind.
  const Tokens tokens(text);
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Indexed by the kind's integer value, so the letters follow the kind enumeration from value
    // 0, W, to value 5, D.
    static constexpr char kLetters[] = {'W', 'N', 'S', 'T', 'C', 'D'};
    if (!out.empty()) out += ' ';
    out += kLetters[static_cast<int>(tokens[i].kind)];
    out += ':';
    out += tokens.Text(i);
    // A comment or string whose closing mark never comes is flagged open, which the expected
    // strings show as "~".
    if (!tokens[i].closed) out += '~';
  }
  return out;
}

// For example, "1.5e3 2E-4 3.x" keeps exponents inside the number but splits "3.x" into number,
// dot and word, and "&begin" stays one word with its ampersand.
TEST(PascalTokens, CutsCodeIntoWordsNumbersAndSymbols) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // clang-format off
  const Case cases[] = {
      {"a:=b1+_c;",            "W:a S::= W:b1 S:+ W:_c S:;"},
      {"x := 1..20",           "W:x S::= N:1 S:.. N:20"},
      {"1.5e3 2E-4 3.x",       "N:1.5e3 N:2E-4 N:3 S:. W:x"},
      {"$FF+#13#$0A'a''b'#9",  "N:$FF S:+ N:#13 N:#$0A T:'a''b' N:#9"},
      {"&begin.&End",          "W:&begin S:. W:&End"},
      {"a<>b<=c>=d",           "W:a S:<> W:b S:<= W:c S:>= W:d"},
      {"Vcl.Forms",            "W:Vcl S:. W:Forms"},
      {"{c}(*d*)//e\r\nf",     "C:{c} C:(*d*) C://e W:f"},
      {"{$IFDEF X}(*$ELSE*)",  "D:{$IFDEF X} D:(*$ELSE*)"},
      {"x{ open",              "W:x C:{ open~"},
      {"'open",                "T:'open~"},
      {"\xC3\xA0" "b := 1",   "W:\xC3\xA0" "b S::= N:1"},
      {"a$",                   "W:a S:$"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Render(c.text), c.tokens);
  }
}

// The tokens are begin (0), the comment (1), &end (2), the semicolon (3) and End (4); blanks make
// no tokens.
TEST(PascalTokens, FindsWordsCodeAndPlaces) {
  const std::string_view text = "begin {x} &end; End";
  const Tokens tokens(text);
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_TRUE(tokens.IsWord(0, "BEGIN"));
  // IsWord ignores case, as "BEGIN" matching token 0 shows, but the ampersand keeps token 2 from
  // matching end.
  EXPECT_FALSE(tokens.IsWord(2, "end")) << "an escaped name is no keyword";
  EXPECT_TRUE(tokens.IsWord(4, "end"));
  // Index 5 equals the token count; asking past the last token answers false.
  EXPECT_FALSE(tokens.IsWord(5, "end"));
  EXPECT_TRUE(tokens.IsSymbol(3, ";"));
  EXPECT_FALSE(tokens.IsCode(1));
  // NextCode skips the comment at 1; from the last token it returns the count, 5, while PrevCode
  // before token 0 returns kNone.
  EXPECT_EQ(tokens.NextCode(0), 2u);
  EXPECT_EQ(tokens.NextCode(4), 5u);
  EXPECT_EQ(tokens.PrevCode(2), 0u);
  EXPECT_EQ(tokens.PrevCode(0), kNone);
  // IndexAt maps a byte offset to a token: bytes 0 to 4 are begin, byte 5, a blank, goes to the
  // comment at 1, byte 7 lies inside it, and the text's length maps to the count.
  EXPECT_EQ(tokens.IndexAt(0), 0u);
  EXPECT_EQ(tokens.IndexAt(5), 1u) << "a blank goes to the token after it";
  EXPECT_EQ(tokens.IndexAt(7), 1u);
  EXPECT_EQ(tokens.IndexAt(text.size()), 5u);
}

// Case and comment style do not matter; IFDEF, IFNDEF, IF and IFOPT open, IFEND closes like ENDIF,
// while IFX and a blank before the dollar give Other.
TEST(PascalConditionals, KnowsTheDirectivesThatOpenContinueAndClose) {
  struct Case {
    const char* text;
    DirectiveKind kind;
  };
  // clang-format off
  const Case cases[] = {
      {"{$IFDEF X}", DirectiveKind::If},      {"{$ifndef X}", DirectiveKind::If},
      {"{$IF A > 1}", DirectiveKind::If},     {"(*$IFOPT R+*)", DirectiveKind::If},
      {"{$ELSEIF B}", DirectiveKind::ElseIf}, {"{$ELSE}", DirectiveKind::Else},
      {"{$Else X}", DirectiveKind::Else},     {"{$ENDIF}", DirectiveKind::EndIf},
      {"{$IFEND}", DirectiveKind::EndIf},     {"{$I file.inc}", DirectiveKind::Other},
      {"{$DEFINE X}", DirectiveKind::Other},  {"{$IFX}", DirectiveKind::Other},
      {"{ $IFDEF X}", DirectiveKind::Other},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KindOfDirective(c.text), c.kind);
  }
}

// Token 0 and token 2 are the IFDEFs, 4 the inner ELSE, 6 the inner ENDIF, 8 the outer ENDIF and 9
// an ELSE after all have closed; all() lists conditionals in the order of their openings.
TEST(PascalConditionals, PairsNestedConditionalsAndNamesStrayOnes) {
  //                          0          1 2          3 4       5 6        7  8        9
  const std::string_view text = "{$IFDEF A} a {$IFDEF B} b {$ELSE} c {$ENDIF} d {$ENDIF} {$ELSE}";
  const Tokens tokens(text);
  const Conditionals conditionals(tokens);
  ASSERT_EQ(conditionals.all().size(), 2u);
  const auto& outer = conditionals.all()[0];
  const auto& inner = conditionals.all()[1];
  EXPECT_EQ(outer.open, 0u);
  EXPECT_EQ(outer.close, 8u);
  EXPECT_TRUE(outer.elses.empty());
  EXPECT_EQ(outer.parent, kNone);
  EXPECT_EQ(inner.open, 2u);
  EXPECT_EQ(inner.elses, std::vector<std::size_t>{4});
  EXPECT_EQ(inner.close, 6u);
  EXPECT_EQ(inner.parent, 0u);
  // The ELSE at 9 finds no open conditional, so it is listed as stray.
  EXPECT_EQ(conditionals.stray(), std::vector<std::size_t>{9});

  // A conditional's own directives belong to the enclosing one, so token 4, the inner ELSE, is in
  // outer branch 0, and tokens 0 and 8 are outside every conditional.
  struct Where {
    std::size_t token, conditional, branch;
  } places[] = {{0, kNone, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 1}, {6, 0, 0}, {7, 0, 0}, {8, kNone, 0}};
  for (const auto& w : places) {
    SCOPED_TRACE(w.token);
    EXPECT_EQ(conditionals.PlaceOf(w.token).conditional, w.conditional);
    EXPECT_EQ(conditionals.PlaceOf(w.token).branch, w.branch);
  }
  EXPECT_TRUE(conditionals.IsConditionalDirective(4));
  // The inner ELSE belongs to conditional 1 and the outer ENDIF to 0; a stray directive and plain
  // code belong to none.
  EXPECT_EQ(conditionals.OwnerOf(4), 1u);
  EXPECT_EQ(conditionals.OwnerOf(8), 0u);
  EXPECT_EQ(conditionals.OwnerOf(9), kNone);
  EXPECT_EQ(conditionals.OwnerOf(3), kNone);
  EXPECT_FALSE(conditionals.IsConditionalDirective(9));
  // One ELSE makes two branches: the one after the opening and the one after the ELSE.
  EXPECT_EQ(conditionals.BranchCount(1), 2u);

  // An IF with no ENDIF is still recorded, with its close left at kNone.
  const Conditionals open(Tokens("{$IF X} a"));
  ASSERT_EQ(open.all().size(), 1u);
  EXPECT_EQ(open.all()[0].close, kNone);
}

// The tokens are a (0), IFDEF X (1), b, IFDEF Y (3), c, ELSE (5), d, ENDIF (7), ELSEIF Z (8), e,
// ELSE (10), f, ENDIF (12), g and the include (14); outer conditional 0 has three branches, inner
// 1 has two.
TEST(PascalConditionals, ReadsTheTokensOfOneChoice) {
  const std::string_view text =
      "a {$IFDEF X} b {$IFDEF Y} c {$ELSE} d {$ENDIF} {$ELSEIF Z} e {$ELSE} f {$ENDIF} g {$I x.inc}";
  const Tokens tokens(text);
  const Conditionals conditionals(tokens);
  ASSERT_EQ(conditionals.all().size(), 2u);
  struct Case {
    std::size_t outer, inner;
    const char* read;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, "a b c g {$I x.inc}"}, {0, 1, "a b d g {$I x.inc}"}, {0, 2, "a b g {$I x.inc}"},
      {1, 0, "a e g {$I x.inc}"},   {2, 1, "a f g {$I x.inc}"},   {3, 0, "a g {$I x.inc}"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    // The callback maps a conditional's index to the branch to read; a number past the last
    // branch, such as inner 2 or outer 3, reads none of them. Conditional directives never appear,
    // while the include, kind Other, always does. In {2, 1} the inner choice has no effect because
    // the inner conditional lies in outer branch 0.
    const auto active = ActiveTokens(tokens, conditionals, [&](std::size_t k) { return k == 0 ? c.outer : c.inner; });
    std::string read;
    for (const std::size_t i : active) read += (read.empty() ? "" : " ") + std::string(tokens.Text(i));
    EXPECT_EQ(read, c.read);
  }
}

// Blocks in the order of their words: the opener's first letter (k for
// class), upper-cased when it is never closed; "]" for an end that closes a
// block, "!" for one that closes none.
std::string Shape(const Tokens& tokens, const Blocks& blocks) {
  // Keyed by token index, so the marks come out in source order.
  std::map<std::size_t, char> marks;
  for (const auto& block : blocks.blocks) {
    // class gets k so that it does not clash with case; other openers use their first letter in
    // lower case.
    char letter = tokens.IsWord(block.open, "class") ? 'k' : static_cast<char>(std::tolower(tokens.Text(block.open)[0]));
    // An opener whose close is kNone is upper-cased, so "Bb]" is an outer begin never closed
    // around an inner begin with its end.
    if (block.close == kNone) letter = static_cast<char>(std::toupper(letter));
    marks[block.open] = letter;
    if (block.close != kNone) marks[block.close] = ']';
  }
  for (const std::size_t end : blocks.strayEnds) marks[end] = '!';
  std::string out;
  for (const auto& [token, mark] : marks) out += mark;
  return out;
}

// A run of tokens widened to whole conditionals: one whose directive stands
// in the run comes in from its opening to its ENDIF, and so on outwards.
TEST(PascalConditionals, TakesConditionalsWhole) {
  //                                0 1 2          3 4 5       6 7 8        9  10         11 12         13
  const std::string_view text = "a b {$IFDEF X} c ; {$ELSE} d ; {$ENDIF} e {$IFDEF Y} f {$IFDEF Z} g";
  // The tokens are a (0), b, IFDEF X (2), c, ;, ELSE (5), d, ;, ENDIF (8), e (9), IFDEF Y (10), f,
  // IFDEF Z (12), g; Y and Z never close.
  const Tokens tokens(text);
  const Conditionals conditionals(tokens);
  EXPECT_EQ(ConditionalOpenedAt(conditionals, 2), 0u);
  EXPECT_EQ(ConditionalOpenedAt(conditionals, 3), kNone);
  EXPECT_EQ(ConditionalOpenedAt(conditionals, 5), kNone);  // an ELSE opens nothing
  struct Case {
    std::size_t first, last;
    bool whole;
    std::size_t wideFirst, wideLast;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1, true, 0, 1},    // no directive in the run
      {1, 4, true, 1, 8},    // opened inside, closed after
      {6, 9, true, 2, 9},    // its ELSE and ENDIF inside, opened before
      {3, 3, true, 3, 3},    // inside one branch
      {2, 8, true, 2, 8},    // already whole
      {9, 10, false, 9, 10}, // never closed
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::size_t first = c.first, last = c.last;
    // first and last are widened in place; the call returns false when a conditional it must take
    // never closes, as with the IFDEF Y at 10, and the bounds are checked only on true.
    EXPECT_EQ(TakeConditionalsWhole(conditionals, first, last), c.whole);
    if (c.whole) {
      EXPECT_EQ(first, c.wideFirst);
      EXPECT_EQ(last, c.wideLast);
    }
  }
  // Nested: a run holding the inner one's ENDIF and the outer one's ELSE
  // takes both whole.
  const Tokens nested("{$IF A} a {$IFDEF B} b {$ENDIF} {$ELSE} c {$IFEND} d");
  //                   0       1 2          3 4        5       6 7        8
  const Conditionals pairs(nested);
  // The tokens are IF A (0), a, IFDEF B (2), b, ENDIF (4), ELSE (5), c, IFEND (7), d. The run 3 to
  // 5 holds the inner ENDIF, so it starts at 2, and the outer ELSE, so it grows to 0 and 7.
  std::size_t first = 3, last = 5;
  EXPECT_TRUE(TakeConditionalsWhole(pairs, first, last));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 7u);
}

// For "begin begin end end end", two ends close the begins and the third is stray, "bb]]!"; in the
// asm row the words after asm open no blocks, so the first end closes asm and the last closes
// begin.
TEST(PascalBlocks, MatchesEveryBlockWithItsEnd) {
  struct Case {
    const char* name;
    const char* text;
    const char* shape;
  };
  // clang-format off
  const Case cases[] = {
      {"statements", "begin if a then begin x; end; case n of 1: y; end; end;", "bb]c]]"},
      {"try except with a block in a handler",
       "begin try x; except on E: Exception do begin y; end; end; end", "btb]]]"},
      {"asm body is not read", "begin asm mov eax, 1; case; begin; end; end", "ba]]"},
      {"record with a variant part",
       "type R = record case Integer of 0: (a: Integer); 1: (b: record x: Integer; end); end;", "rr]]"},
      {"forward classes, class of, class members",
       "type TA = class; TB = class(TA); TC = class of TA; "
       "TD = class(TA) class function F: Integer; class var X: Integer; procedure P; end;", "k]"},
      {"abstract and helper classes",
       "TE = class abstract(TA) end; TH = class helper for TX procedure P; end; TS = class sealed end;", "k]k]k]"},
      {"of object and old objects", "TP = procedure of object; TO = object x: Integer; end;", "o]"},
      {"interfaces and the unit's sections",
       "unit U; interface type I = interface ['{0}'] procedure P; end; J = interface; "
       "K = interface(I); D = dispinterface ['{1}'] end; implementation end.", "i]d]!"},
      {"packed types", "TP = packed class end; TR = packed record a: Byte; end;", "k]r]"},
      {"generic constraints", "type TG<T: record; U: class, constructor> = class end; TR<T: record> = record end;",
       "k]r]"},
      {"a generic's name against its equals sign", "type TStack<T>=class end;", "k]"},
      {"anonymous record in a declaration", "var R: record a: Integer; end;", "r]"},
      {"words in comments, strings and escaped", "begin { end } s := 'end'; &end := 1; // end\r\nend", "b]"},
      {"unclosed and stray", "begin begin end end end", "bb]]!"},
      {"never closed", "begin begin end", "Bb]"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Tokens tokens(c.text);
    EXPECT_EQ(Shape(tokens, MatchBlocks(tokens)), c.shape) << c.text;
  }
}

// The tokens are procedure (0), P, ;, IF A (3), begin (4), ELSE (5), var, x, :, Integer, ;, begin
// (11), IFEND (12), x, ;, end (15), ; (16), so size - 2 is the end.
TEST(PascalBlocks, MatchesTheBlocksOfOneChoiceAndFindsTheirEnd) {
  const std::string_view text =
      "procedure P;\r\n{$IF A}\r\nbegin\r\n{$ELSE}\r\nvar x: Integer;\r\nbegin\r\n{$IFEND}\r\n  x;\r\nend;";
  const Tokens tokens(text);
  // Reading both branches gives two begins and one end, which closes the begin at 11 and leaves
  // the begin at 4 open.
  EXPECT_EQ(Shape(tokens, MatchBlocks(tokens)), "Bb]") << "every branch read in a row";
  const Conditionals conditionals(tokens);
  for (std::size_t branch = 0; branch < 2; ++branch) {
    SCOPED_TRACE(branch);
    // Branch 0 reads the begin at 4 and branch 1 the begin at 11; either way the single begin
    // closes at 15.
    const auto blocks = MatchBlocks(tokens, ActiveTokens(tokens, conditionals, [&](std::size_t) { return branch; }));
    ASSERT_EQ(blocks.blocks.size(), 1u);
    EXPECT_TRUE(tokens.IsWord(blocks.blocks[0].open, "begin"));
    // CloseOf takes an opener's token index and gives the token index of its end.
    EXPECT_EQ(blocks.CloseOf(blocks.blocks[0].open), tokens.size() - 2);
    EXPECT_TRUE(blocks.strayEnds.empty());
  }
  // Token 0 is procedure, which opens no block.
  EXPECT_EQ(MatchBlocks(tokens).CloseOf(0), kNone) << "no block opens at the first token";
}

}  // namespace
}  // namespace vexa::engine::pascal

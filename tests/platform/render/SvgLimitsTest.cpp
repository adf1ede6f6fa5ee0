/*
 * Feeds SVG text straight to DeclaredSvgSize, without files, a canvas or the image library. A
 * table pairs each text with either the size it must yield or a fragment of the refusal it must
 * cause. Two generated drawings then test the limit on how many numbers a file may hold, one
 * exactly at the limit and one just past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/SpriteStore.h"

namespace sf::render {
namespace {

TEST(DeclaredSvgSize, ReadsTheSizeFromTheSvgElementAndBoundsIt) {
  // An empty problem means the text must be accepted and size is compared; otherwise only the
  // refusal is checked and size is ignored.
  struct Case {
    const char* name;
    std::string svg;
    Vec2 size;            // when accepted
    const char* problem;  // part of the refusal, or "" when accepted
  };
  // The first rows fix where the size comes from. Width and height win over a viewBox, so the
  // first row gives 128 x 96 and not 1 x 1; a viewBox alone supplies its third and fourth numbers,
  // separated by commas or spaces. An inch is 96 pixels, so 1in by 0.5in is 96 x 48. Several
  // accepted rows end right after the opening tag, so a closing </svg> is not required. Later rows
  // look at the content: 100000 passes as a number and 100001 does not, while digits in colours,
  // ids and references do not count as numbers.
  const Case cases[] = {
      {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="96" viewBox="0 0 1 1">)", {128, 96}, ""},
      {"pixels and spaces", R"(<svg  width = '64px'  height="32px" >)", {64, 32}, ""},
      {"inches", R"(<svg width="1in" height="0.5in">)", {96, 48}, ""},
      {"a viewBox alone", R"(<?xml version="1.0"?><svg viewBox="0,0 200 120"><rect/></svg>)", {200, 120}, ""},
      {"a fraction", R"(<svg width="10.5" height="20">)", {10.5f, 20}, ""},
      {"a huge declared size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"/>)", {},
       "declares a size of 20000 x 20000, larger than 4096 x 4096"},
      {"a huge viewBox", R"(<svg viewBox="0 0 1e9 10">)", {}, "larger than 4096"},
      {"past a double", R"(<svg width="1e999" height="1">)", {}, "no usable size"},
      {"a negative size", R"(<svg width="-5" height="5">)", {}, "no usable size"},
      {"percentages", R"(<svg width="100%" height="100%">)", {}, "no usable size"},
      {"no size at all", "<svg/>", {}, "no usable size"},
      {"an svg-like element only", R"(<svgfont width="1" height="1">)", {}, "no <svg> element"},
      {"not closed", R"(<svg width="1" height="1")", {}, "not closed"},
      {"not a drawing", "this is not a picture", {}, "no <svg> element"},
      {"width named inside another attribute", R"(<svg data-width="9" viewBox="0 0 5 6">)", {5, 6}, ""},
      {"a dash pattern", R"(<svg width="8" height="8"><path d="M0 0L8 8" stroke-dasharray="1 0.5"/></svg>)", {},
       "uses a dash pattern"},
      {"a dash pattern in a style", R"(<svg width="8" height="8"><path style="stroke-dasharray:1"/></svg>)", {},
       "uses a dash pattern"},
      {"a huge path number", R"(<svg viewBox="0 0 10 10"><path d="M2777777777777777777 2L3 3"/></svg>)", {},
       "holds the number 2777777777777777777, larger than"},
      {"a huge exponent", R"(<svg width="8" height="8"><circle r="1e39"/></svg>)", {}, "holds the number 1e39,"},
      {"a wide stroke", R"(<svg width="8" height="8"><line stroke-width="100001"/></svg>)", {}, "holds the number 100001,"},
      {"colours and references are not numbers",
       R"svg(<svg width="8" height="8"><rect fill="#999999" stroke="url(#g123456789)" rx=".5" ry="100000"/></svg>)svg", {8, 8}, ""},
      {"a style sheet", R"(<svg width="8" height="8"><style>. </style><rect class=""/></svg>)", {}, "uses a style sheet"},
      {"a style attribute", R"(<svg width="8" height="8"><rect style="fill:#f00"/></svg>)", {8, 8}, ""},
      {"a gradient of one stop",
       R"svg(<svg width="8" height="8"><radialGradient id="a"><stop offset="0"/></radialGradient><circle r="2" fill="url(#a)"/></svg>)svg",
       {}, "has a gradient with a single stop (gradient 1)"},
      {"gradients of two stops and of none",
       R"(<svg width="8" height="8"><linearGradient id="a"><stop offset="0"/><stop offset="1"/></linearGradient><radialGradient id="b" href="#a"/></svg>)",
       {8, 8}, ""},
      {"the second gradient with one stop",
       R"(<svg width="8" height="8"><linearGradient id="a"><stop offset="0"/><stop offset="1"/></linearGradient><linearGradient id="b"><stop offset="0"/></linearGradient></svg>)",
       {}, "(gradient 2)"},
      // The library reads neither a stop in a comment nor "<stop/>" (its name is "stop/"),
      // and gives a stop after the gradient's end to the gradient begun last.
      {"a second stop in a comment",
       R"(<svg width="8" height="8"><linearGradient id="a"><stop offset="0"/><!-- <stop offset="1"/> --></linearGradient></svg>)",
       {}, "single stop"},
      {"a second stop without attributes",
       R"(<svg width="8" height="8"><linearGradient id="a"><stop offset="0"/><stop/></linearGradient></svg>)", {}, "single stop"},
      {"a second stop after the end",
       R"(<svg width="8" height="8"><linearGradient id="a"><stop offset="0"/></linearGradient><stop offset="1"/></svg>)", {8, 8}, ""},
      {"digits in names", R"(<svg width="8" height="8"><g id="g1234567" class="layer_2000000"/></svg>)", {8, 8}, ""},
      {"exponents and signs", R"(<svg width="8" height="8"><path d="M-1e4-2.5e-3l.5.5E2"/></svg>)", {8, 8}, ""},
  };
  // Holds 6004 numbers in the end: width and height, two after M, and 3000 pairs.
  std::string detailed = R"(<svg width="10" height="10"><path d="M0 0)";
  for (int i = 0; i < 3000; ++i) detailed += " L1 2";
  // Copied before the path is closed below, so that one more number, the 6005th, can still be
  // added.
  const std::string tooDetailed = detailed + " L1\"/></svg>";
  detailed += "\"/></svg>";
  // Exactly at the limit is accepted; the limit itself is inclusive.
  EXPECT_EQ(DeclaredSvgSize(detailed, 4096.0f, 6004).problem, "");
  EXPECT_EQ(DeclaredSvgSize(tooDetailed, 4096.0f, 6004).problem, "is too detailed for a sprite (6005 numbers, at most 6004)");
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, as the checks are shared by the whole table.
    SCOPED_TRACE(c.name);
    // 4096 is the largest side allowed. The limit on numbers is left at its default, unlike in the
    // two calls above.
    const SvgSize got = DeclaredSvgSize(c.svg, 4096.0f);
    // Looks at the first character, because comparing the pointer with "" would not compare the
    // text.
    if (*c.problem == '\0') {
      EXPECT_EQ(got.problem, "");
      EXPECT_EQ(got.size, c.size);
    } else {
      // A fragment is enough, so a row can name just the part of the message that matters to it;
      // the full text is shown on failure.
      EXPECT_NE(got.problem.find(c.problem), std::string::npos) << got.problem;
    }
  }
}

}  // namespace
}  // namespace sf::render
